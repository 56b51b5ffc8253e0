#pragma once
// A hover level of 0 … 1 that eases out towards its target over a fixed time whenever the target
// changes, kept in the design store under an identity (without a store it snaps).

#include "duzi/view/DuziDesignPieces.h"

#include <string>

namespace vorn {

struct DuziHoverFade {
    double from = 0;
    double to = 0;
    double start = -1e9;
    bool initialised = false;

    double level(double now, double duration) const;
};

// The level at `now` for a target of `on`; sets `animating` while it is still moving.
double duziHoverLevel(DuziDesignStore* store, const std::string& identity, bool on, double now, double duration,
                      bool& animating);

} // namespace vorn
