#include "toolkit/render/PixelTint.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The loops below have no branches (selects, min and max) and work in 32-bit lanes, so the compiler works
// eight pixels a step where the processor has AVX2. Each step gives exactly what the whole-picture
// effects give. A tint is mostly one step alone (a seat dims, or brightens), which skips the others'
// multiplies.

// Each channel times its factor, rounded; 255 × 65536 + 32768 still fits a signed 32-bit lane.
inline std::int32_t times(std::int32_t c, std::int32_t factor) { return (c * factor + 32768) >> 16; }

inline std::uint32_t pack(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// (step·a + 127) / 255, truncated towards zero, without a division: for 0 <= v < 65535,
// v / 255 = (v + 1 + v / 256) / 256.
inline std::int32_t brightnessAdded(std::int32_t step, std::int32_t a)
{
    const std::int32_t v = step * a + 127;
    const std::int32_t magnitude = v < 0 ? -v : v;
    const std::int32_t quotient = (magnitude + 1 + (magnitude >> 8)) >> 8;
    return v < 0 ? -quotient : quotient;
}

__attribute__((target_clones("avx2", "default"))) void multiplyRow(std::uint32_t* out, const std::uint32_t* in, int count,
                                                                  const PixelTint::Factors& m)
{
    const auto m0 = static_cast<std::int32_t>(m[0]), m1 = static_cast<std::int32_t>(m[1]), m2 = static_cast<std::int32_t>(m[2]),
               m3 = static_cast<std::int32_t>(m[3]);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        out[x] = pack(times(static_cast<std::int32_t>(p >> 24), m3), times(static_cast<std::int32_t>((p >> 16) & 0xff), m0),
                      times(static_cast<std::int32_t>((p >> 8) & 0xff), m1), times(static_cast<std::int32_t>(p & 0xff), m2));
    }
}

__attribute__((target_clones("avx2", "default"))) void brightenRow(std::uint32_t* out, const std::uint32_t* in, int count, int step)
{
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        const auto a = static_cast<std::int32_t>(p >> 24);
        const std::int32_t add = brightnessAdded(step, a);
        const auto r = static_cast<std::int32_t>((p >> 16) & 0xff), g = static_cast<std::int32_t>((p >> 8) & 0xff),
                   b = static_cast<std::int32_t>(p & 0xff);
        out[x] = pack(a, std::min(std::max(r + add, 0), a), std::min(std::max(g + add, 0), a), std::min(std::max(b + add, 0), a));
    }
}

__attribute__((target_clones("avx2", "default"))) void tintRow(std::uint32_t* out, const std::uint32_t* in, int count,
                                                              const PixelTint::Factors& first, int step,
                                                              const PixelTint::Factors& last)
{
    const auto m0 = static_cast<std::int32_t>(first[0]), m1 = static_cast<std::int32_t>(first[1]),
               m2 = static_cast<std::int32_t>(first[2]), m3 = static_cast<std::int32_t>(first[3]);
    const auto f0 = static_cast<std::int32_t>(last[0]), f1 = static_cast<std::int32_t>(last[1]),
               f2 = static_cast<std::int32_t>(last[2]), f3 = static_cast<std::int32_t>(last[3]);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        const std::int32_t a = times(static_cast<std::int32_t>(p >> 24), m3);
        const std::int32_t add = brightnessAdded(step, a);
        const std::int32_t r = std::min(std::max(times(static_cast<std::int32_t>((p >> 16) & 0xff), m0) + add, 0), a);
        const std::int32_t g = std::min(std::max(times(static_cast<std::int32_t>((p >> 8) & 0xff), m1) + add, 0), a);
        const std::int32_t b = std::min(std::max(times(static_cast<std::int32_t>(p & 0xff), m2) + add, 0), a);
        out[x] = pack(times(a, f3), times(r, f0), times(g, f1), times(b, f2));
    }
}

} // namespace

PixelTint::Factors PixelTint::factorsOf(double red, double green, double blue, double alpha)
{
    const auto held = [](double c) { return std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 1.0; };
    red = held(red);
    green = held(green);
    blue = held(blue);
    alpha = held(alpha);
    const auto factor = [](double f) { return static_cast<std::uint32_t>(std::lround(f * 65536)); };
    return {factor(red * alpha), factor(green * alpha), factor(blue * alpha), factor(alpha)};
}

void PixelTint::applyRow(std::uint32_t* out, const std::uint32_t* in, int count) const
{
    constexpr Factors kKeep{kOne, kOne, kOne, kOne};
    const int step = std::clamp(brightnessStep, -255, 255);
    const bool first = multiply != kKeep, last = finish != kKeep;
    if (step != 0) {
        if (first || last)
            tintRow(out, in, count, multiply, step, finish);
        else
            brightenRow(out, in, count, step);
        return;
    }
    if (first && last) {
        multiplyRow(out, in, count, multiply);
        multiplyRow(out, out, count, finish);
    } else if (first || last) {
        multiplyRow(out, in, count, first ? multiply : finish);
    } else if (out != in) {
        std::copy(in, in + count, out);
    }
}

} // namespace vorn
