#include "toolkit/render/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// The mean of a box's sum: a multiply by the box's reciprocal (fixed point, 32 fraction bits) in place
// of a division per component, rounding to nearest.
struct BoxMean {
    explicit BoxMean(int width) : reciprocal((std::uint64_t(1) << 32) / static_cast<std::uint64_t>(width) + 1) {}
    std::uint32_t operator()(std::uint32_t sum) const
    {
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(sum) * reciprocal + (std::uint64_t(1) << 31)) >> 32);
    }
    std::uint64_t reciprocal;
};

// A pixel's four components spread into 16-bit lanes, so one 64-bit add keeps all four running sums (a
// box up to 257 pixels wide cannot carry from one lane into the next).
constexpr int kWidestPackedBox = 257;

inline std::uint64_t spread(std::uint32_t p)
{
    const std::uint64_t v = p;
    return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
}

inline std::uint32_t packedMean(std::uint64_t sums, const BoxMean& mean)
{
    // A mean never exceeds 255 (a sum is at most 255 times the box's width). Unrolled: shifts by
    // constants, not by a loop's counter.
    return mean(static_cast<std::uint32_t>(sums & 0xffff)) | (mean(static_cast<std::uint32_t>((sums >> 16) & 0xffff)) << 8) |
           (mean(static_cast<std::uint32_t>((sums >> 32) & 0xffff)) << 16) |
           (mean(static_cast<std::uint32_t>((sums >> 48) & 0xffff)) << 24);
}

// boxLine over packed sums.
void packedBoxLine(const std::uint32_t* source, std::uint32_t* target, int count, int radius, const BoxMean& mean)
{
    std::uint64_t sums = 0;
    for (int i = 0; i < std::min(radius, count); ++i)
        sums += spread(source[i]);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            sums += spread(source[i + radius]);
        target[i] = packedMean(sums, mean);
        if (i - radius >= 0)
            sums -= spread(source[i - radius]);
    }
}

// One box pass over `count` pixels spaced `stride` apart in `source`, into consecutive `target` pixels.
void boxLine(const std::uint32_t* source, std::uint32_t* target, int count, int stride, int radius)
{
    const int width = 2 * radius + 1;
    const BoxMean mean(width);
    if (stride == 1 && width <= kWidestPackedBox)
        return packedBoxLine(source, target, count, radius, mean);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count)
            return;
        const std::uint32_t p = source[index * stride];
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t v = (p >> (8 * c)) & 0xff;
            sum[c] = sign > 0 ? sum[c] + v : sum[c] - v;
        }
    };
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= std::min<std::uint32_t>(mean(sum[c]), 255) << (8 * c);
        target[i] = out;
        add(i - radius, -1);
    }
}

// The vertical pass row by row with one running sum per column, which reads memory in order.
void verticalBox(std::uint32_t* pixels, int w, int h, int stride, int radius)
{
    const int width = 2 * radius + 1;
    const BoxMean mean(width);
    std::vector<std::uint32_t> source(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy(pixels + static_cast<std::ptrdiff_t>(y) * stride, pixels + static_cast<std::ptrdiff_t>(y) * stride + w,
                  source.begin() + static_cast<std::ptrdiff_t>(y) * w);
    if (width <= kWidestPackedBox) {
        std::vector<std::uint64_t> packed(static_cast<std::size_t>(w), 0);
        auto addRow = [&](int y, bool add) {
            if (y < 0 || y >= h)
                return;
            const std::uint32_t* row = source.data() + static_cast<std::ptrdiff_t>(y) * w;
            if (add)
                for (int x = 0; x < w; ++x) packed[x] += spread(row[x]);
            else
                for (int x = 0; x < w; ++x) packed[x] -= spread(row[x]);
        };
        for (int y = -radius; y < radius; ++y)
            addRow(y, true);
        for (int y = 0; y < h; ++y) {
            addRow(y + radius, true);
            std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < w; ++x)
                out[x] = packedMean(packed[x], mean);
            addRow(y - radius, false);
        }
        return;
    }
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4, 0);
    auto addRow = [&](int y, bool add) {
        if (y < 0 || y >= h)
            return;
        const std::uint32_t* row = source.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t v = (p >> (8 * c)) & 0xff;
                sum[c] = add ? sum[c] + v : sum[c] - v;
            }
        }
    };
    for (int y = -radius; y < radius; ++y)
        addRow(y, true);
    for (int y = 0; y < h; ++y) {
        addRow(y + radius, true);
        std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c)
                value |= std::min<std::uint32_t>(mean(sum[c]), 255) << (8 * c);
            out[x] = value;
        }
        addRow(y - radius, false);
    }
}

// A half-size copy, each pixel the mean of a 2 × 2 block (edge blocks count missing pixels as clear).
QImage halve(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(half.scanLine(y));
        const auto* row0 = reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y));
        const auto* row1 = 2 * y + 1 < h ? reinterpret_cast<const std::uint32_t*>(image.constScanLine(2 * y + 1)) : nullptr;
        for (int x = 0; x < half.width(); ++x) {
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c) {
                std::uint32_t sum = 0;
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx;
                    if (sx >= w)
                        continue;
                    sum += (row0[sx] >> (8 * c)) & 0xff;
                    if (row1)
                        sum += (row1[sx] >> (8 * c)) & 0xff;
                }
                value |= ((sum + 2) / 4) << (8 * c);
            }
            out[x] = value;
        }
    }
    return half;
}

// Scales a half-size image back up onto `image` with bilinear filtering.
void doubleInto(const QImage& half, QImage& image)
{
    const int hw = half.width();
    const int hh = half.height();
    for (int y = 0; y < image.height(); ++y) {
        const double fy = std::clamp((y + 0.5) / 2 - 0.5, 0.0, double(hh - 1));
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, hh - 1);
        const std::uint32_t wy = static_cast<std::uint32_t>((fy - y0) * 256);
        const auto* top = reinterpret_cast<const std::uint32_t*>(half.constScanLine(y0));
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(half.constScanLine(y1));
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double fx = std::clamp((x + 0.5) / 2 - 0.5, 0.0, double(hw - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, hw - 1);
            const std::uint32_t wx = static_cast<std::uint32_t>((fx - x0) * 256);
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c) {
                const int shift = 8 * c;
                const std::uint32_t a = (top[x0] >> shift) & 0xff, b = (top[x1] >> shift) & 0xff;
                const std::uint32_t d = (bottom[x0] >> shift) & 0xff, e = (bottom[x1] >> shift) & 0xff;
                const std::uint32_t upper = a * (256 - wx) + b * wx;
                const std::uint32_t lower = d * (256 - wx) + e * wx;
                value |= ((upper * (256 - wy) + lower * wy + 32768) >> 16) << shift;
            }
            out[x] = value;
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
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    std::vector<std::uint32_t> line(static_cast<std::size_t>(w));
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            boxLine(row, line.data(), w, 1, radius);
            std::copy(line.begin(), line.begin() + w, row);
        }
        verticalBox(pixels, w, h, stride, radius);
    }
}

} // namespace vorn
