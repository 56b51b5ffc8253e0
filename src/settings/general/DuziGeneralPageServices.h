#pragma once
// What the General page reads and writes, handed in by the window: bindings onto the controller's
// and the window's state, the window look, the prompts, the setup flows and the page's actions.

#include "base/Subscription.h"
#include "kit/ControlModels.h"
#include "platform/DesktopAccess.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziPromptCenter;
class DuziSearchGlowState;
class DuziSearchJump;
class DuziSetupFlows;
class VornInterface;

struct DuziGeneralPageServices {
    VornInterface& interface;
    DuziPromptCenter& prompts;
    DuziSetupFlows& setup;
    DuziSearchJump* jump = nullptr;
    DuziSearchGlowState* glow = nullptr;

    std::function<bool()> trustedForInput;
    std::function<bool()> canReadDevices;
    std::function<bool()> screenCaptureGranted;
    Binding<bool> opensAtLogin;   // a write may be refused: read it again afterwards
    Binding<int> activation;      // 0 release, 1 click
    Binding<bool> usesAppIcons;

    // What the desktop gives, and switching its accessibility on; unset, the installed DesktopAccess
    // answers. Read when the page appears and when a row's button is pressed, never at rest.
    std::function<DesktopAccessState()> desktopAccess;
    std::function<std::optional<std::string>()> turnOnAccessibility;
    // Puts text on the clipboard (the device steps' commands); unset, the application's clipboard.
    std::function<void(const std::string&)> copyText;

    // The badges' buttons: read the grant again (and explain where it comes from).
    std::function<void()> checkAccessibility;
    std::function<void()> checkInputMonitoring;
    std::function<void()> checkScreenRecording;
    std::function<void()> openSupportPage;
    std::function<void()> openTroubleshooting;
    std::function<void()> openChangelog;
    // The page's hooks: appear (takes the permission watch, reads the grants and the login entry),
    // disappear (gives the watch back).
    std::function<void()> appeared;
    std::function<void()> disappeared;
    // Calls back whenever what the page shows may have changed.
    std::function<Subscription(std::function<void()>)> observe;
};

} // namespace vorn
