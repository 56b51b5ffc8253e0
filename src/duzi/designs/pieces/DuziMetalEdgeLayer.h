#pragma once
// The liquid-metal edge: an outline stroked (or filled) in white and recoloured by duziLiquidMetal,
// moving with a clock that advances 0.22 units a second from the first animated frame of the process.
// A frozen edge stays at time 0 and never asks to be drawn again; a paused one stays where it was; a
// hidden preview asks for no ticks either.

#include "duzi/designs/pieces/DuziLiquidMetal.h"
#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The shared clock of every metal edge: its epoch is the media time of the first animated frame, it
// moves in whole ticks of `metalInterval` (every frame when there is none), and while paused it keeps
// the last time it showed.
class DuziMetalClock {
public:
    double time(const DuziMetalEdge& edge, const DuziDesignEnvironment& environment);

    static DuziMetalClock& shared();

private:
    std::optional<double> epoch_{};
    double last_ = 0;
};

// The shader's fifteen arguments for an edge at time t.
DuziLiquidMetalArguments duziMetalEdgeArguments(const DuziMetalEdge& edge, float t);

// The edge in its `canvas` square, with the clock to read (the shared one by default).
DuziDesignDrawing duziMetalEdgeDrawing(const DuziMetalEdge& edge, const DuziDesignEnvironment& environment,
                                       DuziMetalClock& clock = DuziMetalClock::shared());

} // namespace vorn
