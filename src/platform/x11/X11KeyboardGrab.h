#pragma once
// KeyboardGrab on the platform's own X connection: an active grab of the whole keyboard, so the ring
// gets its keys while the program in front keeps the focus. The grab is held on an input-only window
// of its own, off the screen and mapped only while held, so that unmapping it lets the keys go. Key presses are
// translated to the stored key codes and modifier flags before they reach the handler.

#include "platform/KeyboardGrab.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ModifierMap.h"

#include <functional>

namespace vorn {

class X11KeyboardGrab final : public KeyboardGrab {
public:
    explicit X11KeyboardGrab(X11Connection& connection);
    ~X11KeyboardGrab() override;
    X11KeyboardGrab(const X11KeyboardGrab&) = delete;
    X11KeyboardGrab& operator=(const X11KeyboardGrab&) = delete;

    bool begin(Handler handler) override;
    void end() override;
    bool isHeld() const override { return held_; }
    bool reassert() override;
    // False inside a compatibility server of another display server, where a grab holds only the
    // keys of that server's own clients.
    static bool holdsEveryProgramsKeys(X11Connection& connection);
    // Told when the grab is taken (true) and let go (false), on the thread that takes and lets go.
    void setHeldObserver(std::function<void(bool)> onHeld) { onHeld_ = std::move(onHeld); }
    unsigned long grabWindow() const;

private:
    void onEvent(const _XEvent& event);

    X11Connection& connection_;
    X11ModifierMap modifiers_;
    Handler handler_;
    std::function<void(bool)> onHeld_;
    unsigned long window_ = 0;
    bool held_ = false;
    int listener_ = 0;
};

} // namespace vorn
