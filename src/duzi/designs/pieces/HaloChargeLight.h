#pragma once
// The halo design's plain hover light: light pours into a seat (or the hub) from its anchor. A fill
// grows as a soft disc, a bloom gathers round the outline, the inner rim glows and a glint slides in
// along the down-right diagonal and settles above and left of the anchor. The level springs up when the
// light turns on and back along the same curves when it turns off.

#include "duzi/designs/pieces/HaloLocalShape.h"
#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

namespace vorn {

// One frame of the light at a level: what every layer derives from it.
struct HaloChargeFrame {
    double fill = 0;        // F: the fill's rise
    double bloom = 0;       // B
    double glint = 0;       // G
    double shift = 0;       // how far down-right of its resting place the glint band still is
    double fillOpacity = 0; // min(4F, 1): the fill shows sooner than it grows
    double discRadius = 1;  // the grown fill disc
    Vec2 glintFrom{};       // the glint gradient's axis, unit points of the box
    Vec2 glintTo{};

    static HaloChargeFrame at(const HaloChargeLight& light, const HaloLocalShape& local, double level);
    // The frame's layer in the light's square (side × side).
    static Layer layer(const HaloChargeLight& light, double level);
    // The glint of frame `f`: the line masked by the band moved by the frame's shift, in the box.
    static Layer glintLayer(const HaloChargeLight& light, const HaloLocalShape& local, const HaloChargeFrame& f);
};

// Whether the glint band, of half-length `h` about `anchor` (box coordinates) and moved down-right by
// `shift`, lights any of the outline it is clipped to. Early in a rise and late in a fall the band has
// slid past the outline: the glint draws no pixel then, and is left out rather than made as a clear
// picture on every frame.
bool haloGlintReachesOutline(const HaloLocalShape& local, Vec2 anchor, double h, double shift);

// The area the glint's band is filled over, in the light's box: from `pad` points up and left of the box
// (its farthest shift) to just past the outline's far edges, so that it covers the outline at every shift.
Path haloGlintBandRect(const HaloLocalShape& local, double pad);

// The area the fill's picture is held to under a disc of `radius` (of `full` at its largest) round
// `anchor`: the disc's square rounded up to a quarter of its largest. The fill is the light's paint
// masked by the disc, and made again on every frame the disc grows or shrinks: held to the whole box,
// each such frame cleared, filled and masked all of it however small the disc, as on every frame of a
// light that only flickers on while a pointer runs past. A few steps keep the picture to one of four
// sizes from frame to frame, so its memory is still reused.
Box haloChargeDiscArea(Vec2 anchor, double full, double radius);

struct HaloChargeLightState {
    Animated<double> level{};
    bool active = false;
    bool seen = false;
    bool settled(double now) const { return !level.isAnimating(now); }
};

// The light in its square, keeping its level under `light.identity`.
DuziDesignDrawing haloChargeLight(const HaloChargeLight& light, const DuziDesignFrame& frame);

} // namespace vorn
