/*
 * Maps a key press to a text-editing or program command, or to none, without keeping any state.
 * Both functions check the modifiers first and the key second.
 */
#include "settings/DuziKeyEquivalents.h"

namespace vorn {

std::optional<DuziTextCommand> textCommandFor(const DuziKeyPress& press, bool editable)
{
    // Caps Lock blocks the text commands, while appCommandFor() ignores it.
    if (!press.control || press.alt || press.meta || press.capsLock) return std::nullopt;
    // Shift leaves redo as the sole match, so Ctrl+Shift+C gives none instead of copying.
    if (press.shift) {
        if (press.key == 'z' && editable) return DuziTextCommand::redo;
        return std::nullopt;
    }
    switch (press.key) {
    case 'v': return editable ? std::optional(DuziTextCommand::paste) : std::nullopt;
    case 'x': return editable ? std::optional(DuziTextCommand::cut) : std::nullopt;
    case 'c': return DuziTextCommand::copy;
    case 'a': return DuziTextCommand::selectAll;
    case 'z': return editable ? std::optional(DuziTextCommand::undo) : std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<DuziAppCommand> appCommandFor(const DuziKeyPress& press)
{
    if (!press.control || press.shift || press.alt || press.meta) return std::nullopt;
    if (press.key == 'q') return DuziAppCommand::quit;
    if (press.key == ',') return DuziAppCommand::settings;
    return std::nullopt;
}

} // namespace vorn
