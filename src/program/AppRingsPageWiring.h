#pragma once
// The App rings page in the settings window: registered as the window's Apps sub-tab over the real
// controller, the installed-app discovery and desktop entries, the running apps and their menus,
// the open window's prompts and panels, and the application's key monitors.

#include "settings/apprings/DuziAppRingsPageHost.h"
#include "kit/DuziPromptCenter.h"
#include "settings/recording/qt/DuziQtKeyEventMonitors.h"

class QWidget;

namespace vorn {

class AppRingMakingWiring;
class DuziController;
class DuziMenuCommandService;
class DuziSettingsView;
class SettingsWindowWiring;

class AppRingsPageWiring final : public DuziAppRingsPageHost {
public:
    AppRingsPageWiring(SettingsWindowWiring& window, AppRingMakingWiring& making, DuziMenuCommandService& menus,
                       Scheduler& main);
    AppRingsPageWiring(const AppRingsPageWiring&) = delete;
    AppRingsPageWiring& operator=(const AppRingsPageWiring&) = delete;

    Published<DuziAppProfileSet>& appProfiles() override;
    Published<DuziConfiguration>& configuration() override;
    const DuziConfiguration& mainConfiguration() const override;
    Published<std::optional<Uuid>>& editingProfileID() override;
    Published<std::optional<std::string>>& focusedAppID() override;
    bool isTrustedForInput() const override;
    void editAppProfiles(const AppRingsEdit& change) override;
    void setAppRingsEnabled(bool enabled) override;
    void setAppDuziTargeting(DuziAppTargeting targeting) override;
    void switchAppDuziOn(const std::string& bundleID, bool on) override;
    void saveIfEditingAppDuzi() override;
    DuziAssignApplyResult setAppMouseInput(const std::string& bundleID, std::optional<std::int64_t> mouseButton,
                                           std::optional<DuziHIDSignature> device) override;
    DuziButtonRecorder& buttonRecorder() override;
    DuziButtonAssigner& buttonAssigner() override;
    void setMarkSilentOnTimeout(bool mark) override;
    void editAppRing(const Uuid& profileID) override;
    Published<std::vector<DuziInstalledApp>>& installedApps() override;
    Published<bool>& installedAppsLoading() override;
    void refreshInstalledApps() override;
    std::optional<std::string> locateApp(const std::string& bundleID) override;
    std::optional<std::string> ownBundleID() const override { return std::string("vorn"); }
    DuziDesktopCategories categories() override;
    std::optional<RunningApp> runningApp(const std::string& bundleID) override;
    DuziRunningAppMenus menuReader() override;
    void captureMenus(const RunningApp& app, double budget, std::function<void(DuziMenuSnapshot)> done) override;
    void saveMenuCache(const DuziMenuSnapshot& snapshot) override;
    std::optional<DuziMenuSnapshot> loadMenuCache(const std::string& bundleID,
                                                  const std::optional<std::string>& version) override;
    std::optional<std::string> installedVersion(const std::string& path) override;
    DuziFileChooser& files() override;
    std::optional<std::string> chooseAppFile(std::string_view message) override;
    DuziKeyEventMonitors& keyMonitors() override { return keys_; }
    DuziPromptCenter& prompts() override;
    Scheduler& scheduler() override { return main_; }
    double wallClock() const override;

private:
    DuziController& controller() const;
    QWidget* openWindow() const;

    SettingsWindowWiring& window_;
    AppRingMakingWiring& making_;
    DuziMenuCommandService& menus_;
    Scheduler& main_;
    DuziQtKeyEventMonitors keys_;
    // Dialogs asked for while no window is open go nowhere.
    DuziPromptCenter closedPrompts_;
    DuziSettingsView* view_ = nullptr; // the open window's root view, for opening an app ring
    std::unique_ptr<DuziFileChooser> panels_;
};

} // namespace vorn
