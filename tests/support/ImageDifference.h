#pragma once
// How far apart two pictures are: the largest difference of any one channel of any pixel, in 8-bit
// levels (256 when their sizes differ). Pixel tests bound a faster drawing's distance from a plain one
// with it.
#include <QImage>

namespace vorn::test {

int largestChannelDifference(const QImage& a, const QImage& b);

} // namespace vorn::test
