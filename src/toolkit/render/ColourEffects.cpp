#include "toolkit/render/ColourEffects.h"

#include "toolkit/render/PixelTint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Rec. 709 luma weights; they add up to one, so a saturation change keeps grey grey.
constexpr double kLuma[3] = {0.2126, 0.7152, 0.0722};

struct Matrix {
    float w[9];      // row by row: red, green, blue out of red, green, blue in
    float offset;    // added to every channel
    float alphaFactor;
};

// One row, written without branches (min, max and a final select) so that the compiler works eight
// pixels a step where the processor has AVX2, four elsewhere.
__attribute__((target_clones("avx2", "default"))) void applyToRow(std::uint32_t* row, int width, const Matrix& e)
{
    const float w0 = e.w[0], w1 = e.w[1], w2 = e.w[2], w3 = e.w[3], w4 = e.w[4], w5 = e.w[5], w6 = e.w[6], w7 = e.w[7],
                w8 = e.w[8], offset = e.offset, alphaFactor = e.alphaFactor;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const int a = static_cast<int>(p >> 24);
        const float r = static_cast<float>(static_cast<int>((p >> 16) & 0xff));
        const float g = static_cast<float>(static_cast<int>((p >> 8) & 0xff));
        const float b = static_cast<float>(static_cast<int>(p & 0xff));
        const float inverse = 1.0f / static_cast<float>(std::max(a, 1));
        const float alpha = static_cast<float>(a) * alphaFactor;
        // Held to 0…1, premultiplied and rounded to the nearest level (all values are positive).
        const float cr = std::min(std::max((w0 * r + w1 * g + w2 * b) * inverse + offset, 0.0f), 1.0f);
        const float cg = std::min(std::max((w3 * r + w4 * g + w5 * b) * inverse + offset, 0.0f), 1.0f);
        const float cb = std::min(std::max((w6 * r + w7 * g + w8 * b) * inverse + offset, 0.0f), 1.0f);
        const int outA = static_cast<int>(alpha + 0.5f);
        const int outR = static_cast<int>(cr * alpha + 0.5f);
        const int outG = static_cast<int>(cg * alpha + 0.5f);
        const int outB = static_cast<int>(cb * alpha + 0.5f);
        const std::uint32_t out = static_cast<std::uint32_t>(outA << 24 | outR << 16 | outG << 8 | outB);
        row[x] = a == 0 ? p : out; // clear pixels stay as they are
    }
}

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
        // the alpha factor too): fixed point, no division, the compositor's own tint arithmetic.
        PixelTint tint;
        tint.multiply = PixelTint::factorsOf(m.red, m.green, m.blue, m.alpha);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            tint.applyRow(row, row, width);
        }
        return;
    }
    // With u the unpremultiplied colour: the multiply gives u·m, the contrast (u·m − ½)·k + ½, the
    // saturation s·c + (1 − s)·luma(c). As the luma weights add up to one, all three together are
    // out = S·diag(m·k)·u + ½(1 − k), S = s·I + (1 − s)·[luma weights in every row]. The colour comes
    // premultiplied, so u = colour / alpha and the division folds into one reciprocal a pixel.
    Matrix effect{{}, static_cast<float>(0.5 * (1 - contrast)), static_cast<float>(m.alpha)};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const double mixed = (row == column ? saturation : 0.0) + (1 - saturation) * kLuma[column];
            const double factor = column == 0 ? m.red : column == 1 ? m.green : m.blue;
            effect.w[row * 3 + column] = static_cast<float>(mixed * factor * contrast);
        }
    for (int y = 0; y < image.height(); ++y)
        applyToRow(reinterpret_cast<std::uint32_t*>(image.scanLine(y)), width, effect);
}

std::optional<PixelTint::Factors> multiplyFactors(const GroupLayer& group)
{
    if (std::clamp(finiteOr(group.contrast, 1), 0.0, 100.0) != 1 || std::clamp(finiteOr(group.saturation, 1), 0.0, 100.0) != 1)
        return std::nullopt;
    const Rgba m = group.multiply.value_or(Rgba{1, 1, 1, 1});
    return PixelTint::factorsOf(m.red, m.green, m.blue, m.alpha);
}

} // namespace vorn
