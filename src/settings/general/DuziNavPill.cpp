#include "settings/general/DuziNavPill.h"

#include "model/DuziBrand.h"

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

} // namespace vorn
