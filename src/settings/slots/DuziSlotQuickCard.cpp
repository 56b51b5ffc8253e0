/*
 * Reads and edits one ring and its selected slot through the controller, finding both by ID and
 * index on each use. Naming the ring is a small session: the first keystroke remembers the old
 * name, later ones only write, and the end tidies the result or puts the old name back. Both
 * done() and the destructor end that session, and the second call finds nothing left to do.
 */
#include "settings/slots/DuziSlotQuickCard.h"

#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziNameLimit.h"
#include "model/DuziSlotTitle.h"
#include "model/DuziText.h"

#include <utility>

namespace vorn {

DuziSlotQuickCard::DuziSlotQuickCard(DuziSlotEditorServices& services, Uuid groupID, DuziSlotIndex index,
                                     DuziAction action, std::string position, std::function<void()> onDone)
    : services_(services), groupID_(groupID), index_(index), action_(std::move(action)), position_(std::move(position)),
      onDone_(std::move(onDone))
{
}

// May still write a name, so the services and their controller must outlive the card.
DuziSlotQuickCard::~DuziSlotQuickCard()
{
    endRingNameEditing();
}

// Falls back to the action the card was made with when the ring or the seat is gone.
DuziAction DuziSlotQuickCard::liveAction() const
{
    if (const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_))
        if (const DuziAction* slot = vorn::action(*ring, index_)) return *slot;
    return action_;
}

std::string DuziSlotQuickCard::title() const
{
    const DuziAction slot = liveAction();
    if (slot.kind == DuziActionKind::empty) return "Empty slot";
    return displayTitle(slot, services_.controller.configuration().value());
}

std::string DuziSlotQuickCard::subtitle() const
{
    return "Slot at " + position_;
}

std::string DuziSlotQuickCard::ringName() const
{
    const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_);
    return ring ? ring->name : std::string();
}

std::string DuziSlotQuickCard::ringSymbol() const
{
    const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_);
    return ring ? ring->symbol : std::string(fallbackSymbol);
}

void DuziSlotQuickCard::typeRingName(const std::string& text)
{
    const DuziGroup* ring = group(services_.controller.configuration().value(), groupID_);
    if (!ring) return;
    // Only the first keystroke stores the name; a later one would store a half-typed text as the
    // name to go back to.
    if (!nameBeforeEditing_) nameBeforeEditing_ = ring->name;
    const std::string clamped = DuziNameLimit::clamped(text);
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        if (DuziGroup* edited = group(configuration, groupID_)) edited->name = clamped;
    });
    // The first ring of an app ring names the app ring too.
    const std::string trimmed(duzi_text::trimmed(clamped, true));
    // The configuration is fetched again after the edit instead of using `ring` from before it.
    // The app ring gets the trimmed name, while the ring keeps typed outer spaces until editing
    // ends.
    const auto profile = services_.controller.editingProfileID();
    const DuziConfiguration& live = services_.controller.configuration().value();
    if (profile && !trimmed.empty() && !live.groups.empty() && live.groups.front().id == groupID_)
        services_.controller.renameAppRing(*profile, trimmed);
}

// With "Work" as the old name, "  Mail " ends as "Mail" and "   " ends as "Work".
void DuziSlotQuickCard::endRingNameEditing()
{
    if (!nameBeforeEditing_) return;
    const std::string before = std::move(*nameBeforeEditing_);
    // Moving the text out leaves the optional set, so it has to be reset to mark the session as
    // ended.
    nameBeforeEditing_.reset();
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        DuziGroup* ring = group(configuration, groupID_);
        if (!ring) return;
        const std::string trimmed(duzi_text::trimmed(ring->name, true));
        ring->name = trimmed.empty() ? before : trimmed;
    });
}

void DuziSlotQuickCard::chooseSymbol(const std::string& symbol)
{
    services_.controller.editConfiguration([&](DuziConfiguration& configuration) {
        // Only the symbol changes; whether the ring's symbol counts as the user's own stays as it was.
        if (DuziGroup* ring = group(configuration, groupID_)) ring->symbol = symbol;
    });
}

void DuziSlotQuickCard::done()
{
    // The name is settled before the callback, so the configuration already holds its final form
    // there.
    endRingNameEditing();
    if (onDone_) onDone_();
}

} // namespace vorn
