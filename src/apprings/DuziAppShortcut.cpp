#include "apprings/DuziAppShortcut.h"

#include "base/Graphemes.h"
#include "model/DuziKeystroke.h"
#include "model/DuziText.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::uint64_t acceptedModifiers = DuziKeystroke::shiftFlag | DuziKeystroke::controlFlag
                                            | DuziKeystroke::optionFlag | DuziKeystroke::commandFlag;

struct Seat {
    std::size_t layer = 0;
    std::size_t slot = 0;
};

bool sendsKeys(const DuziAction& slot, std::uint16_t keyCode, std::uint64_t modifiers)
{
    return slot.keystroke && slot.keystroke->keyCode == keyCode && slot.keystroke->modifiers == modifiers;
}

std::optional<Seat> firstEmptySeat(const DuziGroup& ring)
{
    for (std::size_t l = 0; l < ring.layers.size(); ++l)
        for (std::size_t s = 0; s < ring.layers[l].slots.size(); ++s)
            if (!ring.layers[l].slots[s].isConfigured()) return Seat{l, s};
    return std::nullopt;
}

// A recorded fallback seat that still holds its planned command as planned.
bool untouched(const DuziGroup& ring, const DuziFallbackSeat& fallback)
{
    if (fallback.layer < 0 || fallback.slot < 0) return false;
    const auto l = static_cast<std::size_t>(fallback.layer);
    const auto s = static_cast<std::size_t>(fallback.slot);
    if (l >= ring.layers.size() || s >= ring.layers[l].slots.size()) return false;
    const DuziAction& slot = ring.layers[l].slots[s];
    return slot.kind == DuziActionKind::keystroke && !slot.smart && slot.title == fallback.title
           && sendsKeys(slot, fallback.keystroke.keyCode, fallback.keystroke.modifiers);
}

// The combinations window managers and desktops take before any app sees them (Super alone is no
// keystroke and cannot be recorded). Shift+Alt+Tab goes the other way through the windows.
bool desktopKeeps(std::uint16_t keyCode, std::uint64_t modifiers)
{
    constexpr std::uint64_t alt = DuziKeystroke::optionFlag;
    constexpr std::uint64_t ctrlAlt = DuziKeystroke::controlFlag | DuziKeystroke::optionFlag;
    constexpr struct {
        std::uint16_t keyCode;
        std::uint64_t modifiers;
    } kept[] = {
        {48, alt}, {48, alt | DuziKeystroke::shiftFlag}, {118, alt}, {49, alt},
        {37, DuziKeystroke::commandFlag}, {117, ctrlAlt}, {17, ctrlAlt},
    };
    for (const auto& k : kept)
        if (k.keyCode == keyCode && k.modifiers == modifiers) return true;
    return false;
}

} // namespace

std::optional<std::string> shortcutProblem(std::uint16_t keyCode, std::uint64_t modifiers)
{
    // Caps Lock, the numeric pad, Help or Function alone are no modifier an app sees as one.
    if ((modifiers & acceptedModifiers) == 0)
        return std::string("A shortcut needs at least one modifier key (Ctrl, Alt, Shift or Super).");
    if (desktopKeeps(keyCode, modifiers & acceptedModifiers))
        return std::string("The desktop keeps Alt+Tab, Alt+F4, Alt+Space, Super+L, Ctrl+Alt+Delete and Ctrl+Alt+T "
                           "for itself, so an app never receives them.");
    return std::nullopt;
}

DuziAppShortcutOutcome addShortcut(DuziAppProfileSet& set, std::string_view bundleID, std::string_view name,
                                   std::uint16_t keyCode, std::uint64_t modifiers, std::string_view symbol)
{
    const auto own = std::find_if(set.assignments.begin(), set.assignments.end(),
                                  [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
    if (own == set.assignments.end()) return DuziAppShortcutOutcome::noDuzi();
    DuziAppProfile* profile = set.profileByID(own->profileID);
    if (!profile || profile->configuration.groups.empty()) return DuziAppShortcutOutcome::noDuzi();
    const auto users = static_cast<std::size_t>(std::count_if(
        set.assignments.begin(), set.assignments.end(), [&](const DuziAppAssignment& a) { return a.profileID == profile->id; }));
    if (users > 1) return DuziAppShortcutOutcome::sharedDuzi(users);
    if (auto problem = shortcutProblem(keyCode, modifiers)) return DuziAppShortcutOutcome::refused(*problem);
    const std::string title(duzi_text::trimmed(name, true));
    if (title.empty() || graphemeCount(title) > maximumShortcutNameLength)
        return DuziAppShortcutOutcome::refused("Give the button a name of up to 40 characters.");

    DuziGroup& ring = profile->configuration.groups.front();
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (slot.isConfigured() && sendsKeys(slot, keyCode, modifiers)) return DuziAppShortcutOutcome::alreadyOnDuzi(slot.title);

    std::optional<Seat> seat = firstEmptySeat(ring);
    std::optional<DuziFallbackSeat> takenOver;
    if (!seat && profile->generated && profile->generated->fallbacks) {
        for (const auto& fallback : *profile->generated->fallbacks) {
            if (!untouched(ring, fallback)) continue;
            seat = Seat{static_cast<std::size_t>(fallback.layer), static_cast<std::size_t>(fallback.slot)};
            takenOver = fallback;
            break;
        }
    }
    if (!seat) return DuziAppShortcutOutcome::noFreeSeat();

    DuziAction button;
    button.id = Uuid::random();
    button.title = title;
    button.icon = DuziIcon::symbol(std::string(symbol));
    button.tint = DuziTint::white;
    button.tintCustom = "#7AA2FF";
    button.kind = DuziActionKind::keystroke;
    button.keystroke = DuziKeystroke{keyCode, modifiers};
    ring.layers[seat->layer].slots[seat->slot] = std::move(button);
    if (takenOver) std::erase(*profile->generated->fallbacks, *takenOver);
    profile->isCustomised = true;
    return DuziAppShortcutOutcome::added(static_cast<std::int64_t>(seat->layer), static_cast<std::int64_t>(seat->slot));
}

} // namespace vorn
