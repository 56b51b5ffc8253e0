#include "settings/preview/DuziStripRingActions.h"

#include "settings/preview/DuziRingOperations.h"
#include "settings/root/DuziSettingsView.h"

#include <algorithm>
#include <optional>

namespace vorn {
namespace {

const DuziGroup* ringWithID(const DuziConfiguration& configuration, const Uuid& id)
{
    const auto found = std::find_if(configuration.groups.begin(), configuration.groups.end(),
                                    [&](const DuziGroup& ring) { return ring.id == id; });
    return found == configuration.groups.end() ? nullptr : &*found;
}

std::optional<Uuid> firstRing(const DuziConfiguration& configuration)
{
    if (configuration.groups.empty()) return std::nullopt;
    return configuration.groups.front().id;
}

} // namespace

DuziStripRingActions::DuziStripRingActions(DuziSettingsView& view, DuziRingOperations& operations,
                                           std::function<void(const Uuid&)> chooseSymbol)
    : view_(view), operations_(operations), chooseSymbol_(std::move(chooseSymbol))
{
}

void DuziStripRingActions::select(const Uuid& duziID)
{
    DuziSettingsController& controller = view_.controller();
    controller.markChosenByHand();
    if (controller.editingProfileID()) {
        // The edited app ring stays; the preview shows its ring that opens for this main ring.
        controller.setAppViewDuziID(duziID);
    } else {
        controller.endAppDuziEditing();
        view_.selectGroup(duziID);
    }
    view_.selectSlot(std::nullopt);
}

void DuziStripRingActions::add()
{
    DuziSettingsController& controller = view_.controller();
    controller.markChosenByHand();
    controller.endAppDuziEditing();
    view_.selectGroup(firstRing(controller.configuration().value()));
    operations_.addDuzi();
}

void DuziStripRingActions::changeIcon(const Uuid& duziID)
{
    DuziSettingsController& controller = view_.controller();
    controller.endAppDuziEditing();
    if (!ringWithID(controller.mainConfiguration(), duziID)) return;
    if (chooseSymbol_) chooseSymbol_(duziID);
}

void DuziStripRingActions::remove(const Uuid& duziID)
{
    DuziSettingsController& controller = view_.controller();
    // The live rings are the app ring's while one is edited: put the user's own back first.
    controller.endAppDuziEditing();
    view_.selectGroup(duziID);
    view_.selectSlot(std::nullopt);
    // A copy: the confirmation keeps it while the configuration may change under it.
    const DuziGroup* ring = ringWithID(controller.configuration().value(), duziID);
    if (!ring) return;
    const DuziGroup asked = *ring;
    operations_.confirmRemoveDuzi(asked);
}

} // namespace vorn
