#include "duzi/designs/pieces/DuziLiquidMetal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vorn {

namespace {

constexpr int kNoiseSide = 256;
// Lattice cells per unit of the field's argument: a few cells across an edge's field give broad,
// liquid bands (one sample per 1/256 unit would be grain finer than a pixel).
constexpr double kCellsPerUnit = 4;
constexpr int kCosineSteps = 1024;

struct Tables {
    std::array<float, kNoiseSide * kNoiseSide> noise{};
    std::array<float, kCosineSteps + 1> cosine{};

    Tables()
    {
        std::uint32_t state = 0x9E3779B9u; // a fixed seed: the metal looks the same on every start
        for (float& v : noise) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        }
        for (int i = 0; i <= kCosineSteps; ++i)
            cosine[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(2 * std::numbers::pi * i / kCosineSteps));
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// cos(2π·x) from the table, linearly interpolated.
double cosTurns(double x)
{
    double f = x - std::floor(x);
    const double at = f * kCosineSteps;
    const int i = std::min(static_cast<int>(at), kCosineSteps - 1);
    const double w = at - i;
    const auto& c = tables().cosine;
    return c[static_cast<std::size_t>(i)] * (1 - w) + c[static_cast<std::size_t>(i + 1)] * w;
}

double band(double frequency, double x) { return 0.5 + 0.5 * cosTurns(frequency * x); }

double mix(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

double duziMetalNoise(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    const double period = kNoiseSide / kCellsPerUnit;
    const double gx = (x / period - std::floor(x / period)) * kNoiseSide;
    const double gy = (y / period - std::floor(y / period)) * kNoiseSide;
    const int x0 = std::min(static_cast<int>(gx), kNoiseSide - 1);
    const int y0 = std::min(static_cast<int>(gy), kNoiseSide - 1);
    const int x1 = (x0 + 1) % kNoiseSide, y1 = (y0 + 1) % kNoiseSide;
    const double fx = gx - x0, fy = gy - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const auto& n = tables().noise;
    const auto at = [&](int i, int j) { return static_cast<double>(n[static_cast<std::size_t>(j * kNoiseSide + i)]); };
    return mix(mix(at(x0, y0), at(x1, y0), sx), mix(at(x0, y1), at(x1, y1), sx), sy);
}

DuziLiquidMetalField::DuziLiquidMetalField(const DuziLiquidMetalArguments& a) : a_(a)
{
    width_ = a.a0.x > 0 ? a.a0.x : 1;
    height_ = a.a0.y > 0 ? a.a0.y : 1;
    const double radians = a.a10 * std::numbers::pi / 180;
    cos_ = std::cos(radians), sin_ = std::sin(radians);
    exposure_ = std::isfinite(a.a14) ? a.a14 : 1;
    // The fringe offsets are phase offsets of the bands in radians: red leads, blue trails, so the
    // grey bands get thin coloured edges rather than a rainbow.
    const double turns = a.a4 != 0 && std::isfinite(a.a4) ? 2 * std::numbers::pi * a.a4 : 1;
    redLead_ = a.a6 / turns, blueLag_ = a.a7 / turns;
}

Rgba DuziLiquidMetalField::at(Vec2 p, double coverage, double time) const
{
    const double alpha = std::isfinite(coverage) ? std::clamp(coverage, 0.0, 1.0) : 0.0;
    if (alpha <= 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) return {0, 0, 0, 0};
    const DuziLiquidMetalArguments& a = a_;
    const float t = static_cast<float>(time);
    const double ux = p.x / width_ - 0.5, uy = p.y / height_ - 0.5;
    const double n = duziMetalNoise(a.a11 * ux + t * a.a12, a.a11 * uy + t * a.a13);
    const double f = n + a.a5 * (ux * cos_ + uy * sin_);
    const auto channel = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double red = mix(a.a2.red, a.a3.red, band(a.a4, f + redLead_)) * exposure_;
    const double green = mix(a.a2.green, a.a3.green, band(a.a4, f)) * exposure_;
    const double blue = mix(a.a2.blue, a.a3.blue, band(a.a4, f - blueLag_)) * exposure_;
    return {channel(red), channel(green), channel(blue), alpha};
}

Rgba duziLiquidMetal(Vec2 p, double coverage, const DuziLiquidMetalArguments& a)
{
    return DuziLiquidMetalField(a).at(p, coverage, a.a1);
}

} // namespace vorn
