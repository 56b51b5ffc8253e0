#include "model/DuziAppearance.h"

#include "model/DuziMapHash.h"

#include <algorithm>

namespace vorn {

namespace {

// What each design sets apart from the values every design shares.
struct DesignLook {
    double glass;
    double edgeFade;
    double hoverGloss;
    double centreSize;
    double centreGlass;
    DuziGlowColour lights; // pointer light and slot light alike
    std::string_view pointerCustom;
    std::string_view glowCustom;
    bool solarisGilded;
    DuziHoverLook hoverLook;
};

const DesignLook& designLook(DuziThemeKind design)
{
    using enum DuziGlowColour;
    using enum DuziHoverLook;
    static const DesignLook table[] = {
        /* original */ {0.55, 0.0, 0.6, 0.78, 0.45, blue, "#000FFF", "#000FFF", false, glow},
        /* chrome   */ {0.82, 0.0, 0.85, 1.3, 1.0, white, "#000FFF", "#000FFF", false, gem},
        /* obsidian */ {0.72, 0.12, 0.8, 0.8, 0.7, blue, "#000FFF", "#000FFF", false, glow},
        /* ceramic  */ {0.5, 0.3, 0.35, 1.15, 0.55, blue, "#000FFF", "#000FFF", false, glow},
        /* halo     */ {0.1, 0.0, 1.0, 1.3, 0.85, blue, "#000FFF", "#000FFF", false, glow},
        /* console  */ {0.88, 0.0, 0.6, 1.2, 1.0, blue, "#000FFF", "#000FFF", false, glow},
        /* dial     */ {0.78, 0.0, 0.55, 0.95, 1.0, blue, "#000FFF", "#000FFF", false, glow},
        /* solaris  */ {0.55, 0.0, 0.6, 0.5, 0.45, custom, "#D9923A", "#FFC76E", true, glow},
    };
    const auto index = static_cast<std::size_t>(design);
    return table[index < std::size(table) ? index : 0];
}

bool hasSolarisDefaultLights(const DuziAppearance& look)
{
    return look.glowColour == DuziGlowColour::custom && look.glowCustom == DuziAppearance::defaultSolarisLight &&
           look.pointerColour == DuziGlowColour::custom && look.pointerCustom == DuziAppearance::defaultSolarisSun;
}

void takeLights(DuziAppearance& to, const DuziAppearance& from)
{
    to.pointerColour = from.pointerColour;
    to.pointerCustom = from.pointerCustom;
    to.glowColour = from.glowColour;
    to.glowCustom = from.glowCustom;
}

} // namespace

double DuziAppearance::defaultLiquidTransparency(DuziPalette palette)
{
    return palette == DuziPalette::light || palette == DuziPalette::metalV2 ? 0.5 : 0.85;
}

DuziAppearance DuziAppearance::standard()
{
    return DuziAppearance{};
}

DuziAppearance DuziAppearance::standard(DuziThemeKind design)
{
    const DesignLook& look = designLook(design);
    DuziAppearance appearance;
    appearance.theme = design;
    appearance.glass = look.glass;
    appearance.edgeFade = look.edgeFade;
    appearance.hoverGloss = look.hoverGloss;
    appearance.centreSize = look.centreSize;
    appearance.centreGlass = look.centreGlass;
    appearance.pointerColour = look.lights;
    appearance.glowColour = look.lights;
    appearance.pointerCustom = std::string(look.pointerCustom);
    appearance.glowCustom = std::string(look.glowCustom);
    appearance.solarisGilded = look.solarisGilded;
    appearance.hoverLook = look.hoverLook;
    return appearance;
}

DuziAppearance DuziAppearance::switchingDesign(DuziThemeKind design) const
{
    const DuziAppearance fresh = standard(design);
    // The user's own choices (sizes, transparencies, lights remembered per look, ...) travel with the
    // look; what defines a design (its glass, gloss, centre and its own colours) comes from the new one.
    DuziAppearance result = *this;
    result.theme = fresh.theme;
    result.glass = fresh.glass;
    result.edgeFade = fresh.edgeFade;
    result.hoverGloss = fresh.hoverGloss;
    result.centreSize = fresh.centreSize;
    result.centreGlass = fresh.centreGlass;
    result.windowGlass = fresh.windowGlass;
    result.groupGap = fresh.groupGap;
    result.consoleLight = fresh.consoleLight;
    result.dialMarker = fresh.dialMarker;
    result.solarisSun = fresh.solarisSun;
    result.solarisLight = fresh.solarisLight;
    result.hoverLook = fresh.hoverLook;

    // The metal paint is not drawn on solaris.
    if (design == DuziThemeKind::solaris && palette == DuziPalette::metalV2) result.palette = DuziPalette::automatic;
    if (trueLiquidGlass) result.liquidGlass = false;

    if (design != DuziThemeKind::solaris)
        result.solarisGilded = false;
    else if (theme != DuziThemeKind::solaris)
        result.solarisGilded = trueLiquidGlass ? false : !liquidGlass;

    if (design == DuziThemeKind::solaris) {
        takeLights(result, fresh);
    } else if (theme == DuziThemeKind::solaris && hasSolarisDefaultLights(*this)) {
        takeLights(result, fresh);
    } else if (theme == DuziThemeKind::chrome && design != DuziThemeKind::chrome &&
               glowColour == DuziGlowColour::white && pointerColour == DuziGlowColour::white) {
        takeLights(result, fresh);
    } else if (design == DuziThemeKind::chrome && theme != DuziThemeKind::chrome &&
               glowColour == DuziGlowColour::blue && pointerColour == DuziGlowColour::blue) {
        result.glowColour = DuziGlowColour::white;
        result.pointerColour = DuziGlowColour::white;
    }
    return result;
}

DuziGlassKind DuziAppearance::glassKind() const
{
    if (trueLiquidGlass) return DuziGlassKind::liquid;
    if (liquidGlass) return DuziGlassKind::frost;
    return DuziGlassKind::none;
}

void DuziAppearance::setGlassKind(DuziGlassKind kind)
{
    liquidGlass = kind == DuziGlassKind::frost;
    trueLiquidGlass = kind == DuziGlassKind::liquid;
}

double DuziAppearance::materialTransparency() const
{
    return trueLiquidGlass ? liquidTransparency : frostTransparency;
}

double DuziAppearance::labelPointSize() const
{
    return 7.4 * std::min(std::max(labelScale, 0.6), 2.0);
}

bool DuziAppearance::namesEverySlot() const
{
    return showsSlotLabels.value_or(false) && hasNamesOption(theme);
}

bool DuziAppearance::showsEdgeFade() const
{
    if (liquidGlass || trueLiquidGlass) return false;
    switch (theme) {
    case DuziThemeKind::original:
    case DuziThemeKind::chrome:
    case DuziThemeKind::console:
    case DuziThemeKind::dial:
        return true;
    case DuziThemeKind::ceramic:
        return palette == DuziPalette::metalV2;
    default:
        return false;
    }
}

bool DuziAppearance::showsCentreGlass() const
{
    if (theme == DuziThemeKind::chrome) return true;
    return (liquidGlass || trueLiquidGlass) && theme != DuziThemeKind::solaris;
}



} // namespace vorn

std::size_t std::hash<vorn::DuziAppearance>::operator()(const vorn::DuziAppearance& a) const noexcept
{
    return vorn::duziHashOf(a.theme, a.showsSlotLabels, a.palette, a.liquidGlass, a.trueLiquidGlass, a.labelScale,
                            a.symbolScale, a.glass, a.frostTransparency, a.liquidTransparency, a.opacity,
                            a.edgeFade, a.hoverGloss, a.centreSize, a.centreGlass, a.windowGlass, a.groupGlass,
                            a.groupGap, a.pointerLight, a.pointerColour, a.pointerCustom, a.consoleLight,
                            a.dialMarker, a.solarisSun, a.solarisLight, a.solarisGilded, a.pointerSize,
                            a.glowSize, a.glowSpread, a.prismHue, vorn::duziMapHash(a.lookLights),
                            a.glowColour, a.glowCustom, a.pointerColourMatchesGlow, a.groupMatchesDuzi,
                            a.symbolTint, a.hoverLook);
}
