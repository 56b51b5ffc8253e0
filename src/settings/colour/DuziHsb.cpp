#include "settings/colour/DuziHsb.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double unit(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

} // namespace

DuziHsb DuziHsb::of(const Rgba& colour)
{
    const double r = unit(colour.red), g = unit(colour.green), b = unit(colour.blue);
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double span = high - low;
    DuziHsb out;
    out.brightness = high;
    out.saturation = high > 0 ? span / high : 0;
    if (span <= 0) {
        out.hue = 0;
        return out;
    }
    double h = 0;
    if (high == r) h = (g - b) / span;
    else if (high == g) h = 2 + (b - r) / span;
    else h = 4 + (r - g) / span;
    h /= 6;
    if (h < 0) h += 1;
    out.hue = h >= 1 ? 0 : h;
    return out;
}

Rgba DuziHsb::colour(double alpha) const
{
    const double s = unit(saturation), v = unit(brightness);
    double h = std::isnan(hue) ? 0 : hue - std::floor(hue);
    h *= 6;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

} // namespace vorn
