#pragma once
// The page bar's rules: which pages it offers (every page but Appearance, in order), a pill's title,
// and the look of a pill: its title's grey and opacity, and the ink behind it.

#include "kit/DuziSettingsPage.h"

#include <string>
#include <vector>

namespace vorn {

// rings, motion, general, about.
std::vector<DuziSettingsPage> pageBarPages();
// The brand name for the rings page, then "Appearance", "Effects", "General", "About".
std::string pageTitle(DuziSettingsPage page);

struct DuziNavPillLook {
    int titleGrey = 0;
    double titleOpacity = 1;
    double capsuleInk = 0; // opacity of white (dark) or black (light) behind the title; 0: none
    bool strokesRim = false;
};
DuziNavPillLook navPillLook(bool selected, bool hovering, bool dark);
// The look on its way between resting (hover 0) and hovered (hover 1); hover eases over 0.12 s.
inline constexpr double kNavPillHoverSeconds = 0.12;
DuziNavPillLook navPillLookAt(bool selected, double hover, bool dark);

} // namespace vorn
