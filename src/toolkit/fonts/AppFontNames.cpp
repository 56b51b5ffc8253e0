/*
 * Turns a design, a size and a weight into a face name by computation alone; no font is loaded or
 * registered here. A request enters at faceNameFor, which picks the family rule. The sans rule
 * then adds a size suffix, found by rounding the size to a half-point index into a table built at
 * compile time. The functions share no state that changes, so they may be called in any order and
 * from any thread.
 */
#include "toolkit/fonts/AppFontNames.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

constexpr int kSizeEntries = 105; // 8 to 60 points in half-point steps

// The size-tuned cut of each half-point size from 8 points; 0 means none.
constexpr std::array<std::uint8_t, kSizeEntries> kSizeSuffixes = [] {
    std::array<std::uint8_t, kSizeEntries> table{};
    // Half points are exact in binary, so the cast loses nothing: 9.5 gives (9.5 - 8) * 2 = 3.
    const auto set = [&table](double size, std::uint8_t cut) { table[static_cast<int>((size - 8) * 2)] = cut; };
    set(9.5, 2), set(10, 3), set(10.5, 1), set(11, 1), set(11.5, 1);
    set(14.5, 1), set(15, 3), set(15.5, 1), set(16, 1), set(16.5, 1);
    set(19, 1), set(19.5, 1), set(20, 1), set(20.5, 1), set(21, 1);
    set(26, 2), set(29.5, 1), set(35.5, 2), set(54.5, 4), set(59, 2), set(59.5, 1);
    return table;
}();

bool isLight(FontWeight weight)
{
    return weight == FontWeight::ultraLight || weight == FontWeight::thin || weight == FontWeight::light
           || weight == FontWeight::regular;
}

} // namespace

std::optional<int> fontSizeIndex(double size)
{
    const double scaled = (size - 8) * 2;
    // NaN would pass both range comparisons below, and casting it to int is undefined.
    if (!std::isfinite(scaled)) return std::nullopt;
    // Nearby sizes share an entry: 14.3 gives 12.6, then 13, the entry of 14.5. Just below 8 the
    // rounding decides: 7.8 still lands on 0, while 7.75 goes to -1 and has none.
    const double index = std::round(scaled); // halves away from zero
    if (index < 0 || index > kSizeEntries - 1) return std::nullopt;
    return static_cast<int>(index);
}

std::optional<int> fontSizeSuffix(double size)
{
    const auto index = fontSizeIndex(size);
    if (!index || kSizeSuffixes[*index] == 0) return std::nullopt;
    return kSizeSuffixes[*index];
}

std::string fontWeightName(FontWeight weight)
{
    if (isLight(weight)) return "Regular";
    switch (weight) {
    case FontWeight::medium: return "Medium";
    case FontWeight::semibold: return "SemiBold";
    case FontWeight::bold: return "Bold";
    default: return "ExtraBold";
    }
}

std::string sansFaceName(FontWeight weight, double size)
{
    // The family depends on the unrounded size, the suffix on the rounded one. Size 10 in regular
    // gives "Inter-m3-Regular", size 15 in bold "InterDisplay-m3-Bold".
    std::string name = size < 13 ? "Inter" : "InterDisplay";
    if (const auto suffix = fontSizeSuffix(size)) name += "-m" + std::to_string(*suffix);
    return name + "-" + fontWeightName(weight);
}

std::string serifFaceName(FontWeight weight)
{
    return isLight(weight) ? "Yrsa-Regular" : "Yrsa-Medium";
}

std::optional<std::string> faceNameFor(FontDesign design, double size, FontWeight weight)
{
    switch (design) {
    case FontDesign::monospaced: return std::nullopt;
    case FontDesign::serif: return serifFaceName(weight);
    default: return sansFaceName(weight, size);
    }
}

} // namespace vorn
