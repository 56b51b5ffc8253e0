#pragma once
// Where a kept picture is not clear, as a region: a glow's picture is mostly clear margin, and a frame
// that copies the picture in need only land these pixels, leaving the margin to whatever is drawn
// first there.

#include "toolkit/render/RasterCompositor.h"

#include <QRect>
#include <QRegion>

namespace vorn {

// Rows of a picture joined into one rectangle of the region by default. Row by row, a ring's picture
// is a thousand rectangles, and every later cut of a frame's damage by them cost more than the clear
// pixels spared; in bands of 32 rows the region is a few dozen and misses few of them (over a console
// fan's frames, bands of 16 to 64 measured alike, single rows 17% dearer).
inline constexpr int kNonZeroBand = 32;

// The pixels of the picture whose nonZeroRows are `rows`, placed at `placed`: rows of `band` at a time,
// the stretch from the first to the last non-zero pixel of any of them, over the rows of the band that
// are not clear. Every non-zero pixel lies inside. All of `placed` when `rows` does not have a row for
// each of its rows.
QRegion nonZeroRegion(const RasterCompositor::Rows& rows, const QRect& placed, int band = kNonZeroBand);

} // namespace vorn
