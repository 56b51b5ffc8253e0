#include "duzi/designs/pieces/DuziLiquidMetal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>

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
    std::array<float, kCosineSteps + 1> sine{};

    Tables()
    {
        std::uint32_t state = 0x9E3779B9u; // a fixed seed: the metal looks the same on every start
        for (float& v : noise) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        }
        for (int i = 0; i <= kCosineSteps; ++i) {
            cosine[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(2 * std::numbers::pi * i / kCosineSteps));
            sine[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kCosineSteps));
        }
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

// duziMetalNoise for finite input without its divisions: the lattice index wraps by a mask.
double latticeNoise(const float* n, double x, double y)
{
    const double gx = x * kCellsPerUnit, gy = y * kCellsPerUnit;
    const double fx0 = std::floor(gx), fy0 = std::floor(gy);
    const double fx = gx - fx0, fy = gy - fy0;
    // The floors are far inside an int for any field an edge draws; the mask takes them round the table.
    const int x0 = static_cast<int>(static_cast<long long>(fx0) & (kNoiseSide - 1));
    const int y0 = static_cast<int>(static_cast<long long>(fy0) & (kNoiseSide - 1));
    const int x1 = (x0 + 1) & (kNoiseSide - 1), y1 = (y0 + 1) & (kNoiseSide - 1);
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float* row0 = n + y0 * kNoiseSide;
    const float* row1 = n + y1 * kNoiseSide;
    return mix(mix(row0[x0], row0[x1], sx), mix(row1[x0], row1[x1], sx), sy);
}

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
    inverseWidth_ = 1 / width_, inverseHeight_ = 1 / height_;
    const Tables& table = tables();
    noise_ = table.noise.data(), cosine_ = table.cosine.data(), sine_ = table.sine.data();
    const double radians = a.a10 * std::numbers::pi / 180;
    cos_ = std::cos(radians), sin_ = std::sin(radians);
    exposure_ = std::isfinite(a.a14) ? a.a14 : 1;
    // The fringe offsets are phase offsets of the bands in radians: red leads, blue trails, so the
    // grey bands get thin coloured edges rather than a rainbow.
    const double turns = a.a4 != 0 && std::isfinite(a.a4) ? 2 * std::numbers::pi * a.a4 : 1;
    redLead_ = a.a6 / turns, blueLag_ = a.a7 / turns;
    // The fringes turned into fixed rotations of the green band's phase: the three bands then come from
    // one cosine and one sine of it rather than three cosines.
    const double frequency = std::isfinite(a.a4) ? a.a4 : 0;
    const double redTurns = frequency * redLead_, blueTurns = frequency * blueLag_;
    redCos_ = std::cos(2 * std::numbers::pi * redTurns), redSin_ = std::sin(2 * std::numbers::pi * redTurns);
    blueCos_ = std::cos(2 * std::numbers::pi * blueTurns), blueSin_ = std::sin(2 * std::numbers::pi * blueTurns);
    for (const auto& [from, to, end] : {std::tuple{a.a2.red, a.a3.red, &redSpan_}, std::tuple{a.a2.green, a.a3.green, &greenSpan_},
                                         std::tuple{a.a2.blue, a.a3.blue, &blueSpan_}})
        *end = {from, to};
    // mix(from, to, 0.5 + 0.5·cos)·exposure = (from + to)/2·exposure + (to − from)/2·exposure·cos, and the
    // fringed bands' cosines are cos·turnCos ∓ sin·turnSin.
    const auto line = [&](const std::pair<double, double>& span, double turnCos, double turnSin) {
        const double half = 0.5 * (span.second - span.first) * exposure_;
        return ChannelLine{(span.first + 0.5 * (span.second - span.first)) * exposure_, half * turnCos, half * turnSin};
    };
    redLine_ = line(redSpan_, redCos_, -redSin_);
    greenLine_ = line(greenSpan_, 1, 0);
    blueLine_ = line(blueSpan_, blueCos_, blueSin_);
    linesHold_ = true;
    for (const ChannelLine& l : {redLine_, greenLine_, blueLine_})
        linesHold_ = linesHold_ && std::isfinite(l.level) && std::isfinite(l.cosineWeight) && std::isfinite(l.sineWeight);
}

inline Rgba DuziLiquidMetalField::colourAtStep(double at, double alpha) const
{
    const int i = std::clamp(static_cast<int>(at), 0, kCosineSteps - 1);
    const double w = at - i;
    const double c = cosine_[i] + (cosine_[i + 1] - cosine_[i]) * w;
    const double s = sine_[i] + (sine_[i + 1] - sine_[i]) * w;
    if (linesHold_) {
        // Finite lines of finite table values: a plain clamp to 0 … 1.
        const auto level = [c, s](const ChannelLine& l) { return std::clamp(l.level + l.cosineWeight * c + l.sineWeight * s, 0.0, 1.0); };
        return {level(redLine_), level(greenLine_), level(blueLine_), alpha};
    }
    return {channel(redSpan_, c * redCos_ - s * redSin_), channel(greenSpan_, c), channel(blueSpan_, c * blueCos_ + s * blueSin_),
            alpha};
}

Rgba DuziLiquidMetalField::at(Vec2 p, double coverage, double time) const
{
    if (!(coverage > 0 && coverage <= std::numeric_limits<double>::max()) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return {0, 0, 0, 0};
    const double alpha = coverage < 1 ? coverage : 1.0;
    const DuziLiquidMetalArguments& a = a_;
    const float t = static_cast<float>(time);
    const double ux = p.x * inverseWidth_ - 0.5, uy = p.y * inverseHeight_ - 0.5;
    // The drift is a product of floats, as in the function as written.
    const double gx = (a.a11 * ux + t * a.a12) * kCellsPerUnit, gy = (a.a11 * uy + t * a.a13) * kCellsPerUnit;
    double n = 0;
    if (std::abs(gx) < 1e9 && std::abs(gy) < 1e9) {
        // The lattice cell by truncation, one lower for negative fractions: cheaper than two floors, and
        // exact this far inside an int. The mask takes the index round the table.
        const int tx = static_cast<int>(gx), ty = static_cast<int>(gy);
        const int cx = tx - (gx < tx ? 1 : 0), cy = ty - (gy < ty ? 1 : 0);
        const double fx = gx - cx, fy = gy - cy;
        const int x0 = cx & (kNoiseSide - 1), y0 = cy & (kNoiseSide - 1);
        const int x1 = (x0 + 1) & (kNoiseSide - 1), y1 = (y0 + 1) & (kNoiseSide - 1);
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const float* row0 = noise_ + y0 * kNoiseSide;
        const float* row1 = noise_ + y1 * kNoiseSide;
        const double top = row0[x0] + (row0[x1] - row0[x0]) * sx;
        const double bottom = row1[x0] + (row1[x1] - row1[x0]) * sx;
        n = top + (bottom - top) * sy;
    } else {
        const double nx = a.a11 * ux + t * a.a12, ny = a.a11 * uy + t * a.a13;
        const bool near = std::abs(nx) < 1e12 && std::abs(ny) < 1e12;
        n = near ? latticeNoise(noise_, nx, ny) : duziMetalNoise(nx, ny);
    }
    const double f = n + a.a5 * (ux * cos_ + uy * sin_);
    // The green band's phase, in table steps; red and blue are the same phase turned by their fringes.
    return colourAtPhase(a.a4 * f, alpha);
}

inline Rgba DuziLiquidMetalField::colourAtPhase(double phase, double alpha) const
{
    if (!(std::abs(phase) < 1e9)) {
        if (!std::isfinite(phase)) return {0, 0, 0, alpha};
        return atFarPhase(phase, alpha);
    }
    const long long whole = static_cast<long long>(phase);
    return colourAtStep((phase - static_cast<double>(whole - (phase < static_cast<double>(whole) ? 1 : 0))) * kCosineSteps, alpha);
}

Rgba DuziLiquidMetalField::at(Vec2 p, double coverage, double time, DuziLiquidMetalRow& row) const
{
    if (!(coverage > 0 && coverage <= std::numeric_limits<double>::max()) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return {0, 0, 0, 0};
    const DuziLiquidMetalArguments& a = a_;
    // Every term below is the one at() works out, in the same order, so the colours are the same bits.
    if (!row.known || row.y != p.y || row.time != time) {
        const float t = static_cast<float>(time);
        row = DuziLiquidMetalRow{};
        row.known = true, row.y = p.y, row.time = time;
        row.uy = p.y * inverseHeight_ - 0.5;
        row.uySine = row.uy * sin_;
        row.driftX = t * a.a12;
        const double gy = (a.a11 * row.uy + t * a.a13) * kCellsPerUnit;
        row.near = std::abs(gy) < 1e9;
        if (row.near) {
            const int ty = static_cast<int>(gy);
            const int cy = ty - (gy < ty ? 1 : 0);
            const double fy = gy - cy;
            const int y0 = cy & (kNoiseSide - 1);
            const int y1 = (y0 + 1) & (kNoiseSide - 1);
            row.sy = fy * fy * (3 - 2 * fy);
            row.row0 = noise_ + y0 * kNoiseSide;
            row.row1 = noise_ + y1 * kNoiseSide;
        }
    }
    const double ux = p.x * inverseWidth_ - 0.5;
    const double gx = (a.a11 * ux + row.driftX) * kCellsPerUnit;
    if (!row.near || !(std::abs(gx) < 1e9)) return at(p, coverage, time);
    const double alpha = coverage < 1 ? coverage : 1.0;
    const int tx = static_cast<int>(gx);
    const int cx = tx - (gx < tx ? 1 : 0);
    if (!row.cellKnown || row.cellX != cx) {
        const int x0 = cx & (kNoiseSide - 1);
        const int x1 = (x0 + 1) & (kNoiseSide - 1);
        row.cellKnown = true, row.cellX = cx;
        row.top0 = row.row0[x0], row.top1 = row.row0[x1], row.bottom0 = row.row1[x0], row.bottom1 = row.row1[x1];
    }
    const double fx = gx - cx;
    const double sx = fx * fx * (3 - 2 * fx);
    const double top = row.top0 + (row.top1 - row.top0) * sx;
    const double bottom = row.bottom0 + (row.bottom1 - row.bottom0) * sx;
    const double n = top + (bottom - top) * row.sy;
    const double f = n + a.a5 * (ux * cos_ + row.uySine);
    return colourAtPhase(a.a4 * f, alpha);
}

// Flattened: at() is inlined into the loop, so a pixel costs no call.
[[gnu::flatten]] void DuziLiquidMetalField::atRow(Vec2 first, double step, const std::uint8_t* coverage, int count, double time, Rgba* out) const
{
    DuziLiquidMetalRow row;
    for (int i = 0; i < count; ++i)
        out[i] = at(Vec2{first.x + i * step, first.y}, coverage[i] / 255.0, time, row);
}

Rgba DuziLiquidMetalField::atFarPhase(double phase, double alpha) const
{
    const double at = (phase - std::floor(phase)) * kCosineSteps;
    if (!std::isfinite(at)) return {0, 0, 0, alpha};
    return colourAtStep(at, alpha);
}

double DuziLiquidMetalField::channel(const std::pair<double, double>& span, double cosine) const
{
    const double v = mix(span.first, span.second, 0.5 + 0.5 * cosine) * exposure_;
    // The comparisons also send a value that is not a number to 0.
    return v > 0 ? (v < 1 ? v : (v <= std::numeric_limits<double>::max() ? 1.0 : 0.0)) : 0.0;
}

Rgba duziLiquidMetal(Vec2 p, double coverage, const DuziLiquidMetalArguments& a)
{
    // The function as written, three cosines a pixel: the field above must draw the same colours.
    const double alpha = std::isfinite(coverage) ? std::clamp(coverage, 0.0, 1.0) : 0.0;
    if (alpha <= 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) return {0, 0, 0, 0};
    const double width = a.a0.x > 0 ? a.a0.x : 1, height = a.a0.y > 0 ? a.a0.y : 1;
    const double radians = a.a10 * std::numbers::pi / 180;
    const double exposure = std::isfinite(a.a14) ? a.a14 : 1;
    const double turns = a.a4 != 0 && std::isfinite(a.a4) ? 2 * std::numbers::pi * a.a4 : 1;
    const double redLead = a.a6 / turns, blueLag = a.a7 / turns;
    const double ux = p.x / width - 0.5, uy = p.y / height - 0.5;
    const double n = duziMetalNoise(a.a11 * ux + a.a1 * a.a12, a.a11 * uy + a.a1 * a.a13);
    const double f = n + a.a5 * (ux * std::cos(radians) + uy * std::sin(radians));
    const auto channel = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double red = mix(a.a2.red, a.a3.red, band(a.a4, f + redLead)) * exposure;
    const double green = mix(a.a2.green, a.a3.green, band(a.a4, f)) * exposure;
    const double blue = mix(a.a2.blue, a.a3.blue, band(a.a4, f - blueLag)) * exposure;
    return {channel(red), channel(green), channel(blue), alpha};
}

} // namespace vorn
