#include "model/DuziRunCensus.h"

#include "model/DuziApprovalHash.h"
#include "model/DuziText.h"

namespace vorn {

DuziRunCensus& DuziRunCensus::operator+=(const DuziRunCensus& other)
{
    commands += other.commands;
    shortcuts += other.shortcuts;
    quickActions += other.quickActions;
    unapproved += other.unapproved;
    finderSlots += other.finderSlots;
    return *this;
}

namespace {

bool isHarmlessInstalledQuickAction(const DuziRunSpec& run, const DuziRunApprovals& approvals,
                                    const FileChecks& files, const std::string& homeFolder)
{
    const std::string name(duzi_text::trimmed(run.text, true));
    if (name.find('/') != std::string::npos) return false;
    for (const std::string& folder : {homeFolder + "/Library/Services", std::string("/Library/Services")}) {
        const std::string path = folder + "/" + name + ".workflow";
        if (files.exists(path)) return approvals.isHarmlessWorkflow(path);
    }
    return false;
}

} // namespace

DuziRunCensus runSlotCensus(const DuziConfiguration& configuration, const DuziRunApprovals& approvals,
                            const FileChecks& files, const std::string& homeFolder)
{
    DuziRunCensus census;
    for (const auto& ring : configuration.groups)
        for (const auto& layer : ring.layers)
            for (const auto& slot : layer.slots) {
                if (slot.kind != DuziActionKind::run || !slot.run) continue;
                const DuziRunSpec& run = *slot.run;
                switch (run.engine) {
                case DuziRunSpec::Engine::shortcut: ++census.shortcuts; break;
                case DuziRunSpec::Engine::command: ++census.commands; break;
                case DuziRunSpec::Engine::quickAction: ++census.quickActions; break;
                }
                const bool harmless = run.engine == DuziRunSpec::Engine::quickAction &&
                                      isHarmlessInstalledQuickAction(run, approvals, files, homeFolder);
                if (!harmless && !approvals.isApproved(runApprovalHash(run))) ++census.unapproved;
                if (run.context == DuziRunSpec::Context::finder) ++census.finderSlots;
            }
    return census;
}

} // namespace vorn
