#pragma once
// How a seat of the obsidian design swells as the guide trace's head reaches it. `fraction` is where
// the seat lies along the trace (0 … 1 clockwise from twelve). A seat body grows from 0.3 to full size
// while it fades in; its symbol fades in over the second half of that swell.

#include "duzi/panel/DuziPoint.h"

#include "toolkit/animation/Animation.h"

#include <optional>

namespace vorn {

struct DuziTraceSeat {
    double progress = 0; // the trace's progress, 0 … 1
    double fraction = 0;
    bool glyph = false;
    DuziUnitPoint anchor = DuziUnitPoint::center();

    // 0 → 1 while the eased head travels from the seat to 0.12 past it.
    static double swell(double progress, double fraction);

    struct Look {
        double scale = 1; // about `anchor`; always 1 for a symbol
        double opacity = 1;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const;
};

// Runs the trace for one seat: forward over `length` seconds after `wait` when the ring opens, back
// with a short ease-in when it closes. Inactive, the seat is left as it is.
struct DuziTraceSeatRun {
    bool active = false;
    bool shown = false;
    double fraction = 0;
    bool glyph = false;
    DuziUnitPoint anchor = DuziUnitPoint::center();
    double length = 0;
    double wait = 0;

    // The trace seat to apply, at its end state for `shown`; none when not active.
    std::optional<DuziTraceSeat> seat() const;
    // The animation of the change to `shown`.
    Animation animation() const;
};

} // namespace vorn
