#include "platform/x11/X11HotKeyGrabber.h"

#include "platform/MacKeyCodes.h"

#include <algorithm>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace vorn {

X11HotKeyGrabber::X11HotKeyGrabber(X11Connection& connection)
    : connection_(connection), modifiers_(X11ModifierMap::read(connection.display()))
{
    // Without this, a held key repeats as release+press pairs that cannot be told from real ones.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(connection_.display(), True, &supported);
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    connection_.removeListener(listener_);
    for (const auto& entry : grabs_) ungrabVariants(entry.second);
    XFlush(connection_.display());
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> X11HotKeyGrabber::xCombination(const KeyChord& chord) const
{
    const auto keyCode = x11KeyCodeForMac(chord.keyCode);
    if (!keyCode) return std::nullopt;
    int minKeyCode = 0;
    int maxKeyCode = 0;
    XDisplayKeycodes(connection_.display(), &minKeyCode, &maxKeyCode);
    if (*keyCode < static_cast<std::uint32_t>(minKeyCode) || *keyCode > static_cast<std::uint32_t>(maxKeyCode))
        return std::nullopt;
    return std::pair{*keyCode, modifiers_.toX(chord.modifiers)};
}

HotKeyGrabResult X11HotKeyGrabber::grab(std::uint32_t id, const KeyChord& chord)
{
    if (!chord.isUsableSystemWide()) return HotKeyGrabResult::noModifier;
    if (grabs_.count(id)) release(id);
    // The keymap may have changed since the last grab (a layout switch moves Super or Num Lock).
    modifiers_ = X11ModifierMap::read(connection_.display());
    const auto combination = xCombination(chord);
    if (!combination) {
        connection_.dispatchQueuedSoon(); // reading the keymap may have queued events
        return HotKeyGrabResult::unknownKey;
    }
    const Grab grab{combination->first, combination->second, modifiers_.lockVariants()};
    // Two stored shortcuts that differ only in flags X does not see are the same grab: the server
    // would not refuse the second one to us, it would silently share it.
    for (const auto& entry : grabs_) {
        if (entry.second.keyCode == grab.keyCode && entry.second.mask == grab.mask)
            return HotKeyGrabResult::sameKeysAsAnother;
    }
    Display* display = connection_.display();
    bool refused = false;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        for (const std::uint32_t variant : grab.lockVariants) {
            XGrabKey(display, static_cast<int>(grab.keyCode), grab.mask | variant, connection_.root(), False,
                     GrabModeAsync, GrabModeAsync);
        }
        refused = trap.failed();
    }
    if (refused) {
        // Some variants may have been taken before the refusal: give them back, and never take a
        // combination that is only partly ours.
        ungrabVariants(grab);
        XSync(display, False);
        return HotKeyGrabResult::heldByAnotherProgram;
    }
    grabs_[id] = grab;
    return HotKeyGrabResult::grabbed;
}

void X11HotKeyGrabber::release(std::uint32_t id)
{
    const auto found = grabs_.find(id);
    if (found == grabs_.end()) return;
    ungrabVariants(found->second);
    XFlush(connection_.display());
    grabs_.erase(found);
    std::erase_if(down_, [id](const auto& entry) { return entry.second.id == id; });
}

void X11HotKeyGrabber::setEventSink(EventSink sink)
{
    sink_ = std::move(sink);
}

void X11HotKeyGrabber::ungrabVariants(const Grab& grab)
{
    // Ungrabbing only ever removes this client's own grabs, so variants held by another client
    // are left alone.
    X11Connection::ErrorTrap trap(connection_);
    for (const std::uint32_t variant : grab.lockVariants)
        XUngrabKey(connection_.display(), static_cast<int>(grab.keyCode), grab.mask | variant, connection_.root());
}

void X11HotKeyGrabber::onEvent(const _XEvent& anyEvent)
{
    const XEvent& event = anyEvent;
    if (event.type != KeyPress && event.type != KeyRelease) return;
    const std::uint32_t keyCode = event.xkey.keycode;
    const auto time = static_cast<std::uint32_t>(event.xkey.time);
    if (event.type == KeyRelease) {
        const auto found = down_.find(keyCode);
        if (found == down_.end()) return;
        const std::uint32_t id = found->second.id;
        down_.erase(found);
        if (sink_) sink_({id, HotKeyPhase::released});
        return;
    }
    if (const auto found = down_.find(keyCode); found != down_.end()) {
        // With detectable auto-repeat a held key repeats as presses alone, none of them later than
        // the repeat delay after the one before. A press later than that is a new one: the release
        // of the last went to another client, as when the ring's keyboard grab ended while the key
        // was still down (the modifiers let go first) and the release went to the focused window.
        // Taken for a repeat, it would swallow this press, and every other one after it.
        if (couldRepeat(time - found->second.lastPress)) {
            found->second.lastPress = time;
            return;
        }
        const std::uint32_t id = found->second.id;
        down_.erase(found);
        if (sink_) sink_({id, HotKeyPhase::released});
    }
    if (suspended_) return;
    const std::uint32_t mask = event.xkey.state & modifiers_.chordBits();
    for (const auto& [id, grab] : grabs_) {
        if (grab.keyCode == keyCode && grab.mask == mask) {
            down_[keyCode] = Down{id, time};
            if (sink_) sink_({id, HotKeyPhase::pressed});
            return;
        }
    }
}

bool X11HotKeyGrabber::couldRepeat(std::uint32_t elapsed)
{
    // Margin for a server that is busy when a repeat falls due.
    constexpr std::uint32_t kMarginMs = 150;
    if (longestRepeatGap_ != 0 && elapsed <= longestRepeatGap_ + kMarginMs) return true;
    // Read again before calling a press new: the delay may have been changed since.
    unsigned int delay = 660, interval = 40;
    if (!XkbGetAutoRepeatRate(connection_.display(), XkbUseCoreKbd, &delay, &interval)) delay = 660, interval = 40;
    longestRepeatGap_ = std::max(delay, interval);
    return elapsed <= longestRepeatGap_ + kMarginMs;
}

} // namespace vorn
