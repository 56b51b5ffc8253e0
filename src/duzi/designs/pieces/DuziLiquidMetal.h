#pragma once
// The liquid-metal colour function that recolours a white base, pixel by pixel: grey bands of a
// drifting value-noise field between two reference colours, with red and blue fringes pulled apart
// along the bands. Its fifteen arguments come in a fixed order (a0 … a14); a8 and a9 are unused.

#include "base/Rgba.h"
#include "toolkit/layer/Vec2.h"

#include <cstdint>
#include <utility>

namespace vorn {

struct DuziLiquidMetalArguments {
    Vec2 a0{};          // size of the field's frame, points
    float a1 = 0;       // time: moves the noise field only
    Rgba a2{0, 0, 0, 1}; // dark reference colour
    Rgba a3{1, 1, 1, 1}; // light reference colour
    float a4 = 4;       // band frequency
    float a5 = 0.5f;    // slope of the field along the band direction
    float a6 = 0;       // red fringe: phase lead of the bands, radians
    float a7 = 0;       // blue fringe: phase lag of the bands, radians
    float a8 = 0;
    float a9 = 0;
    float a10 = 45;     // band direction, degrees
    float a11 = 1;      // noise frequency
    float a12 = 0;      // drift direction x per unit of time
    float a13 = 0;      // drift direction y per unit of time
    float a14 = 1;      // exposure
};

// The colour of a pixel at `point` (points) with base coverage `coverage` (0 … 1): straight colour whose
// opacity is the coverage. Non-finite input gives clear.
Rgba duziLiquidMetal(Vec2 point, double coverage, const DuziLiquidMetalArguments& a);

// What the field's colour at a pixel shares with the pixels beside it on its row: the terms of the row's
// y at one time, and the lattice cell of the noise last looked up there. A raster's runs go along rows,
// so a caller that keeps one of these across its calls (one per caller: it is written as it is read)
// works each row's terms out once, and a cell's four samples once per cell it crosses.
struct DuziLiquidMetalRow {
    double y = 0, time = 0;
    bool known = false; // false until a row has been worked out
    bool near = false;  // the row's lattice index fits an int (the usual case)
    double uy = 0, uySine = 0, sy = 0;
    float driftX = 0;
    const float* row0 = nullptr;
    const float* row1 = nullptr;
    bool cellKnown = false;
    int cellX = 0;
    float top0 = 0, top1 = 0, bottom0 = 0, bottom1 = 0;
};

// The same function with everything but the pixel and the time worked out once: an edge's raster
// calls it for every pixel its base covers, on every tick. Its colours match duziLiquidMetal's to well
// within an 8-bit step (the tables are read fewer times, not coarser).
class DuziLiquidMetalField {
public:
    explicit DuziLiquidMetalField(const DuziLiquidMetalArguments& a);
    // The colour at `point` for the arguments with a1 = `time`.
    Rgba at(Vec2 point, double coverage, double time) const;
    // The same colour, with the row's terms taken from `row` when it holds them and kept there otherwise.
    Rgba at(Vec2 point, double coverage, double time, DuziLiquidMetalRow& row) const;
    // A run of `count` pixels along a row: pixel i's centre is at (first.x + i·step, first.y) and its
    // coverage is coverage[i] / 255. Each colour is the one at() gives for that point and coverage; the
    // row's terms are worked out once a run and no pixel goes through a std::function.
    void atRow(Vec2 first, double step, const std::uint8_t* coverage, int count, double time, Rgba* out) const;

private:
    Rgba atFarPhase(double phase, double alpha) const;
    // The colour for the green band's phase `phase` (its noise and slope summed and scaled).
    [[gnu::always_inline]] inline Rgba colourAtPhase(double phase, double alpha) const;
    // The colour at `at` steps into the cosine tables (0 … kCosineSteps), interpolated between steps.
    // Inlined into at(): it runs for every covered pixel of every tick.
    [[gnu::always_inline]] inline Rgba colourAtStep(double at, double alpha) const;
    double channel(const std::pair<double, double>& span, double cosine) const;
    // The three channels from the green band's cosine and sine, each a fixed straight line of them
    // worked out once (the channel lines below); false when a reference colour or the exposure is not finite.
    bool linesHold_ = false;

    DuziLiquidMetalArguments a_;
    double width_ = 1, height_ = 1;
    // Worked out once rather than per pixel: a multiplication costs less than a division, and the shared
    // tables are looked up once rather than through their guard at every call.
    double inverseWidth_ = 1, inverseHeight_ = 1;
    const float* noise_ = nullptr;
    const float* cosine_ = nullptr;
    const float* sine_ = nullptr;
    double cos_ = 1, sin_ = 0;
    double exposure_ = 1;
    double redLead_ = 0, blueLag_ = 0; // the fringes as shares of a band's turn
    double redCos_ = 1, redSin_ = 0, blueCos_ = 1, blueSin_ = 0; // the fringes as turns of the band's phase
    std::pair<double, double> redSpan_{}, greenSpan_{}, blueSpan_{}; // dark and light reference, per channel
    // Each channel as level + cosineWeight·cos + sineWeight·sin of the green band's phase: the mix between
    // the references, the exposure and the fringe's turn folded into three numbers per channel.
    struct ChannelLine {
        double level = 0, cosineWeight = 0, sineWeight = 0;
    };
    ChannelLine redLine_{}, greenLine_{}, blueLine_{};
};

// The periodic value noise behind it: 256 × 256 samples, four per unit, so it repeats every 64 units
// on both axes; smooth between samples, 0 … 1.
double duziMetalNoise(double x, double y);

} // namespace vorn
