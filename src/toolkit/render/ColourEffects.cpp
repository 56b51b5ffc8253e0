#include "toolkit/render/ColourEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Rec. 709 luma weights; they add up to one, so a saturation change keeps grey grey.
constexpr double kLuma[3] = {0.2126, 0.7152, 0.0722};

} // namespace

void applyColourEffects(QImage& image, const GroupLayer& group)
{
    Rgba m = group.multiply.value_or(Rgba{1, 1, 1, 1});
    for (double* c : {&m.red, &m.green, &m.blue, &m.alpha})
        *c = std::clamp(finiteOr(*c, 1), 0.0, 1.0);
    const double contrast = std::clamp(finiteOr(group.contrast, 1), 0.0, 100.0);
    const double saturation = std::clamp(finiteOr(group.saturation, 1), 0.0, 100.0);
    const int width = image.width();
    if (contrast == 1 && saturation == 1) {
        // A multiply alone scales each premultiplied component by its factor (and the colour ones by
        // the alpha factor too): fixed point, no division, 16 fraction bits.
        const auto factor = [](double f) { return static_cast<std::uint32_t>(std::lround(f * 65536)); };
        const std::uint32_t fr = factor(m.red * m.alpha), fg = factor(m.green * m.alpha), fb = factor(m.blue * m.alpha),
                            fa = factor(m.alpha);
        const auto scaled = [](std::uint32_t c, std::uint32_t f) { return (c * f + 32768) >> 16; };
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                row[x] = scaled(p >> 24, fa) << 24 | scaled((p >> 16) & 0xff, fr) << 16 | scaled((p >> 8) & 0xff, fg) << 8 |
                         scaled(p & 0xff, fb);
            }
        }
        return;
    }
    // With u the unpremultiplied colour: the multiply gives u·m, the contrast (u·m − ½)·k + ½, the
    // saturation s·c + (1 − s)·luma(c). As the luma weights add up to one, all three together are
    // out = S·diag(m·k)·u + ½(1 − k), S = s·I + (1 − s)·[luma weights in every row]. The colour comes
    // premultiplied, so u = colour / alpha and the division folds into one reciprocal a pixel.
    float matrix[3][3];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const double mixed = (row == column ? saturation : 0.0) + (1 - saturation) * kLuma[column];
            const double factor = column == 0 ? m.red : column == 1 ? m.green : m.blue;
            matrix[row][column] = static_cast<float>(mixed * factor * contrast);
        }
    const auto offset = static_cast<float>(0.5 * (1 - contrast));
    const auto alphaFactor = static_cast<float>(m.alpha);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const auto a = static_cast<int>(p >> 24);
            const float r = static_cast<float>((p >> 16) & 0xff), g = static_cast<float>((p >> 8) & 0xff),
                        b = static_cast<float>(p & 0xff);
            // No branch but the last select, so the compiler can do several pixels a step.
            const float inverse = 1.0f / static_cast<float>(std::max(a, 1));
            const float alpha = static_cast<float>(a) * alphaFactor;
            // Held to 0…1, premultiplied and rounded to the nearest level (all values are positive).
            const auto channel = [&](const float* weights) {
                const float c = (weights[0] * r + weights[1] * g + weights[2] * b) * inverse + offset;
                return static_cast<std::uint32_t>(static_cast<int>(std::clamp(c, 0.0f, 1.0f) * alpha + 0.5f));
            };
            const std::uint32_t out = static_cast<std::uint32_t>(static_cast<int>(alpha + 0.5f)) << 24 |
                                      channel(matrix[0]) << 16 | channel(matrix[1]) << 8 | channel(matrix[2]);
            row[x] = a == 0 ? p : out; // clear pixels stay as they are
        }
    }
}

} // namespace vorn
