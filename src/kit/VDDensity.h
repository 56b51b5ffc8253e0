#pragma once
// How tightly rows, cards, the card glow and sliders lay out a page. Surfaces, button styles and the
// switch do not read it.

namespace vorn {

enum class VDDensity { compact, normal, wide };

inline double densityPick(VDDensity density, double compact, double normal, double wide)
{
    return density == VDDensity::compact ? compact : density == VDDensity::normal ? normal : wide;
}

} // namespace vorn
