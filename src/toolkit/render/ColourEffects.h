#pragma once
// A group's colour effects (multiply, contrast, saturation) over finished premultiplied ARGB32 pixels.
// Every effect is linear in a pixel's unpremultiplied colour, so together they are one 3×3 matrix and an
// offset, worked once per draw; each pixel then costs a handful of multiplies instead of divisions and
// rounding calls (a halo's frosted pane runs this over tens of thousands of pixels whenever it changes).

#include "toolkit/layer/Layer.h"
#include "toolkit/render/PixelTint.h"

#include <QImage>

#include <optional>

namespace vorn {

// Applies `group`'s multiply, contrast and saturation to `image` (premultiplied ARGB32) in place:
// each colour unpremultiplied, multiplied, stretched about the middle grey by the contrast, moved away
// from its luma by the saturation, held to 0…1 and premultiplied again by the alpha times the
// multiply's alpha. Clear pixels stay as they are.
void applyColourEffects(QImage& image, const GroupLayer& group);

// The factors of `group`'s multiply (all ones without one) when its colour effects are a multiply alone
// (or none), which a PixelTint applies exactly as applyColourEffects does; empty with a contrast or
// saturation.
std::optional<PixelTint::Factors> multiplyFactors(const GroupLayer& group);

} // namespace vorn
