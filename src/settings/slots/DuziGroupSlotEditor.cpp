/*
 * Works on a slot that opens a ring: picks or makes the ring, then fills, empties and opens the
 * seats of its first layer. Changes to the slot go out through edit_, changes to rings through the
 * controller. Menus come back as items whose callbacks run later, so they hold ids and copies
 * instead of references into the configuration. The open seat is kept in editing_, and
 * setEditing() is the one path that changes it and tells onStateChange.
 */
#include "settings/slots/DuziGroupSlotEditor.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziIdentity.h"
#include "model/DuziLimits.h"
#include "model/DuziNameLimit.h"
#include "model/DuziText.h"

#include <utility>

namespace vorn {

DuziGroupSlotEditor::DuziGroupSlotEditor(DuziSlotEditorServices& services, Uuid ownerID, std::function<DuziAction()> slot,
                                         Edit edit)
    : services_(services), ownerID_(ownerID), slot_(std::move(slot)), edit_(std::move(edit))
{
}

// Hands out a copy, so a caller can go on using it across an edit. Empty when the slot names no
// ring or the ring named is gone.
std::optional<DuziGroup> DuziGroupSlotEditor::target() const
{
    const DuziAction slot = slot_();
    if (const DuziGroup* ring = group(configuration(), slot.groupID)) return *ring;
    return std::nullopt;
}

std::string DuziGroupSlotEditor::chooserTitle() const
{
    const auto ring = target();
    return ring ? ring->name : std::string("Choose…");
}

// The first item clears the choice; the rest are the rings the slot may open. The owner is left
// out, since a ring opening itself is the shortest loop. The callbacks hold a copy of edit_ and an
// id, not the editor itself.
std::vector<DuziGlassMenuItem> DuziGroupSlotEditor::targetMenuItems() const
{
    std::vector<DuziGlassMenuItem> items;
    Edit edit = edit_;
    DuziGlassMenuItem none;
    none.title = "Choose…";
    none.run = [edit] { edit([](DuziAction& slot) { slot.groupID.reset(); }); };
    items.push_back(std::move(none));
    const DuziConfiguration& config = configuration();
    const std::optional<Uuid> current = target() ? target()->id : std::optional<Uuid>();
    for (const DuziGroup& ring : config.groups) {
        if (ring.id == ownerID_) continue;
        // The ring already chosen stays listed even if it would loop, so the menu can show its
        // check mark.
        const bool isCurrent = current && *current == ring.id;
        // A ring whose group slots already lead back here would close a loop of fans.
        if (!isCurrent && wouldLoop(config, ownerID_, ring.id)) continue;
        DuziGlassMenuItem item;
        item.title = ring.name;
        item.symbol = ring.symbol;
        item.checked = isCurrent;
        const Uuid id = ring.id;
        item.run = [edit, id] { edit([id](DuziAction& slot) { slot.groupID = id; }); };
        items.push_back(std::move(item));
    }
    return items;
}

// Takes two edits: the first adds a ring with the slot's title, symbol and tint, the second points
// the slot at it. The slot is read once beforehand, so both work from the same copy.
void DuziGroupSlotEditor::makeTargetDuzi()
{
    const DuziAction slot = slot_();
    std::optional<DuziGroup> made;
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        // The slot's title names the ring as a ring name must be: trimmed and no longer than the
        // longest name; a title of blanks leaves the fresh name.
        std::string name = DuziNameLimit::clamped(duzi_text::trimmed(slot.title, true));
        // Clamping can cut just behind a space: "Work tools" cut after five characters leaves
        // "Work ", so the end is trimmed again.
        name = std::string(duzi_text::trimmed(name, true));
        if (name.empty()) name = freshDuziIdentity(configuration).name;
        std::string symbol = slot.icon.symbolName().value_or(newRingSymbol);
        // An icon that is not a symbol gets the standard ring symbol, whatever symbolName()
        // returned for it.
        if (!std::holds_alternative<DuziIcon::Symbol>(slot.icon.value)) symbol = newRingSymbol;
        made = addFanDuzi(configuration, name, std::move(symbol), slot.tint);
    });
    // Without a new ring the slot keeps what it pointed at.
    if (!made) return;
    const Uuid id = made->id;
    edit_([id](DuziAction& edited) { edited.groupID = id; });
}

void DuziGroupSlotEditor::addAppsToTarget()
{
    if (!target()) makeTargetDuzi();
    // Looked up again, because making the ring may have failed and the earlier answer is out of
    // date if it succeeded.
    const auto ring = target();
    if (!ring) return;
    chooseItemsForDuzi(DuziActionKind::app, *ring, services_);
}

// Empty slots are skipped but seats keep their real index: app, empty, link gives seats 0 and 2.
// Use the seat, not the position in this list, to address a slot.
std::vector<DuziFanContentItem> DuziGroupSlotEditor::contentItems(const DuziGroup& ring)
{
    std::vector<DuziFanContentItem> items;
    if (ring.layers.empty()) return items;
    const auto& slots = ring.layers.front().slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].kind == DuziActionKind::empty) continue;
        items.push_back({DuziSlotIndex{0, static_cast<std::int64_t>(i)}, slots[i]});
    }
    return items;
}

// The total counts empty slots too, so app, empty, link reads "2 of 3 filled"; a ring without
// layers reads "0 of 0 filled".
std::string DuziGroupSlotEditor::countLine(const DuziGroup& ring)
{
    const std::size_t total = ring.layers.empty() ? 0 : ring.layers.front().slots.size();
    return std::to_string(contentItems(ring).size()) + " of " + std::to_string(total) + " filled";
}

std::vector<std::vector<std::size_t>> DuziGroupSlotEditor::cellRows(std::size_t itemCount)
{
    std::vector<std::vector<std::size_t>> rows;
    // The bound is inclusive to make room for the add tile. No items gives one row holding cell 0;
    // ten items give a full row and a second one holding only cell 10.
    for (std::size_t cell = 0; cell <= itemCount; ++cell) {
        if (cell % cellsPerRow == 0) rows.emplace_back();
        rows.back().push_back(cell);
    }
    return rows;
}

// Apps and files are absent here because addMenuItems() sends them through the chooser instead.
const std::vector<DuziActionKind>& DuziGroupSlotEditor::addKinds()
{
    static const std::vector<DuziActionKind> kinds{DuziActionKind::keystroke, DuziActionKind::link,
                                                   DuziActionKind::text,      DuziActionKind::run,
                                                   DuziActionKind::cleanKeyboard, DuziActionKind::lockScreen};
    return kinds;
}

DuziAction DuziGroupSlotEditor::slotForKind(DuziActionKind kind)
{
    DuziAction slot;
    // addSlot() finds the placed slot again by this id, so it has to be unique.
    slot.id = Uuid::random();
    slot.icon = DuziIcon::symbol(std::string(defaultIconSymbol(kind)));
    slot.kind = kind;
    return slot;
}

// Everything in the menu aims at the ring that was the target when the menu was built, even if the
// slot is pointed elsewhere before an item runs. Apps and files use a static method and need only
// the services, which must still exist then; the other kinds need the editor and check that it is
// alive.
std::vector<DuziGlassMenuItem> DuziGroupSlotEditor::addMenuItems()
{
    std::vector<DuziGlassMenuItem> items;
    const auto ring = target();
    if (!ring) return items;
    DuziSlotEditorServices* services = &services_;
    const DuziGroup targetRing = *ring;
    std::weak_ptr<bool> alive = alive_;
    DuziGlassMenuItem apps;
    apps.title = "Apps…";
    apps.run = [services, targetRing] { chooseItemsForDuzi(DuziActionKind::app, targetRing, *services); };
    items.push_back(std::move(apps));
    DuziGlassMenuItem files;
    files.title = "Files…";
    files.run = [services, targetRing] { chooseItemsForDuzi(DuziActionKind::file, targetRing, *services); };
    items.push_back(std::move(files));
    items.push_back(DuziGlassMenuItem::separator());
    for (DuziActionKind kind : addKinds()) {
        DuziGlassMenuItem item;
        item.title = std::string(title(kind));
        const Uuid id = targetRing.id;
        item.run = [this, alive, kind, id] {
            // The flag is tested before `this` is used, as the menu may outlive the editor.
            if (const auto flag = alive.lock(); flag && *flag) addSlot(kind, id);
        };
        items.push_back(std::move(item));
    }
    return items;
}

void DuziGroupSlotEditor::toggleEditing(DuziSlotIndex seat)
{
    // The open seat closes; another seat takes over from it directly, with a single state change.
    setEditing(editing_ == seat ? std::nullopt : std::optional(seat));
}

void DuziGroupSlotEditor::setEditing(std::optional<DuziSlotIndex> seat)
{
    if (editing_ == seat) return;
    editing_ = seat;
    if (onStateChange) onStateChange();
}

void DuziGroupSlotEditor::removeItem(const DuziFanContentItem& item, const Uuid& ringID)
{
    // Closed first, so no nested editor is left open on a seat that is about to become empty.
    if (editing_ == item.seat) setEditing(std::nullopt);
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        if (DuziGroup* ring = group(configuration, ringID)) setAction(*ring, DuziAction::empty(), item.seat);
    });
}

// place() decides where the slot goes, so its seat is found afterwards by id in the first layer
// and opened for editing. If nothing was placed, the open seat stays as it was.
void DuziGroupSlotEditor::addSlot(DuziActionKind kind, const Uuid& ringID)
{
    const DuziAction slot = slotForKind(kind);
    bool placed = false;
    services_.controller.editConfiguration(
        [&](DuziConfiguration& configuration) { placed = place(configuration, slot, ringID); });
    if (!placed) return;
    const DuziGroup* ring = group(configuration(), ringID);
    if (!ring || ring->layers.empty()) return;
    const auto& slots = ring->layers.front().slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == slot.id) {
            setEditing(DuziSlotIndex{0, static_cast<std::int64_t>(i)});
            return;
        }
    }
}

// Uses no editor state, which lets menu callbacks run it after the editor is gone. The ring is
// addressed by id in the edit, and addFiles() reports how many paths did not fit.
void DuziGroupSlotEditor::chooseItemsForDuzi(DuziActionKind kind, const DuziGroup& target, DuziSlotEditorServices& services)
{
    if (!services.chooser) return;
    // The caller may hand the live configuration's own ring, which the edit below replaces; the
    // message names the ring as it was before the edit.
    const DuziGroup ring = target;
    DuziItemChoice choice;
    choice.prompt = "Add";
    choice.multiple = true;
    choice.foldersAllowed = kind == DuziActionKind::file;
    if (kind == DuziActionKind::app) {
        choice.message = "Choose apps to put in " + ring.name;
        choice.startFolder = services.applicationsFolder;
        choice.desktopEntriesOnly = true;
    } else {
        choice.message = "Choose files or folders to put in " + ring.name;
    }
    const std::vector<std::string> paths = services.chooser->chooseItems(choice);
    if (paths.empty()) return;
    std::size_t leftOut = 0;
    services.controller.editConfiguration(
        [&](DuziConfiguration& configuration) { leftOut = addFiles(configuration, paths, kind, ring.id); });
    if (leftOut == 0 || !services.inform) return;
    services.inform(ring.name + " is full", "A ring holds " + std::to_string(DuziLimits::maximumSlots) + " slots, so " +
                                                std::to_string(leftOut) +
                                                " of those were left out. Take something out of it, or put them in a "
                                                "ring of their own.");
}

// Each lookup can fail on its own: no open seat, no target, or a target without that seat. Seats
// count from 0 and the label from 1, so seat 2 of Tools reads "3 in Tools".
std::optional<DuziFanItemEditing> DuziGroupSlotEditor::nestedEditing() const
{
    if (!editing_) return std::nullopt;
    const auto ring = target();
    if (!ring) return std::nullopt;
    const DuziAction* slot = action(*ring, *editing_);
    if (!slot) return std::nullopt;
    return DuziFanItemEditing{ring->id, *editing_, *slot, std::to_string(editing_->slot + 1) + " in " + ring->name};
}

} // namespace vorn
