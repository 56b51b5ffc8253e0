#pragma once
// A Gaussian blur of a premultiplied image, approximated by three box blurs in each direction
// (within a few per cent of the true kernel). Pixels beyond the edges count as clear, so as long as
// the image leaves about 3σ of clear margin around its content, the total colour is kept.

#include <QImage>

namespace vorn {

// Blurs `image` (converted to ARGB32 premultiplied) in place with standard deviation `sigma` pixels.
void gaussianBlur(QImage& image, double sigma);
// How far past an image's non-clear pixels gaussianBlur(image, sigma) of an image of `size` may leave
// non-clear ones, in pixels: the sum of its box passes' radii, doubled for each halving with the
// half-size copy's rounding. Exact or wider, never narrower.
int gaussianBlurReach(double sigma, QSize size);

} // namespace vorn
