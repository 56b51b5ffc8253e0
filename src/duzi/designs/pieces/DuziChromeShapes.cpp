#include "duzi/designs/pieces/DuziChromeShapes.h"

#include "toolkit/layer/KeptMemo.h"
#include "toolkit/layer/KeptPathBytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace vorn {

namespace {

using std::numbers::pi;

constexpr std::array<double, 18> kOpeningQuarter{0.6783,  0.67908, 0.68118, 0.68396, 0.68664, 0.68859,
                                                 0.68959, 0.68981, 0.68966, 0.68956, 0.68966, 0.68981,
                                                 0.68959, 0.68859, 0.68664, 0.68396, 0.68118, 0.67908};

constexpr DuziAngularTable fourQuarters(const std::array<double, 18>& quarter)
{
    DuziAngularTable table{};
    for (std::size_t k = 0; k < table.size(); ++k) table[k] = quarter[k % quarter.size()];
    return table;
}

bool usable(Box rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height) &&
           rect.width >= 0 && rect.height >= 0;
}

Path& addPolygon(Path& path, const DuziAngularTable& table, Box rect)
{
    const double radius = std::min(rect.width, rect.height) / 2;
    const Vec2 centre = rect.centre();
    for (int degrees = 0; degrees <= 360; degrees += 2) {
        const double r = radius * angularTableValue(table, degrees);
        const double theta = degrees * pi / 180;
        const Vec2 point{centre.x + r * std::sin(theta), centre.y - r * std::cos(theta)};
        if (degrees == 0) path.moveTo(point);
        else path.lineTo(point);
    }
    return path.close();
}

struct Lobe {
    double centre, width, amplitude, swing, ripple;
};

constexpr std::array<Lobe, 16> kLobes{{
    {0.20814, 0.28166, 0.04303, 0.09282, 0.07645},   {0.28988, 0.28, 0.83191, 0.05443, 0.01364},
    {0.71802, 0.3066, 0.50716, -0.08852, 0.23191},   {1.24112, 0.28, 0.66279, -0.11693, -0.01282},
    {1.46344, 0.40129, 0.10924, 0.08348, -0.25498},  {1.92005, 0.29314, 0.10709, 0.05457, -0.0061},
    {2.41053, 0.28, 0.94052, -0.00052, 0.03373},     {2.56478, 0.28996, 0.0189, 0.02325, -0.0417},
    {3.19446, 0.28569, 0.06315, -0.08954, -0.12242}, {3.5223, 0.28375, 0.26053, 0.14696, 0.00694},
    {3.92662, 0.29203, 0.28793, 0.08367, 0.3059},    {4.45654, 0.28618, 0.15923, -0.09645, -0.02499},
    {4.70318, 0.28189, 0.26775, 0.0705, -0.10383},   {5.05655, 0.33337, 0.10457, 0.12629, -0.05141},
    {5.59933, 0.2801, 0.87427, -0.0264, -0.00074},   {5.67416, 0.28, 0.35177, 0.07517, 0.10219},
}};

} // namespace

const DuziAngularTable chromeOpeningRadii = fourQuarters(kOpeningQuarter);

double chromeOutlineRatio(double degrees)
{
    const double t = degrees * pi / 180;
    return (0.877872 + 0.100899 * std::cos(4 * t) + 0.001136 * std::cos(8 * t) - 0.002753 * std::cos(12 * t)) / 0.977154;
}

double chromeOpeningRatio(double degrees)
{
    const double t = degrees * pi / 180;
    return (0.67016 - 0.005502 * std::cos(4 * t) - 0.001858 * std::cos(8 * t)) / 0.977154;
}

namespace {

enum class BezelPath { outline, opening, band };

Path makeBezelPath(BezelPath kind, Box rect)
{
    Path path;
    if (!usable(rect)) return path;
    if (kind != BezelPath::opening) addPolygon(path, chromeOutlineRadii, rect);
    if (kind != BezelPath::outline) addPolygon(path, chromeOpeningRadii, rect);
    if (kind == BezelPath::band) path.fillRule = FillRule::evenOdd;
    return path;
}

// A chrome ring asks for the same few paths in the same rectangles on every build (the opening alone
// for its dome, rim and cut-out, the band for the light's mask), each polygon a sine and cosine per
// vertex: the last few made are kept, per thread, and copied out.
Path bezelPath(BezelPath kind, Box rect)
{
    struct Made {
        BezelPath kind = BezelPath::outline;
        Box rect{};
        bool operator==(const Made&) const = default;
    };
    thread_local KeptMemo<Made, Path> made("chrome bezel paths", 6, keptPathBytes<Made>);
    return made.get(Made{kind, rect}, [&] { return makeBezelPath(kind, rect); });
}

} // namespace

Path duziChromeOutlinePath(Box rect) { return bezelPath(BezelPath::outline, rect); }

Path duziChromeOpeningPath(Box rect) { return bezelPath(BezelPath::opening, rect); }

Path duziChromeBandPath(Box rect) { return bezelPath(BezelPath::band, rect); }

Path DuziStarShape::path(Box rect) const
{
    Path path;
    if (samples <= 0 || !std::isfinite(exponent) || exponent <= 0 || !usable(rect)) return path;
    const double radius = std::min(rect.width, rect.height) / 2;
    const Vec2 centre = rect.centre();
    bool started = false;
    for (int i = 0; i <= samples; ++i) {
        const double phi = 2 * pi * i / samples;
        const double c = std::cos(phi);
        const double s = std::sin(phi);
        const double k = std::pow(std::abs(c), exponent) + std::pow(std::abs(s), exponent);
        if (!(k > 0.0001)) continue;
        const double d = std::pow(k, 1 / exponent);
        const Vec2 point{centre.x + c * radius / d, centre.y + s * radius / d};
        if (started) path.lineTo(point);
        else path.moveTo(point);
        started = true;
    }
    if (started) path.close();
    return path;
}

double chromeReflection(double theta, double fraction)
{
    const double q = fraction >= 0.05 ? 2 * (std::min(fraction, 0.95) - 0.5) : -0.9;
    double sum = 0;
    for (const Lobe& lobe : kLobes) {
        double d = theta + lobe.swing * q + lobe.ripple * q * std::sin(4 * theta) - lobe.centre;
        d = std::fmod(d + pi, 2 * pi);
        if (d < 0) d += 2 * pi;
        d -= pi;
        const double x = d / std::max(std::abs(lobe.width), 0.04);
        sum += lobe.amplitude * std::exp(-x * x);
    }
    const double shape = 1 + 0.242228 * std::cos(4 * theta) - 0.034921 * std::cos(8 * theta);
    const double value = shape * sum * 0.894097;
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace vorn
