#pragma once
// The undo and redo buttons and their keys (Ctrl+Z, Ctrl+Shift+Z): while a text field is being edited
// they undo the typing, not the ring edits, so the buttons stay pressable then even with nothing of
// the rings to undo; otherwise they are dimmed and still when their history is empty.

#include <cstddef>
#include <string>

namespace vorn {

struct DuziHistoryButtonLook {
    bool enabled = false;
    bool active = false;
    double opacity = 1;
    friend bool operator==(const DuziHistoryButtonLook&, const DuziHistoryButtonLook&) = default;
};

struct DuziHistoryKeys {
    enum class Route { text, history, nothing };

    static DuziHistoryButtonLook look(std::size_t depth, bool textFocused);
    static Route route(std::size_t depth, bool textFocused);
    static std::string help(bool redo) { return redo ? "Redo (Ctrl+Shift+Z)" : "Undo (Ctrl+Z)"; }
};

} // namespace vorn
