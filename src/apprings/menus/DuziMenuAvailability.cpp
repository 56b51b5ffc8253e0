#include "apprings/menus/DuziMenuAvailability.h"

#include "apprings/menus/DuziMenuResolver.h"

namespace vorn {

DuziMenuAvailabilities resolveAll(MenuAccessibility& bus, const DuziMenuClock& now, bool busAnswers,
                                  const std::optional<RunningApp>& app,
                                  const std::vector<DuziMenuCommandDescriptor>& descriptors,
                                  const std::string& bundleID, double budget)
{
    DuziMenuAvailabilities answers;
    if (!busAnswers || !app) {
        for (const auto& descriptor : descriptors)
            answers[descriptor.availabilityKey()] = busAnswers ? DuziMenuAvailability::missing : DuziMenuAvailability::unknown;
        return answers;
    }
    DuziMenuResolver resolver(bus, bus.application(app->pid), budget, now);
    resolver.leavePressActionUnread();
    for (const auto& descriptor : descriptors) {
        if (descriptor.bundleID != bundleID) continue;
        DuziMenuAvailability answer = DuziMenuAvailability::unknown;
        if (!resolver.pastDeadline()) {
            const auto resolution = resolver.resolve(descriptor);
            switch (resolution.kind) {
            case DuziMenuResolution::Kind::found:
                answer = resolution.node.enabled ? DuziMenuAvailability::available : DuziMenuAvailability::disabled;
                break;
            case DuziMenuResolution::Kind::noMenu:
                answer = DuziMenuAvailability::unknown;
                break;
            case DuziMenuResolution::Kind::missing:
                answer = resolver.pastDeadline() ? DuziMenuAvailability::unknown : DuziMenuAvailability::missing;
                break;
            }
        }
        answers[descriptor.availabilityKey()] = answer;
    }
    return answers;
}

std::vector<DuziMenuCommandDescriptor> menuCommandsOf(const DuziGroup& ring, const std::string& bundleID)
{
    std::vector<DuziMenuCommandDescriptor> descriptors;
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (slot.smart && slot.smart->descriptor.bundleID == bundleID) descriptors.push_back(slot.smart->descriptor);
    return descriptors;
}

DuziGroup markedUnavailable(const DuziGroup& ring, const std::string& bundleID, const DuziMenuAvailabilities& answers)
{
    DuziGroup marked = ring;
    for (auto& layer : marked.layers)
        for (auto& slot : layer.slots) {
            if (!slot.smart || slot.smart->descriptor.bundleID != bundleID) continue;
            const auto answer = answers.find(slot.smart->descriptor.availabilityKey());
            if (answer == answers.end()
                || (answer->second != DuziMenuAvailability::disabled && answer->second != DuziMenuAvailability::missing))
                continue;
            slot.tint = DuziTint::graphite;
            slot.iconColour = DuziIconColour::monochrome;
            const auto& path = slot.smart->descriptor.path;
            const std::string title = !slot.title.empty() ? slot.title : path.empty() ? std::string() : path.back();
            slot.title = title + ", not available";
        }
    return marked;
}

} // namespace vorn
