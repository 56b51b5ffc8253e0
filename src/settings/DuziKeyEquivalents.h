#pragma once
// The text-editing shortcuts of the settings window: Ctrl+V, X, C, A, Z and Ctrl+Shift+Z on the
// focused text field, with exactly those modifiers. Copy and select-all work in read-only text too;
// the rest only where the text can be edited.

#include <optional>

namespace vorn {

enum class DuziTextCommand { paste, cut, copy, selectAll, undo, redo };

struct DuziKeyPress {
    char key = 0; // the letter, lower case
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    bool capsLock = false;
};

// None: the key goes on to the field's own handling.
std::optional<DuziTextCommand> textCommandFor(const DuziKeyPress& press, bool editable);

} // namespace vorn
