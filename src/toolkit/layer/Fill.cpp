#include "toolkit/layer/Fill.h"

namespace vorn {

std::vector<GradientStop> evenStops(const std::vector<Rgba>& colours)
{
    std::vector<GradientStop> stops;
    const std::size_t count = colours.size();
    for (std::size_t i = 0; i < count; ++i)
        stops.push_back({count > 1 ? double(i) / double(count - 1) : 0.0, colours[i]});
    return stops;
}

namespace {

struct Hasher {
    std::size_t h = 0x84222325cbf29ce4ull;
    void add(double v) { h = (h ^ std::hash<double>()(v)) * 1099511628211ull; }
    void add(Vec2 v)
    {
        add(v.x);
        add(v.y);
    }
    void add(const std::vector<GradientStop>& stops)
    {
        for (const GradientStop& stop : stops) {
            add(stop.location);
            h = (h ^ std::hash<Rgba>()(stop.colour)) * 1099511628211ull;
        }
    }
};

} // namespace

} // namespace vorn

std::size_t std::hash<vorn::Fill>::operator()(const vorn::Fill& fill) const noexcept
{
    vorn::Hasher hasher;
    hasher.add(double(fill.index()));
    if (const auto* colour = std::get_if<vorn::Rgba>(&fill)) {
        hasher.h ^= std::hash<vorn::Rgba>()(*colour);
    } else if (const auto* linear = std::get_if<vorn::LinearGradient>(&fill)) {
        hasher.add(linear->stops);
        hasher.add(linear->start);
        hasher.add(linear->end);
    } else if (const auto* radial = std::get_if<vorn::RadialGradient>(&fill)) {
        hasher.add(radial->stops);
        hasher.add(radial->centre);
        hasher.add(radial->startRadius);
        hasher.add(radial->endRadius);
    } else if (const auto* angular = std::get_if<vorn::AngularGradient>(&fill)) {
        hasher.add(angular->stops);
        hasher.add(angular->centre);
        hasher.add(angular->startAngle);
        hasher.add(angular->endAngle);
    }
    return hasher.h;
}
