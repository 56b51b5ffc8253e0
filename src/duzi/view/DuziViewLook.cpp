#include "duzi/view/DuziViewLook.h"

#include "base/HexColour.h"
#include "duzi/designs/DuziDesigns.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziViewState.h"
#include "model/DuziTint.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Fixed colours of the look alone, made once; the glow colours are the glow palette's.
const Rgba& darkPaintBlue() { static const Rgba c{0, 15.0 / 255.0, 1, 1}; return c; }
const Rgba& paleBlue() { static const Rgba c{0.88, 0.93, 1, 1}; return c; }
const Rgba& prismRose() { static const Rgba c{1, 0.2, 0.47, 1}; return c; }

Rgba hsb(double hue, double saturation, double brightness)
{
    hue = hue - std::floor(hue);
    const double h = hue * 6;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * f);
    const double t = brightness * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {brightness, t, p, 1};
    case 1: return {q, brightness, p, 1};
    case 2: return {p, brightness, t, 1};
    case 3: return {p, q, brightness, 1};
    case 4: return {t, p, brightness, 1};
    default: return {brightness, p, q, 1};
    }
}

Rgba tintOrWhite(DuziGlowColour choice)
{
    if (const auto t = tint(choice))
        if (const auto c = color(*t)) return *c;
    return DuziGlowPalette::glowWhite();
}

DuziPaint paintWithAccent(DuziPaint base, const Rgba& accent)
{
    base.accent = accent;
    return base;
}

} // namespace

DuziAppearance appearanceInEffect(const DuziGroup& group, const DuziConfiguration& config)
{
    DuziAppearance a = group.appearanceOverride ? *group.appearanceOverride : config.appearance;
    a.centreSize = config.appearance.centreSize;
    if (a.trueLiquidGlass) {
        a.glass *= 0.9;
        a.centreGlass *= 0.9;
        a.groupGlass *= 0.9;
        a.liquidTransparency = a.liquidTransparency + (1 - a.liquidTransparency) * 0.1;
    }
    if (a.theme == DuziThemeKind::solaris && a.palette == DuziPalette::metalV2) a.palette = DuziPalette::automatic;
    return a;
}

DuziPaint ownPaintOf(const DuziAppearance& a, DuziColourScheme scheme, const DuziDesignPieces& pieces)
{
    switch (a.palette) {
    case DuziPalette::dark: return pieces.paint(a.theme, DuziPaintVariant::dark);
    case DuziPalette::light: return pieces.paint(a.theme, DuziPaintVariant::light);
    case DuziPalette::metalV2: return pieces.paint(a.theme, DuziPaintVariant::metal);
    case DuziPalette::automatic: break;
    }
    return pieces.paint(a.theme, scheme == DuziColourScheme::dark ? DuziPaintVariant::dark : DuziPaintVariant::light);
}

DuziViewLook DuziViewLook::of(const DuziView& view, const DuziViewState& state, DuziColourScheme scheme,
                              const DuziDesignPieces& pieces)
{
    DuziViewLook look;
    look.appearance = appearanceInEffect(view.group, view.config);
    look.ownPaint = ownPaintOf(look.appearance, scheme, pieces);
    look.isPreview = view.isPreview;
    look.hubHovered = view.isCentreHovered || state.previewCentreHover;
    const DuziDesignTuning tuning = view.config.motion.tuning(look.appearance.theme);
    look.designMoves = view.config.motion.enabled && tuning.isOn;
    const DuziDesignProfile& profile = DuziDesigns::of(look.appearance.theme).motion;
    look.signature = profile.signature;

    const DuziThemeKind d = look.appearance.theme;
    if (look.lightObsidianOrHaloGlass())
        look.paint = paintWithAccent(pieces.paint(DuziThemeKind::halo, DuziPaintVariant::dark), look.ownPaint.accent);
    else if (look.darkObsidianOrHaloGlass())
        look.paint = paintWithAccent(pieces.paint(DuziThemeKind::original, DuziPaintVariant::dark), look.ownPaint.accent);
    else if (d == DuziThemeKind::halo && look.usesLiquidGlass())
        look.paint = paintWithAccent(
            pieces.paint(DuziThemeKind::original, look.ownPaint.isDark ? DuziPaintVariant::dark : DuziPaintVariant::light),
            look.ownPaint.accent);
    else
        look.paint = look.ownPaint;

    look.hovered = view.hoveredRaw;
    if (d == DuziThemeKind::solaris && !view.isPreview && look.designMoves &&
        profile.slotCollapse == DuziSlotCollapse::toRay && !state.arrivalSettled)
        look.hovered = std::nullopt;
    look.madeKey_ = look.lookKey();
    look.madeFrom_ = look.keyParts();
    return look;
}

bool DuziViewLook::darkObsidianOrHaloGlass() const
{
    const auto d = design();
    return plainGlassCase() && (d == DuziThemeKind::obsidian || d == DuziThemeKind::halo) && ownPaint.isDark;
}
bool DuziViewLook::lightObsidianOrHaloGlass() const
{
    const auto d = design();
    return plainGlassCase() && (d == DuziThemeKind::obsidian || d == DuziThemeKind::halo) && !ownPaint.isDark;
}
bool DuziViewLook::darkChromeConsoleOrDialGlass() const
{
    const auto d = design();
    return plainGlassCase() && (d == DuziThemeKind::chrome || d == DuziThemeKind::console || d == DuziThemeKind::dial) &&
           ownPaint.isDark;
}
bool DuziViewLook::darkCeramicGlass() const
{
    return plainGlassCase() && design() == DuziThemeKind::ceramic && ownPaint.isDark;
}
bool DuziViewLook::lightCeramicGlass() const
{
    return plainGlassCase() && design() == DuziThemeKind::ceramic && !paint.isDark;
}
bool DuziViewLook::darkPlainGlass() const { return plainGlassCase() && ownPaint.isDark; }
bool DuziViewLook::lightPlainGlass() const
{
    return plainGlassCase() && !ownPaint.isDark && !lightObsidianOrHaloGlass();
}
bool DuziViewLook::lightFrostGlass() const
{
    return appearance.liquidGlass && !appearance.trueLiquidGlass && appearance.palette != DuziPalette::metalV2 &&
           !ownPaint.isDark;
}

double DuziViewLook::glassOpacity(double strength) const
{
    if (!usesLiquidGlass()) return 1;
    const double t = appearance.materialTransparency();
    const double f = t >= 0 ? 2 * (1 - std::min(t, 1.0)) : 2;
    const double s = appearance.trueLiquidGlass ? strength * 0.4 : strength;
    const double k = appearance.trueLiquidGlass ? 0.6 : 0.35;
    return std::min(f * s * k, 1.0);
}

DuziThemeKind DuziViewLook::edgeDesign() const
{
    return darkChromeConsoleOrDialGlass() || design() == DuziThemeKind::solaris ? DuziThemeKind::original : design();
}
DuziThemeKind DuziViewLook::plateDesign() const
{
    return design() == DuziThemeKind::solaris ? DuziThemeKind::original : design();
}
DuziPaint DuziViewLook::darkGlassPaint(const DuziDesignPieces& pieces) const
{
    return paintWithAccent(pieces.paint(DuziThemeKind::original, DuziPaintVariant::dark), ownPaint.accent);
}

bool DuziViewLook::originalGlowHover() const
{
    return design() == DuziThemeKind::original && appearance.hoverLook == DuziHoverLook::glow;
}
bool DuziViewLook::haloPlainGlowHover(int haloHoverConcept) const
{
    return design() == DuziThemeKind::halo && appearance.hoverLook == DuziHoverLook::glow && haloHoverConcept == 0;
}
bool DuziViewLook::gemHover() const
{
    return appearance.hoverLook == DuziHoverLook::gem && design() != DuziThemeKind::solaris &&
           design() != DuziThemeKind::chrome;
}
bool DuziViewLook::centrePrismHover() const { return hubHovered && appearance.hoverLook == DuziHoverLook::prism; }
bool DuziViewLook::centreFocusOrMagnetHover() const
{
    return hubHovered && (appearance.hoverLook == DuziHoverLook::focus || appearance.hoverLook == DuziHoverLook::magnet);
}

std::pair<double, double> DuziViewLook::hoverGlossLevels() const
{
    const double x = appearance.hoverGloss * (paint.isDark ? 1.2 : 0.85);
    if (!(x < 1)) return {1, x}; // at least 1, or not a number
    if (x >= 0) return {std::min(x / 0.72, 1.0), 1};
    return {0, x};
}

double DuziViewLook::designGlowScale() const
{
    return design() == DuziThemeKind::halo || design() == DuziThemeKind::obsidian ? 0.6 : 1;
}
double DuziViewLook::ceramicGlowScale() const
{
    return design() == DuziThemeKind::ceramic && appearance.hoverLook == DuziHoverLook::glow ? 0.6 : 1;
}

Rgba DuziViewLook::pointerLightColour() const
{
    const DuziGlowColour choice = appearance.pointerColour;
    if (choice == DuziGlowColour::custom) return colourFromHex(appearance.pointerCustom);
    if (const auto own = designGlowColour(appearance, choice)) return *own;
    if (choice == DuziGlowColour::blue && !paint.isDark) return DuziGlowPalette::deepGlowBlue();
    if (const auto t = tint(choice)) return color(*t).value_or(DuziGlowPalette::glowWhite());
    return paint.isDark ? DuziGlowPalette::fallbackGlowBlue() : DuziGlowPalette::deepGlowBlue();
}

bool DuziViewLook::liveSignature() const
{
    return designMoves && signature != DuziSignature::none && !isPreview && design() != DuziThemeKind::solaris;
}
bool DuziViewLook::guideDesignWithoutSignature() const
{
    const auto d = design();
    return (d == DuziThemeKind::halo || d == DuziThemeKind::obsidian || d == DuziThemeKind::solaris) && !isPreview &&
           !liveSignature();
}

std::string DuziViewLook::glassName() const
{
    return appearance.trueLiquidGlass ? "liquid" : appearance.liquidGlass ? "frost" : "none";
}

DuziViewLook::KeyParts DuziViewLook::keyParts() const
{
    return {plateDesign(), appearance.liquidGlass, appearance.trueLiquidGlass, appearance.palette, paint.isDark, paint.accent};
}

std::string DuziViewLook::lookKey() const
{
    if (madeFrom_ && *madeFrom_ == keyParts()) return madeKey_;
    // The palette's name alone would keep an `auto` ring's rasters in the old colours after the desktop
    // turns dark or takes another accent: the paint drawn is named too.
    return std::string(duziCaseName(plateDesign())) + "." + glassName() + "." + std::string(duziCaseName(appearance.palette)) +
           (paint.isDark ? ".dark." : ".light.") + hexColour(paint.accent);
}

std::optional<Rgba> designGlowColour(const DuziAppearance& a, DuziGlowColour choice)
{
    if (choice != DuziGlowColour::blue) return std::nullopt;
    switch (a.theme) {
    case DuziThemeKind::obsidian: return DuziGlowPalette::obsidianGlowBlue();
    case DuziThemeKind::console: return colourFromHex(a.consoleLight);
    case DuziThemeKind::dial: return colourFromHex(a.dialMarker);
    case DuziThemeKind::solaris: return DuziGlowPalette::solarisGlowAmber();
    default: return std::nullopt;
    }
}

std::pair<Rgba, Rgba> prismColours(const DuziAppearance& a, Rgba glow)
{
    const Rgba first = a.glowColour == DuziGlowColour::slot || a.glowColour == DuziGlowColour::blue ? prismRose() : glow;
    return {first, hsb(a.prismHue, 0.84, 1)};
}

Rgba highlightColour(const DuziAppearance& a, DuziColourScheme scheme, const DuziDesignPieces& pieces)
{
    const bool dark = ownPaintOf(a, scheme, pieces).isDark;
    DuziHoverLook look = a.hoverLook;
    if (a.theme == DuziThemeKind::chrome && look == DuziHoverLook::glow) look = DuziHoverLook::gem;
    if (a.theme == DuziThemeKind::console) return colourFromHex(a.consoleLight);
    if (a.theme == DuziThemeKind::dial) return colourFromHex(a.dialMarker);
    if (look == DuziHoverLook::gem) return dark ? DuziGlowPalette::glowWhite() : DuziGlowPalette::glowGrey();
    if (look == DuziHoverLook::glow) {
        switch (a.theme) {
        case DuziThemeKind::original: return dark ? DuziGlowPalette::glowWhite() : DuziGlowPalette::glowGrey();
        case DuziThemeKind::obsidian: return DuziGlowPalette::obsidianGlowBlue();
        case DuziThemeKind::halo: return dark ? paleBlue() : DuziGlowPalette::mutedGlowBlue();
        case DuziThemeKind::solaris: return DuziGlowPalette::solarisGlowAmber();
        case DuziThemeKind::ceramic: return dark ? darkPaintBlue() : DuziGlowPalette::deepGlowBlue();
        default: break;
        }
    }
    return dark ? darkPaintBlue() : DuziGlowPalette::deepGlowBlue();
}

Rgba glowChoiceColour(const DuziAppearance& a, DuziGlowColour choice, DuziColourScheme scheme,
                      const DuziDesignPieces& pieces)
{
    if (choice == DuziGlowColour::custom) return colourFromHex(a.glowCustom);
    if (a.theme == DuziThemeKind::original && a.hoverLook == DuziHoverLook::glow) {
        // The swatch shows the colour the ring's hover glow will have: the ring's own softening of it.
        DuziAppearance chosen = a;
        chosen.glowColour = choice;
        return DuziGlowPalette::softGlowColour(chosen);
    }
    if (choice == DuziGlowColour::blue && !ownPaintOf(a, scheme, pieces).isDark) return DuziGlowPalette::deepGlowBlue();
    return tintOrWhite(choice);
}

} // namespace vorn
