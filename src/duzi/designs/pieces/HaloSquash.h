#pragma once
// A hovered halo seat reacts like a soft body: pressed flat along its radial axis, it springs back past
// its rest length, settles 7 % long while hovered and relaxes when the pointer leaves. The squash curve
// is keyframed in seconds; (intro, outro) progress picks a factor on it, and the outro moves the factor
// back to 1 from wherever the intro had got to.

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

namespace vorn {

// The scale factor along the axis `seconds` into the squash.
double haloSquashCurve(double seconds);
// The factor of progress (intro, outro).
double haloSquash(double intro, double outro);

// Scales by `factor` along the direction `angle` (radians) about `anchor`, leaving the cross axis alone.
struct HaloSquashEffect {
    static AffineTransform transform(double factor, double angle, Vec2 anchor);
};

// The factor a squash of `factor` along `angle` about `anchor` is drawn at, for content within the frame
// {0, 0, frame.x, frame.y}: none (1) while it moves no point of the frame by haloSquashRestSnap or more. Close to
// 1 (the long tail of the way back to rest) a squashed seat is resampled on every frame, and its pictures
// kept a quarter step finer than at rest, for a change of no more than a quarter pixel.
double haloShownSquash(double factor, double angle, Vec2 anchor, Vec2 frame);
inline constexpr double haloSquashRestSnap = 0.125; // points: a quarter pixel at two pixels a point

// A seat outline squashed and turned, for liquid glass seats whose path itself changes.
Path haloSquashedShapePath(const HaloSquashedShape& shape, Box rect);

struct HaloChargeSquashState {
    Animated<double> intro{};
    Animated<double> outro{};
    bool active = false;
    bool seen = false;
    bool settled(double now) const { return !intro.isAnimating(now) && !outro.isAnimating(now); }
};

// Plays the squash on a hovered seat's content (a transform of the seat's raster, no new path).
DuziDesignDrawing haloChargeSquashSmooth(const HaloChargeSquashSmooth& modifier, DuziDesignDrawing content,
                                         const DuziDesignFrame& frame);
// Turns (and with `squeezes`, squashes) a liquid glass seat's whole drawing with the view's own progress.
DuziDesignDrawing haloGlassSquashLayers(const HaloGlassSquashLayers& modifier, DuziDesignDrawing content);

} // namespace vorn
