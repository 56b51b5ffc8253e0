#pragma once
// What each design brings to a ring's appearance: the values of its standard look that differ from
// design to design, and the rules that follow the design when the user switches to or from it.
// The model needs these without the ring's code above it, so they live here rather than in the
// ring's design records (src/duzi/designs).

#include "model/DuziGlowColour.h"
#include "model/DuziHoverLook.h"
#include "model/DuziThemeKind.h"

#include <string_view>

namespace vorn {

// How a design's lights (the pointer light and the slot light) travel across a design switch.
enum class DuziDesignLights {
    shared, // the lights every design shares; they stay as the user set them
    ownOverShared, // entering, the design's colour replaces untouched shared lights; leaving it untouched, they go back
    own, // entering always takes the design's own lights; leaving them untouched, they go back
};

// When the soft fade at a ring's outer edge is drawn (never on a glass material).
enum class DuziEdgeFadeShown { always, withMetalPaint, never };

// When the hub is drawn with its own glass.
enum class DuziCentreGlassShown { always, withGlassMaterial, never };

struct DuziDesignLook {
    // The colour the shared lights have.
    static constexpr DuziGlowColour sharedLights = DuziGlowColour::blue;

    // The standard look's own values.
    double glass = 0.55;
    double edgeFade = 0;
    double hoverGloss = 0.6;
    double centreSize = 0.78;
    double centreGlass = 0.45;
    DuziGlowColour lights = sharedLights; // pointer light and slot light alike
    std::string_view pointerCustom = "#000FFF";
    std::string_view glowCustom = "#000FFF";
    bool gilded = false;
    DuziHoverLook hoverLook = DuziHoverLook::glow;

    // Rules.
    DuziDesignLights lightsRule = DuziDesignLights::shared;
    bool drawsMetalPaint = true; // false: the metal paint falls back to the automatic one
    bool hasGilding = false; // the gilded option exists; entering, it starts from the material
    DuziEdgeFadeShown edgeFadeShown = DuziEdgeFadeShown::never;
    DuziCentreGlassShown centreGlassShown = DuziCentreGlassShown::withGlassMaterial;
};

// Looked up by the design itself; a value outside the enumeration gets the original design's look.
const DuziDesignLook& duziDesignLook(DuziThemeKind design);

} // namespace vorn
