#pragma once
// Tracing an app's icon into a flat mark: the symbol the icon shows, separated from the plate it is
// printed on, centred and scaled into the square, with coverage, shading and colour planes and a
// grade. A pure computation on flat arrays; every plane keeps the caller's row order.

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

enum class DuziTraceQuality : std::uint8_t { poor = 0, fair = 1, good = 2 };

struct DuziTracedMark {
    int size = 0;
    std::vector<float> alpha;      // size², 0…1: how much of each pixel the mark covers
    std::vector<float> tone;       // size², 0…1: coverage times ink tone, inner details cut out
    std::vector<std::uint8_t> rgb; // 3·size², not premultiplied
    DuziTraceQuality quality = DuziTraceQuality::poor;
    float coverage = 0;
};

namespace icon_trace {

// Tuning of the inner details, in L* units; part of the mark cache's key.
inline constexpr float detailContrastLow = 18.0f;
inline constexpr float detailContrastHigh = 30.0f;

// `pixels`: size² RGBA pixels, premultiplied. None when the size is below 32, the byte count is not
// 4·size², or no clean mark exists.
std::optional<DuziTracedMark> traceIconMark(const std::vector<std::uint8_t>& pixels, int size);

struct Lab {
    float l = 0, a = 0, b = 0;
};
Lab labFromRGB(float r, float g, float b);
float otsuThreshold(const std::vector<int>& histogram);
std::optional<std::vector<double>> solveLinearSystem(std::vector<std::vector<double>> matrix, std::vector<double> values);
std::vector<float> gaussianBlur(const std::vector<float>& plane, int size, float sigma);
int countComponents(const std::vector<float>& mask, int size);
void filterComponents(std::vector<float>& mask, int size, bool keepOn, int minArea, const std::vector<float>* distance,
                      int minKeepArea, float relative, float contrast);

} // namespace icon_trace

} // namespace vorn
