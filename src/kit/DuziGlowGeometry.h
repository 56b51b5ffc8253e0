#pragma once
// The geometry a settings card's content reports for the card glow: each anchored row's bounds by
// anchor id and the bounds of each divider, all in the card's coordinates. Values reported later fold
// into earlier ones: rows are added (a repeated id takes the later bounds), dividers are appended.

#include "kit/VDDensity.h"
#include "toolkit/layer/Box.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziGlowGeometry {
    std::map<std::string, Box, std::less<>> rows;
    std::vector<Box> dividers;

    void fold(const DuziGlowGeometry& later);
    friend bool operator==(const DuziGlowGeometry&, const DuziGlowGeometry&) = default;
};

// The band a found row lights across its card: from the nearest divider above to the nearest below;
// on a side without one, the card's edge when the row lies within p + 1 of it, else p beyond the row
// (p 2, 4 or 6 by density). Also the band a card reports for its tour row.
struct GlowBand {
    double top = 0;
    double bottom = 0;
    double height() const { return bottom > top ? bottom - top : 0; }
    double cornerRadius() const;
    friend bool operator==(const GlowBand&, const GlowBand&) = default;
};

GlowBand glowBand(const Box& row, const std::vector<Box>& dividers, double cardHeight, VDDensity density);

// The band of the glowing id in a card, or none when the card holds no such row.
std::optional<GlowBand> cardGlowBand(const DuziGlowGeometry& geometry, const std::optional<std::string>& pulse,
                                     double cardHeight, VDDensity density);

} // namespace vorn
