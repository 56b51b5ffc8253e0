#pragma once
// The light colour control's rules: the colour the light shows now, the presets' fills and names, the
// prism face's hue, and when "Default" has nothing to do. The colours of the design come in from the
// ring view's look (the design's own highlight, and each glow choice's colour) so this stays plain.

#include "base/Rgba.h"
#include "model/DuziAppearance.h"

#include <functional>
#include <string>

namespace vorn {

struct DuziHoverColourModel {
    DuziAppearance appearance;
    // The design's own highlight colour, and a glow choice's colour, in the desktop's scheme.
    Rgba designOwn;
    std::function<Rgba(DuziGlowColour)> choiceColour;

    bool prismFace() const { return appearance.hoverLook == DuziHoverLook::prism; }
    // The design's own colour for blue and slot; else that choice's colour (custom: its code's).
    Rgba lightColour() const;
    // The preset buttons: blue stands for the design's own colour.
    Rgba presetFill(DuziGlowColour colour) const;
    static std::string presetLabel(DuziGlowColour colour);
    // "Default" has nothing to do at the design's colour (and, for prism, at the default hue).
    bool defaultEnabled() const;
    // The prism bar shows and writes hues only.
    Rgba prismColour() const;
    // The hue a colour written on the prism bar stands for.
    static double hueOf(const Rgba& colour);
};

} // namespace vorn
