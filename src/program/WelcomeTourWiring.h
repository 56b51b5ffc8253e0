#pragma once
// The welcome tour, registered with the settings window's hosted views: the tour over the window's
// root state (page, tabs, closing), the controller's permission watch, the desktop's reduce-motion
// setting and the display's pointer warp.

namespace vorn {

class ProgramPlatform;
class SettingsWindowWiring;

class WelcomeTourWiring {
public:
    WelcomeTourWiring(ProgramPlatform& platform, SettingsWindowWiring& settingsWindow);
    WelcomeTourWiring(const WelcomeTourWiring&) = delete;
    WelcomeTourWiring& operator=(const WelcomeTourWiring&) = delete;

private:
    ProgramPlatform& platform_;
};

} // namespace vorn
