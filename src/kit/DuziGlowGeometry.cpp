/*
 * Collects the row and divider bounds of a card and works out the vertical band that lights up for
 * one row. cardGlowBand finds the row by its id and hands it, with the dividers, to glowBand,
 * which picks the top and bottom edges separately.
 */
#include "kit/DuziGlowGeometry.h"

#include <algorithm>

namespace vorn {

void DuziGlowGeometry::fold(const DuziGlowGeometry& later)
{
    for (const auto& [id, bounds] : later.rows) rows[id] = bounds;
    dividers.insert(dividers.end(), later.dividers.begin(), later.dividers.end());
}

double GlowBand::cornerRadius() const
{
    // Half the height makes a low band fully rounded: 30 high gives 15, while 60 high stops at 24.
    const double h = bottom - top;
    return h < 0 ? 0 : std::min(h / 2, 24.0);
}

GlowBand glowBand(const Box& row, const std::vector<Box>& dividers, double cardHeight, VDDensity density)
{
    const double p = densityPick(density, 2, 4, 6);
    const double rowTop = row.y, rowBottom = row.y + row.height;
    std::optional<double> above, below;
    for (const Box& divider : dividers) {
        const double mid = divider.y + divider.height / 2;
        // The tolerance of 1 still accepts a divider whose middle lies slightly inside the row. Of
        // the dividers above, the lowest wins; of those below, the highest.
        if (mid <= rowTop + 1 && (!above || mid > *above)) above = mid;
        if (mid >= rowBottom - 1 && (!below || mid < *below)) below = mid;
    }
    // Without a divider above and with p at 2, a row starting at 3 lights from the card's edge at
    // 0, and one starting at 10 lights from 8.
    const double top = above ? *above : rowTop <= p + 1 ? 0 : rowTop - p;
    const double bottom = below ? *below : rowBottom >= cardHeight - p - 1 ? cardHeight : rowBottom + p;
    return {top, bottom};
}

std::optional<GlowBand> cardGlowBand(const DuziGlowGeometry& geometry, const std::optional<std::string>& pulse,
                                     double cardHeight, VDDensity density)
{
    if (!pulse) return std::nullopt;
    const auto row = geometry.rows.find(*pulse);
    if (row == geometry.rows.end()) return std::nullopt;
    return glowBand(row->second, geometry.dividers, cardHeight, density);
}

} // namespace vorn
