#pragma once
// The limits of the ring structure. Each is enforced by the operation that would break it; a stored or
// imported configuration is checked against them as a whole (DuziConfigurationCheck) before it is used.

#include "model/DuziThemeKind.h"

#include <cstddef>

namespace vorn {

struct DuziLimits {
    static constexpr std::size_t minimumSlots = 2;   // fewest slots a layer keeps
    static constexpr std::size_t maximumSlots = 12;  // most slots in one layer
    static constexpr std::size_t maximumLayers = 3;  // most layers in one ring
    static constexpr std::size_t maximumGroups = 8;  // most rings of their own (fan rings not counted)
    static constexpr std::size_t maximumEntries = 1024; // most rings in a configuration, fan rings included

    // Solaris draws its planets on one orbit, so its rings have a single layer.
    static constexpr std::size_t maximumLayersFor(DuziThemeKind design)
    {
        return design == DuziThemeKind::solaris ? 1 : maximumLayers;
    }
};

} // namespace vorn
