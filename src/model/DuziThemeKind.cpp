#include "model/DuziThemeKind.h"

namespace vorn {

const DuziThemeTraits& duziThemeTraits(DuziThemeKind design)
{
    using enum DuziSlotShapeKind;
    static const DuziThemeTraits table[] = {
        {"Original", "Frosted glass pieces with a lit edge", sector, 1.0, true, true, true},
        {"Chrome", "Flat segments, labelled, with a chrome centre", sector, 1.0, true, true, true},
        {"Obsidian", "A glossy dome with pebbles pressed into it", lozenge, 0.8, true, false, false},
        {"Ceramic", "Matte, unlined, icons straight on the body", bare, 0.92, true, false, true},
        {"Halo", "Glowing capsule arcs around a dark hub", capsule, 0.66, false, false, false},
        {"Console", "A labelled wheel with a lit readout", sector, 0.85, true, true, true},
        {"Dial", "Sectors, seams and ticks, with a faceted centre", sector, 1.0, false, true, true},
        {"Solaris", "Planets on orbits round a sun, held still under the pointer", lozenge, 1.0, true, false, false},
    };
    const auto index = static_cast<std::size_t>(design);
    return table[index < std::size(table) ? index : 0];
}

DuziThemeKind duziThemeKindLenient(std::string_view name)
{
    return duziCaseNamed<DuziThemeKind>(name).value_or(DuziThemeKind::original);
}

} // namespace vorn
