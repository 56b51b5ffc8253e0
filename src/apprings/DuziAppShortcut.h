#pragma once
// Adding a keyboard-shortcut button to an app's own ring from the app rings page: the keystroke must
// hold a modifier the desktop passes on, the name fits a button, the ring is the app's alone and has a
// seat for it. A seat still holding an untouched planned fallback command may be taken over.

#include "model/DuziAppProfileSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vorn {

struct DuziAppShortcutOutcome {
    enum class Kind { added, refused, alreadyOnDuzi, sharedDuzi, noFreeSeat, noDuzi };

    Kind kind = Kind::noDuzi;
    std::int64_t layer = 0;   // added
    std::int64_t slot = 0;    // added
    std::string text;         // refused: why; alreadyOnDuzi: the title of the button sending the keys
    std::size_t apps = 0;     // sharedDuzi: how many apps use the ring

    static DuziAppShortcutOutcome added(std::int64_t layer, std::int64_t slot) { return {Kind::added, layer, slot, {}, 0}; }
    static DuziAppShortcutOutcome refused(std::string why) { return {Kind::refused, 0, 0, std::move(why), 0}; }
    static DuziAppShortcutOutcome alreadyOnDuzi(std::string title) { return {Kind::alreadyOnDuzi, 0, 0, std::move(title), 0}; }
    static DuziAppShortcutOutcome sharedDuzi(std::size_t apps) { return {Kind::sharedDuzi, 0, 0, {}, apps}; }
    static DuziAppShortcutOutcome noFreeSeat() { return {Kind::noFreeSeat, 0, 0, {}, 0}; }
    static DuziAppShortcutOutcome noDuzi() { return {Kind::noDuzi, 0, 0, {}, 0}; }

    friend bool operator==(const DuziAppShortcutOutcome&, const DuziAppShortcutOutcome&) = default;
};

// The longest button name, in characters a user sees.
inline constexpr std::size_t maximumShortcutNameLength = 40;

// Why the keystroke cannot be a button's shortcut, or none. It needs Shift, Control, Option or Command;
// Command with Q, H, Tab or Space never reaches an app.
std::optional<std::string> shortcutProblem(std::uint16_t keyCode, std::uint64_t modifiers);

// Puts a shortcut button named `name` on the first free seat of the app's first ring (an empty seat,
// else the first untouched fallback seat, whose record then goes) and marks the ring customised.
// Nothing changes unless the outcome is `added`.
DuziAppShortcutOutcome addShortcut(DuziAppProfileSet& set, std::string_view bundleID, std::string_view name,
                                   std::uint16_t keyCode, std::uint64_t modifiers, std::string_view symbol);

} // namespace vorn
