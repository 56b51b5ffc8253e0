/*
 * Builds the starting look of a design, carries a user's look over to another design and answers
 * what a look shows. What sets designs apart comes from the `duziDesignLook` record, so most
 * decisions here combine that record with the stored values. Switching builds the new design's
 * standard look, copies the design-bound fields from it onto the user's look, and then settles
 * paint, gilding and lights by rules of their own. The glass material is held in two flags, and
 * the liquid one takes precedence wherever both could be set.
 */
#include "model/DuziAppearance.h"

#include "model/DuziDesignLook.h"
#include "model/DuziMapHash.h"

#include <algorithm>

namespace vorn {

namespace {

// The lights are still the ones `look` starts with (its custom colours count only when they are used).
bool wearsLightsOf(const DuziAppearance& appearance, const DuziDesignLook& look)
{
    // Changing just one of the two lights is enough for both to count as chosen by the user.
    if (appearance.glowColour != look.lights || appearance.pointerColour != look.lights) return false;
    return look.lights != DuziGlowColour::custom ||
           (appearance.glowCustom == look.glowCustom && appearance.pointerCustom == look.pointerCustom);
}

// Colour and custom value move together, since a `custom` colour means nothing without its own
// value.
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
    const DuziDesignLook& look = duziDesignLook(design);
    // Fields not set below keep their member defaults, whatever the design.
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
    appearance.solarisGilded = look.gilded;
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
    // `standard(design)` does not set this field or the next five, so a switch puts them back to
    // the member defaults; a `windowGlass` of 0.8 becomes 0.5.
    result.windowGlass = fresh.windowGlass;
    result.groupGap = fresh.groupGap;
    result.consoleLight = fresh.consoleLight;
    result.dialMarker = fresh.dialMarker;
    result.solarisSun = fresh.solarisSun;
    result.solarisLight = fresh.solarisLight;
    result.hoverLook = fresh.hoverLook;

    // The old design is read from this object's `theme`, because `result.theme` already holds the
    // new one.
    const DuziDesignLook& from = duziDesignLook(theme);
    const DuziDesignLook& to = duziDesignLook(design);
    if (!to.drawsMetalPaint && palette == DuziPalette::metalV2) result.palette = DuziPalette::automatic;
    if (trueLiquidGlass) result.liquidGlass = false;

    // Between two designs with gilding the user's setting stays. Coming from one without, gilding
    // is on only if neither glass material is.
    if (!to.hasGilding)
        result.solarisGilded = false;
    else if (!from.hasGilding)
        result.solarisGilded = trueLiquidGlass ? false : !liquidGlass;

    // Lights the user left as a design gave them follow the design; lights the user chose stay.
    const bool changes = design != theme;
    // The order matters: a design with `own` lights imposes them even when the design does not
    // change, while the other branches need a real change.
    if (to.lightsRule == DuziDesignLights::own) {
        takeLights(result, fresh);
    } else if (changes && from.lightsRule != DuziDesignLights::shared && wearsLightsOf(*this, from)) {
        takeLights(result, fresh);
    } else if (changes && to.lightsRule == DuziDesignLights::ownOverShared &&
               glowColour == DuziDesignLook::sharedLights && pointerColour == DuziDesignLook::sharedLights) {
        // Only the colours are replaced here; the user's custom values stay stored.
        result.glowColour = to.lights;
        result.pointerColour = to.lights;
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
    // Writes both flags, so at most one is set afterwards and `none` clears both.
    liquidGlass = kind == DuziGlassKind::frost;
    trueLiquidGlass = kind == DuziGlassKind::liquid;
}

double DuziAppearance::materialTransparency() const
{
    // Without any glass material this gives the frost value.
    return trueLiquidGlass ? liquidTransparency : frostTransparency;
}

double DuziAppearance::labelPointSize() const
{
    // The scale is limited here, not in the stored value: 1.0 gives 7.4, and 3.0 counts as 2.0 and
    // gives 14.8.
    return 7.4 * std::min(std::max(labelScale, 0.6), 2.0);
}

bool DuziAppearance::namesEverySlot() const
{
    // An unset choice counts as off, and a design without the names option overrules a stored
    // true.
    return showsSlotLabels.value_or(false) && hasNamesOption(theme);
}

bool DuziAppearance::showsEdgeFade() const
{
    // Either glass material hides the edge fade, whatever the design says.
    if (liquidGlass || trueLiquidGlass) return false;
    switch (duziDesignLook(theme).edgeFadeShown) {
    case DuziEdgeFadeShown::always: return true;
    case DuziEdgeFadeShown::withMetalPaint: return palette == DuziPalette::metalV2;
    case DuziEdgeFadeShown::never: return false;
    }
    return false;
}

bool DuziAppearance::showsCentreGlass() const
{
    switch (duziDesignLook(theme).centreGlassShown) {
    case DuziCentreGlassShown::always: return true;
    case DuziCentreGlassShown::withGlassMaterial: return liquidGlass || trueLiquidGlass;
    case DuziCentreGlassShown::never: return false;
    }
    return false;
}



} // namespace vorn

std::size_t std::hash<vorn::DuziAppearance>::operator()(const vorn::DuziAppearance& a) const noexcept
{
    // Equality compares every member, so a new member belongs here too; left out, looks differing
    // only in it would share a hash.
    return vorn::duziHashOf(a.theme, a.showsSlotLabels, a.palette, a.liquidGlass, a.trueLiquidGlass, a.labelScale,
                            a.symbolScale, a.glass, a.frostTransparency, a.liquidTransparency, a.opacity,
                            a.edgeFade, a.hoverGloss, a.centreSize, a.centreGlass, a.windowGlass, a.groupGlass,
                            a.groupGap, a.pointerLight, a.pointerColour, a.pointerCustom, a.consoleLight,
                            a.dialMarker, a.solarisSun, a.solarisLight, a.solarisGilded, a.pointerSize,
                            a.glowSize, a.glowSpread, a.prismHue, vorn::duziMapHash(a.lookLights),
                            a.glowColour, a.glowCustom, a.pointerColourMatchesGlow, a.groupMatchesDuzi,
                            a.symbolTint, a.hoverLook);
}
