/*
 * Turns the preview's ring controls into edits of the configuration, with limits and prompts
 * decided before an edit starts. Layer and seat changes take a copy of the selected ring, decide
 * from it what to add or drop, and then look the ring up again by id inside the edit. Edits that
 * would drop filled seats, and ring removals, go through the host's undo; the rest go straight to
 * the controller. Removal runs from the confirmation to removeSelectedDuzi, which works on the
 * root view's selection, so the ring has to be selected first.
 */
#include "settings/preview/DuziRingOperations.h"

#include "model/DuziBrand.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziLimits.h"
#include "kit/DuziPromptCenter.h"
#include "settings/root/DuziSettingsView.h"

#include <algorithm>

namespace vorn {

namespace {

std::size_t filledSeats(const DuziGroup& ring)
{
    std::size_t filled = 0;
    for (const DuziLayer& layer : ring.layers)
        filled += static_cast<std::size_t>(std::count_if(layer.slots.begin(), layer.slots.end(),
                                                         [](const DuziAction& slot) { return slot.isConfigured(); }));
    return filled;
}

// Tells whether cutting the layer down to `first` seats would lose a configured one; with 0 it
// asks about the whole layer.
bool anyFilledFrom(const DuziLayer& layer, std::size_t first)
{
    for (std::size_t i = first; i < layer.slots.size(); ++i)
        if (layer.slots[i].isConfigured()) return true;
    return false;
}

// The pointer goes into the configuration's own list, so it holds only until rings are added or
// removed there.
DuziGroup* ringWithID(DuziConfiguration& configuration, const Uuid& id)
{
    for (DuziGroup& ring : configuration.groups)
        if (ring.id == id) return &ring;
    return nullptr;
}

std::string counted(std::size_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

// Only the reference is captured, so the prompt center has to outlive this object.
DuziRingOperations::DuziRingOperations(DuziSettingsView& view, DuziRingEditingHost& host, DuziPromptCenter& prompts)
    : DuziRingOperations(view, host, [&prompts]() -> DuziPromptCenter& { return prompts; })
{
}

DuziRingOperations::DuziRingOperations(DuziSettingsView& view, DuziRingEditingHost& host,
                                       std::function<DuziPromptCenter&()> prompts)
    : view_(view), host_(host), prompts_(std::move(prompts))
{
}

void DuziRingOperations::addDuzi()
{
    const DuziConfiguration& main = view_.controller().mainConfiguration();
    // Two limits apply: one on all rings, fans included, and one on rings that no fan owns. With
    // 10 rings of which 3 are fans, the first check sees 10 and the second 7.
    const std::size_t rings = main.groups.size();
    const std::size_t fans = fanOwnedIDs(main).size();
    if (rings >= DuziLimits::maximumEntries) {
        showDuziLimit(true);
        return;
    }
    // The min keeps the unsigned subtraction from wrapping should there be more fan ids than
    // rings.
    if (rings - std::min(fans, rings) >= DuziLimits::maximumGroups) {
        showDuziLimit(false);
        return;
    }
    std::optional<DuziGroup> added;
    view_.controller().editConfiguration(
        [&](DuziConfiguration& configuration) { added = host_.addIndependentDuzi(configuration); });
    // When the host adds no ring the selected ring stays, but the seat selection is cleared either
    // way.
    if (added) view_.selectGroup(added->id);
    view_.selectSlot(std::nullopt);
}

void DuziRingOperations::showDuziLimit(bool allRings)
{
    // The two limits get their own titles: a full configuration is not "8 rings".
    const std::size_t shown = allRings ? DuziLimits::maximumEntries : DuziLimits::maximumGroups;
    prompts_().inform("You have " + std::to_string(shown) + " rings",
                    "That is the most " + DuziBrand::name +
                        " allows. Remove one to add another. The group fans on your rings do not count.");
}

void DuziRingOperations::showNoMoreTools(const std::string& appName)
{
    prompts_().inform("No more tools for " + appName,
                    "Every tool " + DuziBrand::name + " knows for " + appName +
                        " is already on this ring, so there is nothing to fill another slot or layer with.");
}

// Runs the removal on a copy to learn its effects: the returned ids tell how many fans go along,
// and the rings left in the copy tell which one becomes the main ring. The configuration passed in
// is not touched.
std::string DuziRingOperations::removalMessage(const DuziConfiguration& configuration, const DuziGroup& ring)
{
    const std::size_t filled = filledSeats(ring);
    DuziConfiguration copy = configuration;
    auto removed = removeDuzi(copy, ring.id);
    // At least the ring itself is counted, so the subtraction below cannot wrap when the removal
    // reports nothing.
    if (!removed || removed->empty()) removed = std::vector<Uuid>{ring.id};
    const std::size_t fans = removed->size() - 1;

    // With 3 filled slots and 1 fan the text reads "the ring and its 3 filled slots and 1 group
    // fan"; a part with a count of zero is left out.
    std::vector<std::string> parts;
    if (filled > 0) parts.push_back(counted(filled, "filled slot"));
    if (fans > 0) parts.push_back(counted(fans, "group fan"));
    std::string what = "the ring";
    if (!parts.empty()) {
        what += " and its " + parts.front();
        if (parts.size() > 1) what += " and " + parts[1];
    }
    std::string message = "This removes " + what +
                          ", with its shortcut, mouse button and look. Slots on other rings that open it become empty.";
    // Looked up in the configuration as it was, because the copy no longer shows which ring came
    // first.
    const bool isMain = !configuration.groups.empty() && configuration.groups.front().id == ring.id;
    if (!copy.groups.empty() && isMain)
        message += "\n\n\u201C" + copy.groups.front().name + "\u201D becomes your main ring.";
    if (copy.groups.empty())
        message += "\n\n" + DuziBrand::name + " will have no rings. Press + to bring back the original.";
    message += "\n\nYou can undo this with Ctrl+Z.";
    return message;
}

void DuziRingOperations::confirmRemoveDuzi(const DuziGroup& ring)
{
    const DuziConfiguration& live = view_.controller().configuration().value();
    // Asks only while there are more rings than fan-owned ids. A single ring with no fans passes,
    // so the last ring can be removed too.
    if (live.groups.size() <= fanOwnedIDs(live).size()) return;
    DuziGlassDialog dialog;
    dialog.title = "Remove \u201C" + ring.name + "\u201D?";
    dialog.message = removalMessage(live, ring);
    dialog.confirmTitle = "Remove ring";
    dialog.cancelTitle = "Cancel";
    dialog.destructive = true;
    dialog.compact = true;
    // The rings may change while the dialog is open, so it keeps the id rather than the ring and
    // does nothing if that ring has gone. Selecting it again matters because removeSelectedDuzi
    // removes whatever is selected at that moment.
    dialog.onConfirm = [this, id = ring.id](const std::string&) {
        DuziConfiguration now = view_.controller().configuration().value();
        if (now.groups.empty() || !ringWithID(now, id)) return;
        view_.selectGroup(id);
        view_.selectSlot(std::nullopt);
        removeSelectedDuzi();
    };
    prompts_().present(std::move(dialog));
}

void DuziRingOperations::removeSelectedDuzi()
{
    const Uuid id = view_.selectedDuzi().id;
    host_.editRingsWithUndo([&](DuziConfiguration& configuration) { removeDuzi(configuration, id); });
    // Read after the edit, so the first remaining ring is chosen, or none when the list is empty.
    const auto& rings = view_.controller().configuration().value().groups;
    view_.selectGroup(rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id));
    view_.selectSlot(std::nullopt);
}

void DuziRingOperations::renameDuzi(const std::string& text, const Uuid& ringID)
{
    view_.renameDuzi(text, ringID);
}

std::size_t DuziRingOperations::layerCount() const
{
    return view_.selectedDuzi().layers.size();
}

std::size_t DuziRingOperations::maxLayers() const
{
    return DuziLimits::maximumLayersFor(view_.effectiveAppearance().theme);
}

std::size_t DuziRingOperations::slotCount(std::size_t layer) const
{
    const DuziGroup ring = view_.selectedDuzi();
    return layer < ring.layers.size() ? ring.layers[layer].slots.size() : DuziLimits::minimumSlots;
}

// Moves by one layer per call whatever the distance: a request for 3 on a ring of 1 gives 2.
// Requests above the design's limit are held to it, and a ring's only layer is never taken away,
// even for 0 or a negative number.
void DuziRingOperations::setLayerCount(std::int64_t requested)
{
    const DuziGroup ring = view_.selectedDuzi();
    const auto limit = static_cast<std::int64_t>(maxLayers());
    const std::int64_t target = std::min(limit, requested);
    const auto layers = static_cast<std::int64_t>(ring.layers.size());
    DuziLayer fresh = DuziLayer::empty(kNewLayerSeats);
    if (layers < target) {
        // On an app ring the new layer holds the app's unused tools instead of empty seats. With
        // fewer than two left, the user is told and both ring and selection stay as they are.
        if (const auto app = host_.editedApp()) {
            auto tools = host_.appTools(app->bundleID, ring);
            if (tools.size() < 2) {
                showNoMoreTools(app->name);
                return;
            }
            if (tools.size() > kMostToolsALayer) tools.resize(kMostToolsALayer);
            fresh.slots = std::move(tools);
        }
    }
    // Only the last layer can go, so only its seats decide whether the change is recorded for
    // undo.
    const bool drops = target < layers && layers >= 2 && anyFilledFrom(ring.layers.back(), 0);
    // Captures locals by reference, so the edit has to run before this method returns. It counts
    // the layers afresh and does nothing if the ring is no longer in the configuration.
    const DuziSettingsController::Edit edit = [&](DuziConfiguration& configuration) {
        DuziGroup* edited = ringWithID(configuration, ring.id);
        if (!edited) return;
        const auto count = static_cast<std::int64_t>(edited->layers.size());
        if (count < target) edited->layers.push_back(fresh);
        else if (target < count && count >= 2) edited->layers.pop_back();
    };
    // Taking away filled seats can be undone; other count changes are plain edits.
    if (drops) host_.editRingsWithUndo(edit);
    else view_.controller().editConfiguration(edit);
    view_.selectSlot(std::nullopt);
}

// Growing an app ring's layer appends unused tools, as many as are wanted and available: going
// from 5 seats to 7 with one tool left gives 6. All other changes go through resize.
void DuziRingOperations::setSlotCount(std::int64_t requested, std::size_t layer)
{
    const DuziGroup ring = view_.selectedDuzi();
    std::vector<DuziAction> tools;
    const bool hasLayer = layer < ring.layers.size();
    const auto current = hasLayer ? static_cast<std::int64_t>(ring.layers[layer].slots.size()) : 0;
    if (hasLayer && current < requested) {
        if (const auto app = host_.editedApp()) {
            // Stays at zero for a layer already at or over the maximum; then no tools are fetched
            // and the request falls through to resize.
            const std::int64_t room = current <= static_cast<std::int64_t>(DuziLimits::maximumSlots)
                                          ? static_cast<std::int64_t>(DuziLimits::maximumSlots) - current
                                          : 0;
            const std::int64_t wanted = std::min(room, requested - current);
            if (wanted > 0) {
                tools = host_.appTools(app->bundleID, ring);
                if (tools.size() > static_cast<std::size_t>(wanted)) tools.resize(static_cast<std::size_t>(wanted));
                if (tools.empty()) {
                    showNoMoreTools(app->name);
                    return;
                }
            }
        }
    }
    // The check for lost seats uses the request held to the allowed range, so a request for 0 does
    // not count the seats within the minimum as dropped.
    const auto kept = static_cast<std::size_t>(std::clamp<std::int64_t>(
        requested, static_cast<std::int64_t>(DuziLimits::minimumSlots), static_cast<std::int64_t>(DuziLimits::maximumSlots)));
    // When tools were found the edit only appends, so nothing can be lost.
    const bool drops = hasLayer && tools.empty() && anyFilledFrom(ring.layers[layer], kept);
    const DuziSettingsController::Edit edit = [&](DuziConfiguration& configuration) {
        DuziGroup* edited = ringWithID(configuration, ring.id);
        if (!edited || layer >= edited->layers.size()) return;
        DuziLayer& target = edited->layers[layer];
        if (!tools.empty()) target.slots.insert(target.slots.end(), tools.begin(), tools.end());
        else resize(target, requested);
    };
    if (drops) host_.editRingsWithUndo(edit);
    else view_.controller().editConfiguration(edit);
    view_.selectSlot(std::nullopt);
}

} // namespace vorn
