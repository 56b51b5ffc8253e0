#pragma once
// The hub as the ring stacks it: its body, the shade of a light hub and the shadow under a dark one, in
// one group. While the hub's hover moves, redrawing that group every frame would blur its shadow and its
// sheen afresh each time; instead the hover moves through a few kept pictures between rest and lit
// (each a level or two of a channel from the next), with the press as their transform, so hovers after
// the first only composite. Where the motions of a look do not move as one (a press that is not the
// whole body, a spring far past its end), the hub is drawn at its live levels instead.

#include "duzi/view/DuziViewContext.h"

namespace vorn {

struct DuziHubKeptPicture {
    // `shadeDiameter` sizes the light hub's shade; `shadow` is cast under the hub when given.
    static Layer build(const DuziViewContext& context, double diameter, double shadeDiameter, std::optional<Shadow> shadow);
};

} // namespace vorn
