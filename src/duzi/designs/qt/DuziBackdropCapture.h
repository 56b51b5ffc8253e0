#pragma once
// The picture behind a ring's window, read from the screen and prepared for its glass in one step. A
// part of the window off the screen takes the colours of the nearest captured edge, so the blur sees no
// seam there. None when nothing could be read.

#include "duzi/view/DuziDesignPieces.h"
#include "platform/ScreenBackdrop.h"

#include <QImage>

#include <memory>

namespace vorn {

// `area` is the window in the display server's pixels, `points` its size in the ring's points. The
// clear picture is prepared only for the glass that shows it (liquid).
std::shared_ptr<const DuziMaterialBackdrop> duziCaptureBackdrop(ScreenBackdrop& screen, const ScreenArea& area, Vec2 points,
                                                                const std::vector<std::uint64_t>& ownWindows,
                                                                DuziGlassKind glass = DuziGlassKind::liquid);

// What the screen shows over `area` (the display server's pixels) at full size, leaving out
// `ownWindows`: the picture a window that cannot be see-through paints under what it draws. Parts off
// the screen repeat the nearest edge. Null when nothing could be read or the area is empty or oversized.
QImage duziCaptureDesktopImage(ScreenBackdrop& screen, const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows);

// The capture laid into an image of the whole asked area at the capture's reduction (edges extended
// where it was clipped).
QImage duziCaptureImage(const ScreenCapture& capture, const ScreenArea& asked);
// The same, taking the capture's pixels: where the capture covers the whole asked area (the usual case,
// a ring wholly on the screen) they are turned into the image's order where they lie and the image keeps
// them, so no second picture of the same size is made.
QImage duziTakeCaptureImage(ScreenCapture&& capture, const ScreenArea& asked);
// The same at half its pixels per axis, each pixel the mean of a 2 × 2 block, from a capture read whole.
QImage duziCaptureHalfImage(const ScreenCapture& capture, const ScreenArea& asked);

} // namespace vorn
