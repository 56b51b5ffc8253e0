#pragma once
// How a ring's windows show the desktop around and behind the ring, chosen afresh for every ring from
// whether a compositing manager runs at that moment (it may have started or stopped since the last one).
//
// With a compositor the ring's windows are see-through and the compositor blends them over whatever
// lies below. Without one a see-through window shows black where it is clear, so the ring's window is
// opaque and paints, under the ring, the desktop read from the screen just before it maps. The catcher
// that takes the clicks beyond the ring has no pixels at all where the platform can make such a window,
// so no compositor coming or going can turn it into a black sheet over the screen. Glass of either kind
// needs the pixels behind the ring in every case: its blur is drawn by the ring, not the compositor.

#include "model/DuziGlassKind.h"

#include <optional>

namespace vorn {

struct DuziBackdropPlan {
    bool translucentWindows = true;  // windows with an alpha channel the compositor blends
    bool paintsDesktop = false;      // the ring's window paints the desktop read behind it
    bool readsGlassBackdrop = false; // the pixels behind the ring are read and blurred for its glass
    bool inputOnlyCatcher = false;   // the catcher is an input-only window (else a see-through one)

    // Whether anything must be read from the screen before the ring's window maps.
    bool readsScreen() const { return paintsDesktop || readsGlassBackdrop; }

    friend bool operator==(const DuziBackdropPlan&, const DuziBackdropPlan&) = default;
};

// `composited`: whether a compositing manager runs (none where that cannot be told, e.g. off X11, where
// windows are taken to be see-through). `inputOnlyCatcher`: whether the platform can make one.
DuziBackdropPlan duziBackdropPlan(std::optional<bool> composited, DuziGlassKind glass, bool inputOnlyCatcher);

} // namespace vorn
