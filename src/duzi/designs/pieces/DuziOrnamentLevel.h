#pragma once
// A level an ornament keeps from frame to frame: it eases towards its target (usually 0 or 1 for a
// Boolean the ornament follows) with the ornament's own animation, kept in the frame's store under an
// identity. Without a store or an identity there is nothing to keep, so the level stands at its
// target: the ornament is drawn in its settled look.

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animation.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziOrnamentLevel {
    double value = 0;
    bool animating = false;
};

// The level of `identity` at the frame's time. A new entry starts at `initial` (else at the target)
// and moves when the target changes; entries leave the store once settled and no longer drawn.
DuziOrnamentLevel duziOrnamentLevel(const DuziDesignFrame& frame, const std::string& identity, double target,
                                    const Animation& animation, std::optional<double> initial = std::nullopt);

} // namespace vorn
