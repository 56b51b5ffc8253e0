#pragma once
// The ring's look in effect, as every drawing decision of the ring asks for it: the appearance in
// effect (never the stored one), its own paint and the paint in effect, the glass predicates that name
// the ring body's case, the hover-look predicates, the hover gloss levels, the glow size factors, the
// pointer light's colour, the hovered seat to draw and two motion predicates. Computed once per
// evaluation of the view from its inputs, states and colour scheme; every answer is a pure function of
// those, so one evaluation gives the same answer wherever it is asked.

#include "duzi/designs/DuziDesignProfile.h"
#include "duzi/view/DuziDesignPieces.h"
#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziSlotIndex.h"

#include <optional>
#include <utility>

namespace vorn {

struct DuziView;
class DuziViewState;

struct DuziViewLook {
    DuziAppearance appearance;
    DuziPaint ownPaint;
    DuziPaint paint;
    bool isPreview = false;
    bool hubHovered = false;       // isCentreHovered, or the preview's hub hover
    bool designMoves = false;      // motion on and the design's tuning on
    DuziSignature signature = DuziSignature::none;
    std::optional<DuziSlotIndex> hovered; // the hovered seat to draw

    static DuziViewLook of(const DuziView& view, const DuziViewState& state, DuziColourScheme scheme,
                           const DuziDesignPieces& pieces);

    DuziThemeKind design() const { return appearance.theme; }
    bool usesLiquidGlass() const { return appearance.liquidGlass || appearance.trueLiquidGlass; }
    bool plainGlassCase() const { return !usesLiquidGlass() && appearance.palette != DuziPalette::metalV2; }

    bool darkObsidianOrHaloGlass() const;
    bool lightObsidianOrHaloGlass() const;
    bool darkChromeConsoleOrDialGlass() const;
    bool darkCeramicGlass() const;
    bool lightCeramicGlass() const;
    bool darkPlainGlass() const;
    bool lightPlainGlass() const;
    bool lightFrostGlass() const;

    double glassOpacity(double strength) const;
    DuziThemeKind edgeDesign() const;
    DuziThemeKind plateDesign() const;
    DuziPaint darkGlassPaint(const DuziDesignPieces& pieces) const;

    bool originalGlowHover() const;
    bool haloPlainGlowHover(int haloHoverConcept = 0) const;
    bool gemHover() const;
    bool centrePrismHover() const;
    bool centreFocusOrMagnetHover() const;

    // (level, strength)
    std::pair<double, double> hoverGlossLevels() const;
    double designGlowScale() const;
    double ceramicGlowScale() const;
    Rgba pointerLightColour() const;

    bool liveSignature() const;
    bool guideDesignWithoutSignature() const;

    // The case name of the glass kind, for look keys.
    std::string glassName() const;
    // design.glass.palette (Solaris counted as original): a change of it is never animated.
    std::string lookKey() const;

private:
    // What the look key is made of. A frame asks for the key dozens of times (levels, kept pictures'
    // keys); `of` writes it once, and it is written again only for a look whose fields were changed since.
    struct KeyParts {
        DuziThemeKind plate = DuziThemeKind::original;
        bool liquid = false;
        bool trueLiquid = false;
        DuziPalette palette{};
        bool dark = false;
        Rgba accent{};
        bool operator==(const KeyParts&) const = default;
    };
    KeyParts keyParts() const;
    std::string madeKey_;
    std::optional<KeyParts> madeFrom_;
};

// A design's own glow colour for a glow choice: only `blue` on obsidian, console, dial and Solaris.
std::optional<Rgba> designGlowColour(const DuziAppearance& appearance, DuziGlowColour choice);
// The two colours of the prism hover look, given the ring's glow colour.
std::pair<Rgba, Rgba> prismColours(const DuziAppearance& appearance, Rgba glow);
// The swatch of an appearance's hover highlight, and of one glow choice, in a colour scheme.
Rgba highlightColour(const DuziAppearance& appearance, DuziColourScheme scheme, const DuziDesignPieces& pieces);
Rgba glowChoiceColour(const DuziAppearance& appearance, DuziGlowColour choice, DuziColourScheme scheme,
                      const DuziDesignPieces& pieces);
// The appearance in effect for a ring in a configuration (centre size always the configuration's).
DuziAppearance appearanceInEffect(const DuziGroup& group, const DuziConfiguration& config);
// A design's paint for an appearance's palette in a colour scheme.
DuziPaint ownPaintOf(const DuziAppearance& appearance, DuziColourScheme scheme, const DuziDesignPieces& pieces);

} // namespace vorn
