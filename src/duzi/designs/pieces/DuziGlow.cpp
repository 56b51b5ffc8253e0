#include "duzi/designs/pieces/DuziGlow.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double glowUnit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

std::vector<GradientStop> duziFalloffStops(const std::vector<DuziFalloffPoint>& points, Rgba colour, double whitening)
{
    const std::size_t n = points.size();
    if (n < 2) return {};
    double peak = 0.0001;
    for (const DuziFalloffPoint& p : points) peak = std::max(peak, p.opacity);

    std::vector<double> widths(n - 1), slopes(n - 1), tangents(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        widths[i] = std::max(points[i + 1].location - points[i].location, 0.000001);
        slopes[i] = (points[i + 1].opacity - points[i].opacity) / widths[i];
    }
    for (std::size_t j = 1; j + 1 < n; ++j) {
        if (slopes[j - 1] * slopes[j] <= 0) continue;
        const double w1 = 2 * widths[j] + widths[j - 1];
        const double w2 = widths[j] + 2 * widths[j - 1];
        tangents[j] = (w1 + w2) / (w1 / slopes[j - 1] + w2 / slopes[j]);
    }

    const auto stop = [&](double location, double value) {
        const double c = std::max(value, 0.0);
        const double k = whitening * std::min(c / peak, 1.0);
        return GradientStop{location, Rgba{colour.red + k * (1 - colour.red), colour.green + k * (1 - colour.green),
                                           colour.blue + k * (1 - colour.blue), c * colour.alpha}};
    };
    std::vector<GradientStop> stops;
    stops.reserve(10 * (n - 1) + 1);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double h = widths[j];
        for (int step = 0; step < 10; ++step) {
            const double u = step / 10.0;
            const double u2 = u * u;
            const double u3 = u2 * u;
            const double value = points[j].opacity * (2 * u3 - 3 * u2 + 1) + h * tangents[j] * (u3 - 2 * u2 + u) +
                                 points[j + 1].opacity * (3 * u2 - 2 * u3) + h * tangents[j + 1] * (u3 - u2);
            stops.push_back(stop(points[j].location + u * (points[j + 1].location - points[j].location), value));
        }
    }
    stops.push_back(stop(points.back().location, points.back().opacity));
    return stops;
}

Layer duziGlowDiscLayer(const DuziGlowDisc& disc)
{
    const double r = disc.radius;
    if (!std::isfinite(r) || !(r > 0)) return Layer{};
    const double a = glowUnit(disc.strength);
    const double b = glowUnit(disc.spread);
    const Vec2 centre{r, r};

    RadialGradient halo;
    halo.centre = centre;
    halo.endRadius = r;
    halo.stops = duziFalloffStops({{0, 0.3 + 0.32 * a},
                                   {0.3 + 0.18 * b, (0.45 + 0.55 * b) * (0.22 + 0.3 * a)},
                                   {0.64 + 0.14 * b, (0.3 + 0.7 * b) * (0.08 + 0.16 * a)},
                                   {1, 0}},
                                  disc.colour, 0.1);
    RadialGradient core;
    core.centre = centre;
    core.endRadius = r * (0.34 + 0.08 * (1 - b));
    core.stops = duziFalloffStops({{0, 0.36 * a}, {0.25, 0.26 * a}, {0.55, 0.12 * a}, {0.82, 0.03 * a}, {1, 0}},
                                  disc.colour, 0.08);

    // Both circles fill the square; each gradient is clear beyond its end radius.
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::circle(centre, r), Fill(std::move(halo)), std::nullopt});
    group.children.push_back(ShapeLayer{Path::circle(centre, r), Fill(std::move(core)), std::nullopt});
    return group;
}

Layer duziPointerGlowLayer(const DuziPointerGlow& glow, Vec2 area)
{
    if (!glow.light || !(glow.strength > 0.001) || !glow.light->point()) return Layer{};
    const DuziPoint at = *glow.light->point();
    GroupLayer placed;
    placed.transform = AffineTransform::translation(area.x / 2 + at.x - glow.radius, area.y / 2 + at.y - glow.radius);
    placed.children.push_back(duziGlowDiscLayer({glow.colour, glow.strength, glow.spread, glow.radius}));
    return placed;
}

} // namespace vorn
