#pragma once
// What the live rings are drawn with: the designs' kit behind the ring view's design seam, and the
// desktop's look the `auto` palette follows (its dark setting and accent colour). The kit takes the
// desktop's accent as the designs' accent role; without a desktop to ask, rings are dark with the
// designs' own accent. While the desktop asks for less motion the Solaris orbits stand still and the
// design pieces see it in their frame's environment.

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/qt/DuziPanelAssembly.h"

namespace vorn {

class SystemAppearance;
class ScreenBackdrop;

class RingLookWiring {
public:
    // `desktop` (may be none) must outlive the wiring.
    explicit RingLookWiring(SystemAppearance* desktop);
    RingLookWiring(const RingLookWiring&) = delete;
    RingLookWiring& operator=(const RingLookWiring&) = delete;

    DuziDesignPieces& pieces() { return kit_; }
    // The desktop's look now (read by each ring at every frame).
    DuziDesktopLook look() const;
    // The pieces and the look, as the ring panel takes them.
    DuziRingLook ringLook();
    // Where rings with glass read what lies behind them (may be none; must outlive the wiring).
    void setScreenBackdrop(ScreenBackdrop* screen) { screen_ = screen; }

private:
    void followAccent();
    void followReduceMotion();

    SystemAppearance* desktop_;
    ScreenBackdrop* screen_ = nullptr;
    DuziDesignKit kit_;
    Subscription accentWatch_;
    Subscription motionWatch_;
};

} // namespace vorn
