#pragma once
// The system side of global hot keys: take one key combination away from every other program and
// report its presses and releases. `DuziHotKeys` keeps the bookkeeping; an implementation only grabs
// (the X11 one uses passive key grabs on the root window; tests use a fake).

#include "platform/KeyChord.h"

#include <cstdint>
#include <functional>

namespace vorn {

enum class HotKeyPhase { pressed, released };

enum class HotKeyGrabResult {
    grabbed,
    heldByAnotherProgram, // the system refused: another client already holds the combination
    noModifier,           // a bare key (or only caps lock, numeric pad, help, function): never taken
    sameKeysAsAnother,    // another registered shortcut already takes the same keys on this system
                          // (they differ only in flags the system does not distinguish)
    unknownKey,           // the key code has no key on this keyboard
    noConnection,         // the display could not be reached
};

struct HotKeyEvent {
    std::uint32_t id = 0;
    HotKeyPhase phase = HotKeyPhase::pressed;
    friend bool operator==(const HotKeyEvent&, const HotKeyEvent&) = default;
};

class HotKeyGrabber {
public:
    using EventSink = std::function<void(const HotKeyEvent&)>;

    virtual ~HotKeyGrabber() = default;

    // Takes the combination under `id`; the id must not be in use.
    virtual HotKeyGrabResult grab(std::uint32_t id, const KeyChord& chord) = 0;
    // Gives the combination of `id` back; an unknown id is ignored.
    virtual void release(std::uint32_t id) = 0;
    // Where events go; called on the main thread. Auto-repeated presses are not reported: one
    // press, then one release.
    virtual void setEventSink(EventSink sink) = 0;
    // While suspended, presses of the combinations are not reported (the keyboard is locked for
    // cleaning, and a wiped key must not open a ring); the release of a combination already down still is.
    virtual void setSuspended(bool suspended) { (void)suspended; }
};

} // namespace vorn
