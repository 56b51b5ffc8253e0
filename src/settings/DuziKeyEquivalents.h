#pragma once
// The shortcuts of the settings window. The text-editing ones: Ctrl+V, X, C, A, Z and Ctrl+Shift+Z on
// the focused text field, with exactly those modifiers. Copy and select-all work in read-only text
// too; the rest only where the text can be edited. The program's own: Ctrl+Q quits for real (closing
// the window only puts the program back in the tray) and Ctrl+, brings the settings forward, wherever
// the focus is.

#include <optional>

namespace vorn {

enum class DuziTextCommand { paste, cut, copy, selectAll, undo, redo };
enum class DuziAppCommand { quit, settings };

struct DuziKeyPress {
    char key = 0; // the letter, lower case, or the comma
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    bool capsLock = false;
};

// None: the key goes on to the field's own handling.
std::optional<DuziTextCommand> textCommandFor(const DuziKeyPress& press, bool editable);
// Control alone with Q or the comma; Caps Lock does not matter, no letter is typed with Control.
std::optional<DuziAppCommand> appCommandFor(const DuziKeyPress& press);

} // namespace vorn
