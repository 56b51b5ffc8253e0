#include "model/DuziDesignLook.h"

namespace vorn {

namespace {

using enum DuziGlowColour;

constexpr DuziDesignLook kOriginal{.edgeFadeShown = DuziEdgeFadeShown::always};

constexpr DuziDesignLook kChrome{
    .glass = 0.82,
    .hoverGloss = 0.85,
    .centreSize = 1.3,
    .centreGlass = 1.0,
    .lights = white,
    // Chrome draws no plain glow; its first look is the edge light.
    .hoverLook = DuziHoverLook::gem,
    .lightsRule = DuziDesignLights::ownOverShared,
    .edgeFadeShown = DuziEdgeFadeShown::always,
    .centreGlassShown = DuziCentreGlassShown::always,
};

constexpr DuziDesignLook kObsidian{
    .glass = 0.72, .edgeFade = 0.12, .hoverGloss = 0.8, .centreSize = 0.8, .centreGlass = 0.7};

constexpr DuziDesignLook kCeramic{
    .glass = 0.5,
    .edgeFade = 0.3,
    .hoverGloss = 0.35,
    .centreSize = 1.15,
    .centreGlass = 0.55,
    .edgeFadeShown = DuziEdgeFadeShown::withMetalPaint,
};

constexpr DuziDesignLook kHalo{.glass = 0.1, .hoverGloss = 1.0, .centreSize = 1.3, .centreGlass = 0.85};

constexpr DuziDesignLook kConsole{.glass = 0.88, .centreSize = 1.2, .centreGlass = 1.0, .edgeFadeShown = DuziEdgeFadeShown::always};

constexpr DuziDesignLook kDial{
    .glass = 0.78, .hoverGloss = 0.55, .centreSize = 0.95, .centreGlass = 1.0, .edgeFadeShown = DuziEdgeFadeShown::always};

// The sun and its light are the solaris lights; the metal paint is not drawn on it.
constexpr DuziDesignLook kSolaris{
    .centreSize = 0.5,
    .lights = custom,
    .pointerCustom = "#D9923A",
    .glowCustom = "#FFC76E",
    .gilded = true,
    .lightsRule = DuziDesignLights::own,
    .drawsMetalPaint = false,
    .hasGilding = true,
    .centreGlassShown = DuziCentreGlassShown::never,
};

} // namespace

const DuziDesignLook& duziDesignLook(DuziThemeKind design)
{
    // No default case: a design added to the enumeration without a look is a compiler warning.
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
