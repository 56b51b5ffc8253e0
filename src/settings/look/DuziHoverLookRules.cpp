#include "settings/look/DuziHoverLookRules.h"

#include "model/DuziCaseNames.h"

#include <algorithm>

namespace vorn {

std::vector<DuziHoverLook> DuziHoverLookRules::options(DuziThemeKind design)
{
    std::vector<DuziHoverLook> looks{DuziHoverLook::glow, DuziHoverLook::gem, DuziHoverLook::prism,
                                     DuziHoverLook::focus, DuziHoverLook::magnet};
    if (design == DuziThemeKind::chrome) looks.erase(looks.begin());
    return looks;
}

DuziHoverLook DuziHoverLookRules::shown(const DuziAppearance& look)
{
    if (look.theme == DuziThemeKind::chrome && look.hoverLook == DuziHoverLook::glow) return DuziHoverLook::gem;
    return look.hoverLook;
}

void DuziHoverLookRules::selectHoverLook(DuziAppearance& look, DuziHoverLook next)
{
    if (next == look.hoverLook) return;
    look.lookLights[std::string(duziCaseName(look.hoverLook))] =
        look.glowColour == DuziGlowColour::custom ? look.glowCustom : std::string(duziCaseName(look.glowColour));
    look.hoverLook = next;
    const auto kept = look.lookLights.find(std::string(duziCaseName(next)));
    if (kept != look.lookLights.end() && !kept->second.empty() && kept->second.front() == '#') {
        look.glowColour = look.pointerColour = DuziGlowColour::custom;
        look.glowCustom = look.pointerCustom = kept->second;
        return;
    }
    DuziGlowColour colour = DuziGlowColour::blue;
    if (kept != look.lookLights.end()) colour = duziCaseNamed<DuziGlowColour>(kept->second).value_or(DuziGlowColour::blue);
    look.glowColour = look.pointerColour = colour;
}

void DuziHoverLookRules::setLight(DuziAppearance& look, double value)
{
    look.pointerLight = value;
    look.hoverGloss = value;
}

void DuziHoverLookRules::setLightSize(DuziAppearance& look, double value)
{
    look.glowSize = value;
    look.pointerSize = std::clamp(value, 0.3, 2.5);
}

std::vector<DuziHoverLookRules::Change> DuziHoverLookRules::presetChosen(DuziGlowColour colour)
{
    return {[colour](DuziAppearance& a) {
        a.glowColour = a.pointerColour = colour;
        a.pointerColourMatchesGlow = true;
    }};
}

std::vector<DuziHoverLookRules::Change> DuziHoverLookRules::customChosen(const DuziAppearance& current, const std::string& code)
{
    std::vector<Change> changes{[code](DuziAppearance& a) {
        a.glowCustom = a.pointerCustom = code;
        a.pointerColourMatchesGlow = true;
    }};
    if (current.glowColour != DuziGlowColour::custom)
        changes.push_back([](DuziAppearance& a) {
            a.glowColour = a.pointerColour = DuziGlowColour::custom;
            a.pointerColourMatchesGlow = true;
        });
    return changes;
}

std::vector<DuziHoverLookRules::Change> DuziHoverLookRules::defaultChosen(const DuziAppearance& current)
{
    std::vector<Change> changes = presetChosen(DuziGlowColour::blue);
    if (current.hoverLook == DuziHoverLook::prism)
        changes.push_back([](DuziAppearance& a) { a.prismHue = kDefaultPrismHue; });
    return changes;
}

std::vector<DuziHoverLookRules::Change> DuziHoverLookRules::prismHueChosen(double hue)
{
    return {[hue](DuziAppearance& a) { a.prismHue = hue; }};
}

} // namespace vorn
