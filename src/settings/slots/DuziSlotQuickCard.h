#pragma once
// The card of the slot selected on the rings page, as plain state: its title and subtitle, the ring's
// name and symbol, and their writes. The card keeps no copy of the ring or the slot; it reads the
// controller's live configuration on every use.
//
// The ring's name is written on every keystroke, clamped to the longest ring name, and, once editing
// ends, trimmed; a name left blank gives the ring back the name it had when editing began, since a
// ring without a name cannot be told apart in the ring row.

#include "base/Uuid.h"
#include "model/DuziAction.h"
#include "model/DuziSlotIndex.h"
#include "settings/slots/DuziSlotEditorServices.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziSlotQuickCard {
public:
    static constexpr const char* namePlaceholder = "Name this ring";
    static constexpr const char* fallbackSymbol = "circle.grid.cross.fill";
    static constexpr double minHeight = 415;

    DuziSlotQuickCard(DuziSlotEditorServices& services, Uuid groupID, DuziSlotIndex index, DuziAction action,
                      std::string position, std::function<void()> onDone);
    ~DuziSlotQuickCard();

    const Uuid& groupID() const { return groupID_; }
    DuziSlotIndex index() const { return index_; }
    const DuziAction& action() const { return action_; }
    const std::string& position() const { return position_; }

    DuziAction liveAction() const;
    // "Empty slot", or the slot's display title.
    std::string title() const;
    // "Slot at " and the position.
    std::string subtitle() const;
    // The ring's name, empty when the ring is gone.
    std::string ringName() const;
    // The ring's symbol, "circle.grid.cross.fill" when the ring is gone.
    std::string ringSymbol() const;

    // A keystroke in the name field.
    void typeRingName(const std::string& text);
    // The name field lost the focus, Done, Escape, or the card went away.
    void endRingNameEditing();
    // The symbol picker reported a name.
    void chooseSymbol(const std::string& symbol);
    // Done and the exit command.
    void done();

private:
    DuziSlotEditorServices& services_;
    Uuid groupID_;
    DuziSlotIndex index_;
    DuziAction action_;
    std::string position_;
    std::function<void()> onDone_;
    // The name the ring had when editing began; none while the name is not being edited.
    std::optional<std::string> nameBeforeEditing_;
};

} // namespace vorn
