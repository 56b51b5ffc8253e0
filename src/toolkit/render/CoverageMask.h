#pragma once
// Cutting finished pixels to a shape's coverage without a QPainter draw.

#include <QImage>
#include <QPoint>

namespace vorn {

// Multiplies each pixel of `image` (premultiplied ARGB32) by the alpha of the pixel at the same place in
// `coverage`, rounded as Qt's destination-in composition does. On the calling thread: Qt hands a draw of
// more than a few dozen spans to its thread pool, and the hand-over costs more than this one multiply a
// pixel.
void keepWhereCovered(QImage& image, const QImage& coverage);

// The same with `coverage` standing at `offset` in `image`'s pixels: what it does not reach is cleared,
// as a clear coverage image of `image`'s size with `coverage` drawn into it at `offset` would clear it.
void keepWhereCovered(QImage& image, const QImage& coverage, QPoint offset);

} // namespace vorn
