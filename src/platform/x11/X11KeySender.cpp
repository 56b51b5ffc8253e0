/*
 * Turns a stored chord into XTest key events. send checks the key against the server's key code
 * range, reads which modifier keys are down, lets plan work out the whole sequence and only then
 * sends it, recording each event if there is a ledger. plan sends nothing itself and takes the
 * held keys as an argument, so its answer depends on the chord, that list and the server's keymap.
 */
#include "platform/x11/X11KeySender.h"

#include "platform/MacKeyCodes.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

namespace vorn {
namespace {

struct ModifierKey {
    std::uint64_t flag;
    KeySym keysym;
};

// The order modifiers go down in; they come up in reverse.
constexpr ModifierKey modifierKeys[] = {
    {MacModifier::control, XK_Control_L},
    {MacModifier::option, XK_Alt_L},
    {MacModifier::shift, XK_Shift_L},
    {MacModifier::command, XK_Super_L},
};

} // namespace

std::vector<std::uint32_t> X11KeySender::heldModifierKeys(_XDisplay* display)
{
    std::vector<std::uint32_t> held;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return held;
    // Shift, Control and Mod1..Mod5; Lock is a toggle, and lifting it would flip Caps Lock.
    for (int modifier = 0; modifier < 8; ++modifier) {
        if (modifier == LockMapIndex) continue;
        for (int k = 0; k < map->max_keypermod; ++k) {
            // The map holds eight rows of max_keypermod key codes, with 0 for an unused slot. keys
            // has one bit per key code: code 50 is bit 2 of byte 6. A key may be listed under
            // several modifiers, and the search keeps it from being lifted twice.
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (code != 0 && (keys[code / 8] & (1 << (code % 8))) &&
                std::find(held.begin(), held.end(), code) == held.end())
                held.push_back(code);
        }
    }
    XFreeModifiermap(map);
    return held;
}

X11KeySender::X11KeySender(X11Connection& connection, SentKeyLedger* ledger)
    : connection_(connection), ledger_(ledger)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(connection_.display(), &eventBase, &errorBase, &major, &minor);
}

std::vector<X11KeySender::KeyEvent> X11KeySender::plan(const KeyChord& chord,
                                                       const std::vector<std::uint32_t>& heldModifierKeys) const
{
    Display* display = connection_.display();
    const auto keyCode = x11KeyCodeForMac(chord.keyCode);
    if (!keyCode) return {};
    std::vector<std::uint32_t> wanted;
    for (const auto& modifier : modifierKeys) {
        if (!(chord.modifiers & modifier.flag)) continue;
        const KeyCode code = XKeysymToKeycode(display, modifier.keysym);
        // One modifier without a key cancels the whole plan, since the keystroke without it would
        // be a different shortcut.
        if (code == 0) return {};
        wanted.push_back(code);
    }
    auto contains = [](const std::vector<std::uint32_t>& list, std::uint32_t code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    };
    // Worked out before held keys are taken out of wanted; afterwards they would look unwanted and
    // be lifted. Keys are compared by code, so with Shift wanted and only the right Shift held,
    // the right one is lifted and the left one pressed.
    std::vector<std::uint32_t> lifted;
    for (const std::uint32_t held : heldModifierKeys) {
        if (!contains(wanted, held) && held != *keyCode) lifted.push_back(held);
    }
    // A wanted modifier the user already holds stays as it is: pressing it again and letting it go
    // would leave it up while the finger is still on it.
    std::erase_if(wanted, [&](std::uint32_t code) { return contains(heldModifierKeys, code); });
    // With Control and Shift wanted while the left Shift and left Alt are held, this gives Alt up,
    // Control down, key down, key up, Control up, Alt down. Shift does not appear.
    std::vector<KeyEvent> events;
    for (const std::uint32_t code : lifted) events.push_back({code, false});
    for (const std::uint32_t code : wanted) events.push_back({code, true});
    events.push_back({*keyCode, true});
    events.push_back({*keyCode, false});
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) events.push_back({*it, false});
    for (const std::uint32_t code : lifted) events.push_back({code, true});
    return events;
}

KeySendResult X11KeySender::send(const KeyChord& chord)
{
    if (!hasXTest_) return KeySendResult::noConnection;
    Display* display = connection_.display();
    int minKeyCode = 0, maxKeyCode = 0;
    XDisplayKeycodes(display, &minKeyCode, &maxKeyCode);
    const auto keyCode = x11KeyCodeForMac(chord.keyCode);
    // plan does not check this range, and the server answers a key code outside it with an error.
    if (!keyCode || *keyCode < static_cast<std::uint32_t>(minKeyCode) || *keyCode > static_cast<std::uint32_t>(maxKeyCode))
        return KeySendResult::unknownKey;
    const auto events = plan(chord, heldModifierKeys(display));
    // The main key was found above, so an empty plan means a wanted modifier has no key here.
    if (events.empty()) return KeySendResult::unknownKey;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        for (const auto& event : events) {
            // Written before the event leaves, so a tap that sees it always finds its entry.
            if (ledger_) ledger_->record(event.keyCode, event.isPress);
            // CurrentTime is 0 and fills the delay argument, so the events are sent without a wait
            // between them.
            XTestFakeKeyEvent(display, event.keyCode, event.isPress ? True : False, CurrentTime);
        }
        if (trap.failed()) return KeySendResult::noConnection;
    }
    return KeySendResult::sent;
}

} // namespace vorn
