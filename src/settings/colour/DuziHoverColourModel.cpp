#include "settings/colour/DuziHoverColourModel.h"

#include "settings/colour/DuziHsb.h"
#include "settings/colour/DuziHueBarMaths.h"

#include <cmath>

namespace vorn {

namespace {

bool designsOwn(DuziGlowColour colour) { return colour == DuziGlowColour::slot || colour == DuziGlowColour::blue; }

} // namespace

Rgba DuziHoverColourModel::lightColour() const
{
    if (designsOwn(appearance.glowColour) || !choiceColour) return designOwn;
    return choiceColour(appearance.glowColour);
}

Rgba DuziHoverColourModel::presetFill(DuziGlowColour colour) const
{
    if (colour == DuziGlowColour::blue || !choiceColour) return designOwn;
    return choiceColour(colour);
}

std::string DuziHoverColourModel::presetLabel(DuziGlowColour colour)
{
    if (colour == DuziGlowColour::blue) return "The design's own";
    return std::string(title(colour));
}

bool DuziHoverColourModel::defaultEnabled() const
{
    if (!designsOwn(appearance.glowColour)) return true;
    if (prismFace()) return !(std::abs(appearance.prismHue - 0.55) < 0.002);
    return false;
}

Rgba DuziHoverColourModel::prismColour() const { return DuziHueBarMaths::colourOf(appearance.prismHue); }

double DuziHoverColourModel::hueOf(const Rgba& colour) { return DuziHsb::of(colour).hue; }

} // namespace vorn
