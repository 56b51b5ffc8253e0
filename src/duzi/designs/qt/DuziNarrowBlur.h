#pragma once
// A Gaussian blur of a few pixels' standard deviation with the kernel itself, for the backdrop's
// images (the nearly clear one, and the soft and heavy ones at two pixels a point, σ 5): up to σ 6 the
// paired taps of the real kernel, thirty-two bytes a step, cost less than the three box passes and two
// turns of the general blur, and the picture is the true Gaussian. The image's edges are extended (the
// pixels beyond an edge repeat it), so a flat picture blurs to itself exactly.

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

// The largest σ (pixels) the narrow blur takes; wider blurs go to the general one.
inline constexpr double kNarrowBlurLargestSigma = 6;

// The kernel's weights for `sigma` pixels out to 3σ, in 256ths that add up to exactly 256, centre in
// the middle, without the end taps that round to 0; a single 256 when σ is not positive.
std::vector<int> duziNarrowBlurWeights(double sigma);

// `source` blurred, as ARGB32 premultiplied; σ above kNarrowBlurLargestSigma is clamped to it, and a σ
// that is not positive gives the picture unchanged.
QImage duziNarrowBlurred(const QImage& source, double sigma);

// The same blur written straight into `rgba` (width × height × 4 bytes, R, G, B, A in memory, rows
// packed), the layout a prepared backdrop keeps, so no blurred image is made and copied again. `rgba`
// may be the source's own pixels (rows packed): each row is read before it is written. False
// (and nothing written) for an empty picture or a σ that is not positive.
bool duziNarrowBlurIntoRgba(const QImage& source, double sigma, std::uint8_t* rgba);

// The same blur handed over a row at a time, top to bottom: `take(y, row)` gets row y (ARGB32
// premultiplied, the picture's width) in memory reused for the next row, so a caller that turns the
// pixels into something else makes no blurred picture first. When `take` is called for row y, the
// source's rows up to y have been read, so it may write over them. False (and `take` never called) for
// an empty picture or a σ that is not positive.
bool duziNarrowBlurEachRow(const QImage& source, double sigma, const std::function<void(int, const std::uint32_t*)>& take);

} // namespace vorn
