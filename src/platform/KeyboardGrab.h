#pragma once
// Keys for a window that never takes the keyboard focus: while a grab is held every key press comes
// here instead of going to the focused program. The ring panel holds one only while a ring is on
// screen, so it can answer Return, the arrows, digits and Escape without activating itself. The X11
// implementation grabs the keyboard on the platform's own connection; tests use a fake.

#include <cstdint>
#include <functional>

namespace vorn {

struct KeyDown {
    std::uint16_t macKeyCode = 0;   // stored (macOS) virtual key code
    std::uint64_t macModifiers = 0; // macOS flag form of the modifiers held with it
    friend bool operator==(const KeyDown&, const KeyDown&) = default;
};

class KeyboardGrab {
public:
    using Handler = std::function<void(const KeyDown&)>;

    virtual ~KeyboardGrab() = default;
    // Takes the keyboard and sends every press to `handler` (on the main thread) until end().
    // False when the keyboard could not be had (another program holds it); no handler is kept then.
    // Beginning again replaces the handler.
    virtual bool begin(Handler handler) = 0;
    // Gives the keyboard back; harmless when nothing is held.
    virtual void end() = 0;
    virtual bool isHeld() const = 0;
    // While held: asks for the keyboard again and says whether the grab still holds (a round trip on
    // X11). False when nothing is held.
    virtual bool reassert() { return isHeld(); }
};

} // namespace vorn
