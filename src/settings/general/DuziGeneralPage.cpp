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
    std::vector<DuziGeneralRowText> rows;
    for (const DuziAccessRow& row : accessRows({})) rows.push_back({row.title, row.caption});
    rows.push_back({"Open at login", DuziBrand::name + " waits in the tray."});
    rows.push_back({"Always available", "Keyboard shortcuts need no permission at all."});
    return rows;
}

std::string permissionsFootnote()
{
    return DuziBrand::name + " reads your mouse through the device rule of its installation, so a new build keeps the "
           + "access you have already given it.";
}

std::vector<DuziAccessRow> accessRows(const DesktopAccessState& state)
{
    using A = DuziAccessRow::Action;
    const std::string& brand = DuziBrand::name;
    std::vector<DuziAccessRow> rows;

    DuziAccessRow bus{"Accessibility bus", "", "", false, "Check Again", A::checkAgain};
    switch (state.accessibility) {
    case DesktopAccessState::Accessibility::on:
        bus.caption = "On. Other apps show their menus to " + brand + ", for buttons made from an app's menu.";
        bus.badge = "On";
        bus.good = true;
        break;
    case DesktopAccessState::Accessibility::off:
        bus.caption = "The bus answers, but the desktop's accessibility is off: Qt and Chromium apps hide their menus "
                      "until it is on. Apps opened before you turn it on need a restart.";
        bus.badge = "Off";
        bus.button = "Turn On";
        bus.action = A::turnOnAccessibility;
        break;
    case DesktopAccessState::Accessibility::notRunning:
        bus.caption = "The accessibility bus does not answer, so other apps' menus cannot be read. Install the "
                      "desktop's accessibility service (at-spi2-core) and sign in again.";
        bus.badge = "Not running";
        break;
    }
    rows.push_back(bus);

    DuziAccessRow devices{"Device access", "", "", true, "How to Allow…", A::showDeviceSteps};
    if (state.mice == 0) {
        devices.caption = "For the buttons your mouse keeps to itself. No mouse " + brand + " reads is connected now.";
        devices.badge = "No mouse";
    } else if (state.devicesReadable()) {
        devices.caption = "For the buttons your mouse keeps to itself. " + brand + " can read them.";
        devices.badge = "Readable";
        devices.button = "Check Again";
        devices.action = A::checkAgain;
    } else {
        const int closed = state.mice - state.readableMice;
        devices.caption = "For the buttons your mouse keeps to itself. " + std::to_string(closed) + " of "
                          + std::to_string(state.mice) + " device nodes cannot be read yet.";
        devices.badge = "Needs access";
        devices.good = false;
    }
    rows.push_back(devices);

    DuziAccessRow session{"X11 session", "", "", true, "", A::none};
    if (state.wayland) {
        session.caption = waylandNotice();
        session.badge = "XWayland";
        session.good = false;
    } else {
        session.caption = "Shortcuts and mouse buttons reach " + brand + " over every window.";
        session.badge = "X11";
    }
    rows.push_back(session);
    return rows;
}

std::string waylandNotice()
{
    const std::string& brand = DuziBrand::name;
    return "This is a Wayland session, so " + brand + " runs through XWayland: its shortcut and mouse buttons reach it "
           "only while an X11 window has the focus, and the ring may open at the screen's centre. Sign in to an X11 "
           "session for all of it.";
}

std::string deviceAccessSteps()
{
    return DuziBrand::name + " reads a mouse's own buttons from its device node (/dev/hidraw…). The device rule that "
           "comes with it (data/udev/70-vorn.rules) gives the person at the seat that access:\n\n"
           "1. In a terminal, in " + DuziBrand::name + "'s folder, copy the rule and load it:\n"
           + deviceAccessCommands() + "\n\n"
           "2. Unplug the mouse, or its receiver, and plug it in again.\n\n"
           "3. Press Check Again.";
}

DuziGlassDialog deviceAccessDialog(std::function<void()> checkAgain, std::function<void(const std::string&)> copyText)
{
    DuziGlassDialog dialog;
    dialog.title = "Allow device access";
    dialog.message = deviceAccessSteps();
    dialog.confirmTitle = "Check Again";
    dialog.cancelTitle = "Copy Commands";
    dialog.symbol = "computermouse.fill";
    dialog.onConfirm = [checkAgain = std::move(checkAgain)](const std::string&) { checkAgain(); };
    dialog.onCancel = [copyText = std::move(copyText)] { copyText(deviceAccessCommands()); };
    return dialog;
}

std::string accessibilityTurnedOnText(const std::optional<std::string>& failure)
{
    if (failure) return "The desktop's accessibility could not be turned on: " + *failure;
    return "The desktop's accessibility is on. Apps that were open before show their menus after you restart them.";
}

std::string hardResetCaption()
{
    return "Puts every ring, every setting, back to how " + DuziBrand::name + " first opened. This cannot be undone.";
}

DuziPermissionBadgeLook permissionBadgeLook(const std::string& label, bool good, bool dark)
{
    const int ink = dark ? 246 : 30;
    if (good) return {label, "checkmark", dark ? 255 : 0, dark ? 0 : 255};
    return {label, "exclamationmark.triangle", -1, ink};
}

DuziPermissionBadgeLook permissionBadgeLook(bool granted, bool dark)
{
    return permissionBadgeLook(granted ? "Allowed" : "Needs access", granted, dark);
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
