#pragma once
// The light a lit halo seat spills onto its neighbours: 62 % on the two nearest, 20 % on the two after
// them, each lit as if from the lit seat's centre. A neighbour that was dark takes the new source at
// once and lights after a short delay; one already lit glides its source to the newly lit seat; one
// that no longer gets light fades out.

#include "duzi/designs/pieces/HaloLocalShape.h"
#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

// How much of the light seat i of the layer receives: 0, 0.2 or 0.62.
double haloSpillWeight(const HaloSpillLayer& layer, int i);
// The lit seat's centre in the square; (0, 0) when no seat is lit.
Vec2 haloSpillSource(const HaloSpillLayer& layer);

// The grid a seat's light source is snapped to, in points, for a light of `reach` points shown at
// `level`: the snap moves no pixel of the composited spill by more than it moves a fully lit seat's on
// the fine grid (reach / 64, rounded up to whole points), 1 / (64 √2) of full light for a wide light.
double haloSpillGridStep(double reach, double level);

// Everything a seat's lit look is made from, compared whole: the look is made from this value alone.
struct HaloSpillLookInput {
    DuziSlotShape seat{};
    double side = 0;
    double scale = 1;
    double strength = 0;
    double reachScale = 1;
    Rgba accent{};
    Rgba line{};
    std::optional<Rgba> bloom{};
    std::string key{};

    static HaloSpillLookInput of(const HaloSpillLayer& spill, const DuziSlotShape& seat, const std::string& key);
    bool operator==(const HaloSpillLookInput&) const = default;
};

// A seat's lit look, which its light only masks and fades: the stack kept as one picture under `key`,
// the box it is drawn in and the light's reach, with what they were made from.
struct HaloSpillLook : HaloSpillLookInput {
    HaloLocalShape local{};
    double reach = 1;
    Layer stack{};

    static HaloSpillLook of(const HaloSpillLookInput& input);
    static HaloSpillLook of(const HaloSpillLayer& spill, const DuziSlotShape& seat, const std::string& key)
    {
        return of(HaloSpillLookInput::of(spill, seat, key));
    }
};

// One seat's shown light: its share and the source it is lit from.
struct HaloSpillSeat {
    Animated<double> level{};
    Animated<double> sx{};
    Animated<double> sy{};
    double weight = 0;
    Vec2 source{};
    bool seen = false;

    // Follows a new weight and source at `now`.
    void sync(double newWeight, Vec2 newSource, double now);
    bool settled(double now) const { return !level.isAnimating(now) && !sx.isAnimating(now) && !sy.isAnimating(now); }
};

// One frame of one seat's spill, in the layer's square.
struct HaloSpillFrame {
    // `key` names the seat's lit look, kept as one raster while its share and source move.
    static Layer layer(const HaloSpillLayer& spill, const DuziSlotShape& seat, double level, Vec2 source, const std::string& key);
    static Layer layer(const HaloSpillLook& look, double level, Vec2 source);
};

// The layer in its square, keeping each seat's light under `spill.identity`.
DuziDesignDrawing haloSpillLayer(const HaloSpillLayer& spill, const DuziDesignFrame& frame);

} // namespace vorn
