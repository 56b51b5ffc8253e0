#pragma once
// Small helpers for reading rendered pixels in tests.

#include "base/Rgba.h"

#include <QColor>
#include <QImage>

#include <cmath>

namespace vorn::probes {

// The straight colour at a pixel, in 0...1.
inline Rgba at(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

inline bool near(const Rgba& a, const Rgba& b, double tolerance = 0.03)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

} // namespace vorn::probes
