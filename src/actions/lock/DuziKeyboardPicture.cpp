/*
 * Lays out the card's keyboard and padlock as numbers only, in points, so the painting code needs
 * no layout rules of its own.
 */
#include "actions/lock/DuziKeyboardPicture.h"

#include <algorithm>

namespace vorn {

double DuziKeyboardPicture::width() const
{
    // A negative column count acts as zero, which also avoids a width of minus one gap. Seven
    // columns give 7 × 34 + 6 × 8 = 286.
    const int count = std::max(columns, 0);
    return count == 0 ? 0 : count * kKeyWidth + (count - 1) * kGap;
}

double DuziKeyboardPicture::height() const
{
    // The base drop counts for every row, the last included: 3 × 30.5 + 2 × 8 = 107.5.
    return kRows * (kKeyHeight + kBaseDrop) + (kRows - 1) * kGap;
}

std::vector<DuziPictureKey> DuziKeyboardPicture::keys() const
{
    std::vector<DuziPictureKey> keys;
    const int count = std::max(columns, 0);
    keys.reserve(static_cast<std::size_t>(kRows * count));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < count; ++column) {
            const DuziLockRect cell{column * (kKeyWidth + kGap), row * (kKeyHeight + kBaseDrop + kGap), kKeyWidth,
                                    kKeyHeight};
            keys.push_back({cell, !dimmed && row == lockRow && column == lockColumn});
        }
    return keys;
}

DuziLockGlyphGeometry DuziLockGlyphGeometry::fitting(double width, double height, double open)
{
    DuziLockGlyphGeometry glyph;
    // Clamped so that a negative offer yields an empty glyph; 32 × 20 gives side 20, unit 1.25 and
    // squareX 6.
    const double side = std::max(0.0, std::min(width, height));
    const double u = side / 16;
    glyph.unit = u;
    glyph.squareX = (width - side) / 2;
    glyph.squareY = (height - side) / 2;
    glyph.shackleAngleDegrees = -34 * open;
    glyph.shackleLift = 2.6 * u * open;
    glyph.pivotX = 4.6 * u;
    glyph.pivotY = 8 * u;
    glyph.body = {2 * u, 7.2 * u, 12 * u, 8 * u};
    glyph.bodyCorner = 2.2 * u;
    glyph.strokeWidth = 1.9 * u;
    return glyph;
}

} // namespace vorn
