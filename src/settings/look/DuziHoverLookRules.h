#pragma once
// The Hover sub-tab's rules: which hover looks a design offers, the colour each look remembers, the
// light's strength and size, and the four ways the light colour control writes the look.

#include "model/DuziAppearance.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct DuziHoverLookRules {
    static constexpr double kDefaultPrismHue = 0.55;

    // Chrome has no "Original" look: its stored glow reads as Edge.
    static std::vector<DuziHoverLook> options(DuziThemeKind design);
    static DuziHoverLook shown(const DuziAppearance& look);
    // Switches the hover look, keeping the colour of the look left in `lookLights` and bringing back
    // the colour the new look had ("#…" a custom colour, a case name that colour, anything else blue).
    // Choosing the look already in force changes nothing.
    static void selectHoverLook(DuziAppearance& look, DuziHoverLook next);

    // "Light": the stronger of the pointer light and the hover gloss; writing sets both.
    static double light(const DuziAppearance& look) { return std::max(look.pointerLight, look.hoverGloss); }
    static void setLight(DuziAppearance& look, double value);
    // "Light size": the pointer's light follows within 0.3...2.5.
    static void setLightSize(DuziAppearance& look, double value);

    // The light colour control's writes, each as the changes to apply in order (one edit each).
    using Change = std::function<void(DuziAppearance&)>;
    static std::vector<Change> presetChosen(DuziGlowColour colour);
    static std::vector<Change> customChosen(const DuziAppearance& current, const std::string& code);
    static std::vector<Change> defaultChosen(const DuziAppearance& current);
    static std::vector<Change> prismHueChosen(double hue);
};

} // namespace vorn
