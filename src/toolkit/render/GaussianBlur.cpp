#include "toolkit/render/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace vorn {

namespace {

// Box widths whose three passes add up to the variance of a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3 * 3) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One row of a column pass: the running sums take the row entering the box, give their means, and
// drop the row leaving it.
void boxRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
            std::uint32_t* __restrict sum, std::size_t bytes, float reciprocal)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t total = sum[i] + in[i];
        target[i] = static_cast<std::uint8_t>(static_cast<std::int32_t>(static_cast<float>(total) * reciprocal + 0.5f));
        sum[i] = total - out[i];
    }
}

// One box pass down the columns of a `count`-row image whose rows are `bytes` long (four components a
// pixel, each its own column here), in place; rows beyond the edges count as clear. Written over plain
// bytes with float means so that the compiler turns each row into vector code: the horizontal passes
// run through here too, on the transposed image. A row leaving the box has been overwritten by then,
// so the last radius + 1 rows are kept as they were in a small ring of rows, not the whole image.
void columnBox(std::uint8_t* pixels, std::size_t bytes, int count, int radius, std::vector<std::uint8_t>& kept,
               std::vector<std::uint32_t>& sums, const std::vector<std::uint8_t>& clearRow)
{
    const std::size_t ringRows = static_cast<std::size_t>(radius) + 1;
    kept.resize(bytes * ringRows);
    sums.assign(bytes, 0);
    std::uint32_t* sum = sums.data();
    const auto original = [&](int y) { return y < count ? pixels + bytes * static_cast<std::size_t>(y) : clearRow.data(); };
    for (int y = 0; y < std::min(radius, count); ++y) {
        const std::uint8_t* in = original(y);
        for (std::size_t i = 0; i < bytes; ++i)
            sum[i] += in[i];
    }
    const float reciprocal = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < count; ++y) {
        std::uint8_t* row = pixels + bytes * static_cast<std::size_t>(y);
        std::memcpy(kept.data() + bytes * (static_cast<std::size_t>(y) % ringRows), row, bytes);
        // Rows below this one are still untouched; the one leaving was kept when it was reached.
        const std::uint8_t* in = original(y + radius);
        const std::uint8_t* out =
            y - radius >= 0 ? kept.data() + bytes * (static_cast<std::size_t>(y - radius) % ringRows) : clearRow.data();
        boxRow(in, out, row, sum, bytes, reciprocal);
    }
}

// `to` (h × w) becomes `from` (w × h) turned about its diagonal, in tiles that stay in the cache.
void transpose(const std::uint32_t* from, std::uint32_t* to, int w, int h)
{
    constexpr int kTile = 16;
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile)
            for (int y = y0; y < std::min(y0 + kTile, h); ++y)
                for (int x = x0; x < std::min(x0 + kTile, w); ++x)
                    to[static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y)] =
                        from[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

// A pixel's four components spread into 16-bit lanes, so that sums of a few weighted pixels work on
// all four at once.
inline std::uint64_t spread(std::uint32_t p)
{
    const std::uint64_t v = p;
    return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
}

// Each lane shifted right by `bits` after adding half its step, packed back into a pixel.
inline std::uint32_t packRounded(std::uint64_t sums, int bits)
{
    const std::uint64_t half = std::uint64_t(1) << (bits - 1);
    sums = ((sums + half * 0x0001'0001'0001'0001ull) >> bits) & 0x00ff'00ff'00ff'00ffull;
    return static_cast<std::uint32_t>((sums & 0xff) | ((sums >> 8) & 0xff00) | ((sums >> 16) & 0xff0000) | ((sums >> 24) & 0xff000000));
}

// A half-size copy, each pixel the mean of a 2 × 2 block (edge blocks count missing pixels as clear).
QImage halve(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    const int hw = half.width();
    for (int y = 0; y < half.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(half.scanLine(y));
        const auto* row0 = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y));
        const auto* row1 = 2 * y + 1 < h ? reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y + 1)) : nullptr;
        for (int x = 0; x < hw; ++x) {
            const int sx = 2 * x;
            std::uint64_t sum = spread(row0[sx]) + (row1 ? spread(row1[sx]) : 0);
            if (sx + 1 < w)
                sum += spread(row0[sx + 1]) + (row1 ? spread(row1[sx + 1]) : 0);
            out[x] = packRounded(sum, 2);
        }
    }
    return half;
}

// Where an output pixel of a doubled line reads the half-size one: its two neighbours there and the
// weight of the second in quarters (0, 1 or 3: the centres fall a quarter or three quarters between).
struct DoubledSample {
    int first = 0;
    int second = 0;
    std::uint64_t weight = 0;
};

std::vector<DoubledSample> doubledSamples(int length, int halfLength)
{
    std::vector<DoubledSample> samples(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double f = std::clamp((i + 0.5) / 2 - 0.5, 0.0, double(halfLength - 1));
        const int first = static_cast<int>(f);
        samples[static_cast<std::size_t>(i)] = {first, std::min(first + 1, halfLength - 1),
                                                static_cast<std::uint64_t>(std::lround((f - first) * 4))};
    }
    return samples;
}

// Scales a half-size image back up onto `image` with bilinear filtering.
void doubleInto(const QImage& half, QImage& image)
{
    const std::vector<DoubledSample> columns = doubledSamples(image.width(), half.width());
    const std::vector<DoubledSample> rows = doubledSamples(image.height(), half.height());
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const DoubledSample& r = rows[static_cast<std::size_t>(y)];
        const auto* top = reinterpret_cast<const std::uint32_t*>(half.constScanLine(r.first));
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(half.constScanLine(r.second));
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const DoubledSample& c = columns[static_cast<std::size_t>(x)];
            // Weights in quarters each way: every lane stays below 255 × 16.
            const std::uint64_t upper = spread(top[c.first]) * (4 - c.weight) + spread(top[c.second]) * c.weight;
            const std::uint64_t lower = spread(bottom[c.first]) * (4 - c.weight) + spread(bottom[c.second]) * c.weight;
            out[x] = packRounded(upper * (4 - r.weight) + lower * r.weight, 4);
        }
    }
}

} // namespace

void gaussianBlur(QImage& image, double sigma)
{
    if (!(sigma > 0.3) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // Beyond the image's size a wider kernel only spreads the same colour thinner.
    sigma = std::min(sigma, 2.0 * std::max(w, h));
    // A wide blur leaves no detail that half the resolution could not hold: blur a half-size copy
    // (a quarter of the pixels and half the radius) and scale it back up.
    if (sigma > 6 && w >= 8 && h >= 8) {
        QImage half = halve(image);
        gaussianBlur(half, sigma / 2);
        doubleInto(half, image);
        return;
    }
    // The three vertical passes, then the three horizontal ones as vertical passes of the image turned
    // on its side (box blurs commute), then turned back.
    // The image's rows are worked in place when they lie end to end (a 32-bit image's always do);
    // otherwise through a packed copy.
    const bool packed = image.bytesPerLine() == qsizetype(w) * 4;
    std::vector<std::uint32_t> copy;
    if (!packed) {
        copy.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&copy[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], image.constScanLine(y),
                        static_cast<std::size_t>(w) * 4);
    }
    const std::span<std::uint32_t> pixels =
        packed ? std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
               : std::span<std::uint32_t>(copy);
    std::vector<std::uint32_t> turned(pixels.size());
    std::vector<std::uint8_t> kept;
    std::vector<std::uint32_t> sums;
    const std::vector<std::uint8_t> clearRow(static_cast<std::size_t>(std::max(w, h)) * 4, 0);
    const std::array<int, 3> radii = boxRadii(sigma);
    for (int radius : radii)
        if (radius > 0)
            columnBox(reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::size_t>(w) * 4, h, radius, kept, sums, clearRow);
    transpose(pixels.data(), turned.data(), w, h);
    for (int radius : radii)
        if (radius > 0)
            columnBox(reinterpret_cast<std::uint8_t*>(turned.data()), static_cast<std::size_t>(h) * 4, w, radius, kept, sums, clearRow);
    transpose(turned.data(), pixels.data(), h, w);
    if (!packed)
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], static_cast<std::size_t>(w) * 4);
}

} // namespace vorn
