/*
 * Finds the font file behind a face name. The name is first reduced to its base by cutting out a
 * size suffix, then looked up by exact match in a fixed table. Names that differ only in their
 * suffix therefore end at the same file and weight.
 */
#include "toolkit/fonts/AppFontResources.h"

#include <array>
#include <cctype>

namespace vorn {

namespace {

struct CarriedFace {
    std::string_view face;
    std::string_view file;
    int weight;
};

// Each face must be spelled just as the naming rule spells it, without a suffix, or the lookup
// misses it.
constexpr std::array kCarried = {
    CarriedFace{"Inter-Regular", "Inter-Regular.otf", 400},
    CarriedFace{"Inter-Medium", "Inter-Medium.otf", 500},
    CarriedFace{"Inter-SemiBold", "Inter-SemiBold.otf", 600},
    CarriedFace{"Inter-Bold", "Inter-Bold.otf", 700},
    CarriedFace{"Inter-ExtraBold", "Inter-ExtraBold.otf", 800},
    CarriedFace{"InterDisplay-Regular", "InterDisplay-Regular.otf", 400},
    CarriedFace{"InterDisplay-Medium", "InterDisplay-Medium.otf", 500},
    CarriedFace{"InterDisplay-SemiBold", "InterDisplay-SemiBold.otf", 600},
    CarriedFace{"InterDisplay-Bold", "InterDisplay-Bold.otf", 700},
    CarriedFace{"InterDisplay-ExtraBold", "InterDisplay-ExtraBold.otf", 800},
    CarriedFace{"Yrsa-Regular", "Yrsa-Regular.ttf", 400},
    CarriedFace{"Yrsa-Medium", "Yrsa-Medium.ttf", 500},
};

} // namespace

std::string baseFaceName(std::string_view faceName)
{
    // "<family>-m<digits>-<weight>": drop the middle part.
    const auto first = faceName.find("-m");
    // The search is case-sensitive, so the "-M" of "Inter-Medium" is not taken for a suffix.
    if (first == std::string_view::npos) return std::string(faceName);
    std::size_t end = first + 2;
    while (end < faceName.size() && std::isdigit(static_cast<unsigned char>(faceName[end]))) ++end;
    // At least one digit and a following dash are required; any other name comes back whole. In
    // "Inter-m3-Regular" first is 5 and end is 8, which leaves "Inter" and "-Regular".
    if (end == first + 2 || end >= faceName.size() || faceName[end] != '-') return std::string(faceName);
    return std::string(faceName.substr(0, first)) + std::string(faceName.substr(end));
}

std::optional<AppFontFile> appFontFile(std::string_view faceName)
{
    const std::string base = baseFaceName(faceName);
    for (const CarriedFace& carried : kCarried)
        if (carried.face == base) return AppFontFile{":/vorn/fonts/" + std::string(carried.file), carried.weight};
    return std::nullopt;
}

} // namespace vorn
