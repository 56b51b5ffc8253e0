#pragma once
// The look of a ring: its design, paint and glass, sizes, the slot light and the pointer light, and
// the few colours that belong to single designs. The configuration holds one global appearance and a
// ring may hold its own. The record stores values only; it clamps none of its numbers.

#include "model/DuziGlassKind.h"
#include "model/DuziGlowColour.h"
#include "model/DuziHoverLook.h"
#include "model/DuziPalette.h"
#include "model/DuziThemeKind.h"
#include "model/DuziTint.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vorn {

struct DuziAppearance {
    // Default member values are DuziAppearance::standard(), the original design's look.
    DuziThemeKind theme = DuziThemeKind::original;
    std::optional<bool> showsSlotLabels;
    DuziPalette palette = DuziPalette::automatic;
    bool liquidGlass = false;     // the frost material
    bool trueLiquidGlass = false; // the liquid material
    double labelScale = 1.0;
    double symbolScale = 1.0;
    double glass = 0.55;
    double frostTransparency = 1.0;
    double liquidTransparency = 0.85;
    double opacity = 1.0;
    double edgeFade = 0.0;
    double hoverGloss = 0.6;
    double centreSize = 0.78;
    double centreGlass = 0.45;
    double windowGlass = 0.5;
    double groupGlass = 0.7;
    double groupGap = 1.0;
    double pointerLight = 0.0;
    DuziGlowColour pointerColour = DuziGlowColour::blue;
    std::string pointerCustom = "#000FFF";
    std::string consoleLight = "#FFB545";
    std::string dialMarker = "#FF6B3D";
    std::string solarisSun = "#D9923A";
    std::string solarisLight = "#FFC76E";
    bool solarisGilded = false;
    double pointerSize = 1.0;
    double glowSize = 1.0;
    double glowSpread = 0.5;
    double prismHue = 0.55;
    // The slot-light colour remembered per hover look: hover-look name to a light-colour name or "#RRGGBB".
    std::map<std::string, std::string> lookLights;
    DuziGlowColour glowColour = DuziGlowColour::blue;
    std::string glowCustom = "#000FFF";
    bool pointerColourMatchesGlow = false;
    bool groupMatchesDuzi = true;
    DuziTint symbolTint = DuziTint::white;
    DuziHoverLook hoverLook = DuziHoverLook::glow;

    static constexpr std::string_view defaultConsoleLight = "#FFB545";
    static constexpr std::string_view defaultDialMarker = "#FF6B3D";
    static constexpr std::string_view defaultSolarisSun = "#D9923A";
    static constexpr std::string_view defaultSolarisLight = "#FFC76E";
    static constexpr double defaultFrostTransparency = 1.0;
    // Most entries a stored lookLights object may have; there are five hover looks.
    static constexpr std::size_t maximumLookLights = 64;

    // The liquid transparency a look gets when it is built without one: lighter paints need less.
    static double defaultLiquidTransparency(DuziPalette palette);

    static DuziAppearance standard();
    static DuziAppearance standard(DuziThemeKind design);
    DuziAppearance switchingDesign(DuziThemeKind design) const;

    DuziGlassKind glassKind() const;
    void setGlassKind(DuziGlassKind kind);
    double materialTransparency() const;
    double labelPointSize() const;
    bool namesEverySlot() const;
    bool showsEdgeFade() const;
    bool showsCentreGlass() const;

    friend bool operator==(const DuziAppearance&, const DuziAppearance&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziAppearance> {
    std::size_t operator()(const vorn::DuziAppearance& appearance) const noexcept;
};
