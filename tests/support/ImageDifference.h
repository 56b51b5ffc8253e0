#pragma once
// How far apart two pictures are, in 8-bit levels of a channel, and where a picture is drawn at all.
// Pixel tests bound a faster drawing's distance from a plain one with these.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

namespace vorn::test {

// The largest difference of any one channel of any pixel (256 when their sizes differ).
int largestChannelDifference(const QImage& a, const QImage& b);

// Of the pixels either picture covers (alpha above zero), the share where a channel differs by more than
// `levels`. Both the same size, 32-bit. Where a picture is resampled its edge pixels differ from a
// drawing made in place: what the eye would see is how many pixels differ, not how much one edge does.
double differingShare(const QImage& a, const QImage& b, int levels);

// The smallest rectangle holding every pixel of a premultiplied 32-bit picture that is not wholly
// transparent (empty when none is): where a drawing reached.
QRect coveredPixels(const QImage& image);

// The pixels where two premultiplied 32-bit pictures of one size differ, row by row; equal rows (most
// of them) are passed over whole.
std::vector<QPoint> differingPixels(const QImage& a, const QImage& b);

} // namespace vorn::test
