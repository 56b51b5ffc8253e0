#include "model/DuziThemeKind.h"

namespace vorn {

namespace {

using enum DuziSlotShapeKind;

constexpr DuziThemeTraits kOriginal{
    .title = "Original",
    .summary = "Frosted glass pieces with a lit edge",
    .slotShape = sector,
    .glyphScale = 1.0,
    .hasDisc = true,
    .hasRoomForNames = true,
    .hasNamesOption = true,
};

constexpr DuziThemeTraits kChrome{
    .title = "Chrome",
    .summary = "Flat segments, labelled, with a chrome centre",
    .slotShape = sector,
    .glyphScale = 1.0,
    .hasDisc = true,
    .hasRoomForNames = true,
    .hasNamesOption = true,
};

constexpr DuziThemeTraits kObsidian{
    .title = "Obsidian",
    .summary = "A glossy dome with pebbles pressed into it",
    .slotShape = lozenge,
    .glyphScale = 0.8,
    .hasDisc = true,
    .hasRoomForNames = false,
    .hasNamesOption = false,
};

constexpr DuziThemeTraits kCeramic{
    .title = "Ceramic",
    .summary = "Matte, unlined, icons straight on the body",
    .slotShape = bare,
    .glyphScale = 0.92,
    .hasDisc = true,
    .hasRoomForNames = false,
    .hasNamesOption = true,
};

constexpr DuziThemeTraits kHalo{
    .title = "Halo",
    .summary = "Glowing capsule arcs around a dark hub",
    .slotShape = capsule,
    .glyphScale = 0.66,
    .hasDisc = false,
    .hasRoomForNames = false,
    .hasNamesOption = false,
};

constexpr DuziThemeTraits kConsole{
    .title = "Console",
    .summary = "A labelled wheel with a lit readout",
    .slotShape = sector,
    .glyphScale = 0.85,
    .hasDisc = true,
    .hasRoomForNames = true,
    .hasNamesOption = true,
};

constexpr DuziThemeTraits kDial{
    .title = "Dial",
    .summary = "Sectors, seams and ticks, with a faceted centre",
    .slotShape = sector,
    .glyphScale = 1.0,
    .hasDisc = false,
    .hasRoomForNames = true,
    .hasNamesOption = true,
};

constexpr DuziThemeTraits kSolaris{
    .title = "Solaris",
    .summary = "Planets on orbits round a sun, held still under the pointer",
    .slotShape = lozenge,
    .glyphScale = 1.0,
    .hasDisc = true,
    .hasRoomForNames = false,
    .hasNamesOption = false,
};

} // namespace

const DuziThemeTraits& duziThemeTraits(DuziThemeKind design)
{
    // No default case: a design added to the enumeration without traits is a compiler warning.
    switch (design) {
    case DuziThemeKind::original: return kOriginal;
    case DuziThemeKind::chrome: return kChrome;
    case DuziThemeKind::obsidian: return kObsidian;
    case DuziThemeKind::ceramic: return kCeramic;
    case DuziThemeKind::halo: return kHalo;
    case DuziThemeKind::console: return kConsole;
    case DuziThemeKind::dial: return kDial;
    case DuziThemeKind::solaris: return kSolaris;
    }
    return kOriginal;
}

} // namespace vorn
