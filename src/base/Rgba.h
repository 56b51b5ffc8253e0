#pragma once
// A colour as four components in 0...1 (sRGB red, green, blue and opacity). Plain value; readers and
// writers of colour text live in HexColour.h.

#include <cstddef>
#include <functional>

namespace vorn {

struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::Rgba> {
    std::size_t operator()(const vorn::Rgba& c) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (double part : {c.red, c.green, c.blue, c.alpha}) h = (h ^ std::hash<double>{}(part)) * 1099511628211ull;
        return h;
    }
};
