#include "settings/general/DuziGeneralPage.h"

#include "model/DuziBrand.h"

namespace vorn {

DuziGeneralTab generalTab(int subTab)
{
    switch (subTab) {
    case 1: return DuziGeneralTab::behaviour;
    case 2: return DuziGeneralTab::appearance;
    case 3: return DuziGeneralTab::yourSetup;
    default: return DuziGeneralTab::permissions;
    }
}

std::string generalTabSection(DuziGeneralTab tab)
{
    switch (tab) {
    case DuziGeneralTab::permissions: return "Permissions";
    case DuziGeneralTab::behaviour: return "The ring";
    case DuziGeneralTab::appearance: return "Vorn interface";
    case DuziGeneralTab::yourSetup: return "Profiles";
    }
    return {};
}

std::vector<DuziGeneralRowText> permissionRows()
{
    return {
        {"Accessibility", "For mouse buttons, and for slots that send a key combination."},
        {"Input Monitoring", "For the buttons your mouse keeps to itself."},
        {"Screen Recording", "So the preview shows your real desktop, live. Only the wallpaper is read,\nnever your "
                             "windows. Reopen " + DuziBrand::name + " after allowing it."},
        {"Open at login", DuziBrand::name + " waits in the tray."},
        {"Always available", "Keyboard shortcuts need no permission at all."},
    };
}

std::string permissionsFootnote()
{
    return DuziBrand::name + " reads your mouse through the device rule of its installation, so a new build keeps the "
           + "permissions you have already given it.";
}

std::string hardResetCaption()
{
    return "Puts every ring, every setting, back to how " + DuziBrand::name + " first opened. This cannot be undone.";
}

DuziPermissionBadgeLook permissionBadgeLook(bool granted, bool dark)
{
    const int ink = dark ? 246 : 30;
    if (granted) return {"Allowed", "checkmark", dark ? 255 : 0, dark ? 0 : 255};
    return {"Needs access", "exclamationmark.triangle", -1, ink};
}

std::vector<std::string> windowLookRows(VornMaterial material)
{
    switch (material) {
    case VornMaterial::plain: return {"Material"};
    case VornMaterial::frost: return {"Material", "Frost Transparency"};
    case VornMaterial::liquid: return {"Material", "Liquid Transparency"};
    }
    return {"Material"};
}

} // namespace vorn
