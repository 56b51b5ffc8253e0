#pragma once
// The slot editor's world in memory: the fake controller, the real approved list over a memory
// store, scripted key monitors and a scripted open panel.

#include "FakeSettingsController.h"
#include "ScriptedKeyMonitors.h"

#include "actions/DuziApprovals.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "settings/slots/DuziSlotEditorServices.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

class MemoryApprovalStore final : public DuziApprovalStoring {
public:
    std::vector<std::string> stored;
    std::vector<std::string> load() override { return stored; }
    void save(const std::vector<std::string>& digests) override { stored = digests; }
};

class ScriptedChooser final : public DuziFileChooser {
public:
    std::deque<std::vector<std::string>> answers; // one per panel; none left: cancelled
    std::vector<DuziItemChoice> asked;

    std::optional<std::string> chooseFileToOpen(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseFileToSave(std::string_view, std::string_view) override { return std::nullopt; }
    std::vector<std::string> chooseItems(const DuziItemChoice& choice) override
    {
        asked.push_back(choice);
        if (answers.empty()) return {};
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct SlotTestHost {
    FakeSettingsController controller;
    std::shared_ptr<MemoryApprovalStore> store = std::make_shared<MemoryApprovalStore>();
    DuziApprovals approvals{store};
    testing::ScriptedKeyMonitors monitors;
    ScriptedChooser chooser;
    std::vector<std::pair<std::string, std::string>> informed;
    DuziSlotEditorServices services{controller, approvals, {"/usr/share/applications"}, &chooser, &monitors,
                                    "/usr/share/applications", {}, {}, {}};
    Uuid ringID;

    explicit SlotTestHost(std::size_t slots = 6)
    {
        services.inform = [this](const std::string& title, const std::string& message) {
            informed.emplace_back(title, message);
        };
        DuziConfiguration configuration;
        DuziGroup ring = ringNamed("Work", slots);
        ringID = ring.id;
        configuration.groups.push_back(ring);
        controller.live.set(configuration);
    }

    const DuziGroup& ring(const Uuid& id) const { return *group(controller.live.value(), id); }
    const DuziGroup& ring() const { return ring(ringID); }
    DuziAction slot(std::int64_t index, const Uuid& id) const { return *action(ring(id), DuziSlotIndex{0, index}); }
    DuziAction slot(std::int64_t index = 0) const { return slot(index, ringID); }
    void setSlot(std::int64_t index, DuziAction value, const Uuid& id)
    {
        controller.editConfiguration([&](DuziConfiguration& configuration) {
            setAction(*group(configuration, id), std::move(value), DuziSlotIndex{0, index});
        });
    }
    void setSlot(std::int64_t index, DuziAction value) { setSlot(index, std::move(value), ringID); }
    Uuid addRing(const std::string& name, std::size_t slots = 6)
    {
        DuziGroup ring = ringNamed(name, slots);
        controller.editConfiguration([&](DuziConfiguration& configuration) { configuration.groups.push_back(ring); });
        return ring.id;
    }
};

inline DuziAction slotOf(DuziActionKind kind, std::string target = {}, std::string title = {})
{
    DuziAction slot = DuziAction::empty();
    slot.kind = kind;
    slot.target = std::move(target);
    slot.title = std::move(title);
    slot.icon = DuziIcon::symbol(std::string(defaultIconSymbol(kind)));
    return slot;
}

} // namespace vorn::test
