#include "settings/general/DuziNavPill.h"

#include "model/DuziBrand.h"

#include <algorithm>

namespace vorn {

std::vector<DuziSettingsPage> pageBarPages()
{
    return {DuziSettingsPage::rings, DuziSettingsPage::motion, DuziSettingsPage::general, DuziSettingsPage::about};
}

std::string pageTitle(DuziSettingsPage page)
{
    switch (page) {
    case DuziSettingsPage::rings: return DuziBrand::name;
    case DuziSettingsPage::appearance: return "Appearance";
    case DuziSettingsPage::motion: return "Effects";
    case DuziSettingsPage::general: return "General";
    case DuziSettingsPage::about: return "About";
    }
    return {};
}

DuziNavPillLook navPillLook(bool selected, bool hovering, bool dark)
{
    if (selected) return {dark ? 246 : 30, 1.0, 0.16, true};
    const double opacity = hovering ? (dark ? 1.0 : 0.9) : (dark ? 0.92 : 0.78);
    return {dark ? 203 : 30, opacity, hovering ? 0.07 : 0.0, false};
}

DuziNavPillLook navPillLookAt(bool selected, double hover, bool dark)
{
    const DuziNavPillLook rest = navPillLook(selected, false, dark);
    const DuziNavPillLook lit = navPillLook(selected, true, dark);
    const double t = std::clamp(hover, 0.0, 1.0);
    return {rest.titleGrey, rest.titleOpacity + (lit.titleOpacity - rest.titleOpacity) * t,
            rest.capsuleInk + (lit.capsuleInk - rest.capsuleInk) * t, rest.strokesRim};
}

} // namespace vorn
