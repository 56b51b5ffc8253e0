#pragma once
// A transform laid over a drawing and carried down to its kept pictures. A keyed picture is made at the
// pixels per point of the transform above it: under a squash that stretches a seat by a few percent it
// would be made again a quarter step finer (2.25 pixels a point instead of 2) on the first hover of
// every seat, and kept twice. Carried down to the keyed groups as their own transform, the squash
// places the pictures the unsquashed seat already keeps.

#include "toolkit/layer/Layer.h"

namespace vorn {

// `content` drawn as if under a group of `transform`. The transform goes down through plain groups
// (opacity, blending and colour effects act pixel by pixel, wherever it is applied) and stops at a
// keyed group, or one with a clip, mask, blur or shadow, which keeps its own space: it becomes part of
// that group's own transform. A shape, text or image meets it in a group of its own.
Layer haloCarriedTransform(Layer content, const AffineTransform& transform);

} // namespace vorn
