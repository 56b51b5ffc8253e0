#include "program/AppRingsPageWiring.h"

#include "app/DuziController.h"
#include "apprings/menus/DuziAppVersion.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "program/AppRingMakingWiring.h"
#include "program/SettingsWindowWiring.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/apprings/qt/DuziAppRingsCardView.h"
#include "settings/apprings/qt/DuziAppRingsTab.h"
#include "settings/apprings/qt/DuziQtAppChooser.h"
#include "settings/general/qt/DuziQtFileChooser.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "platform/DesktopAppIndex.h"

#include <chrono>

namespace vorn {
namespace {

// The panels over the window open now; nothing is chosen once it has gone.
class PanelsOverOpenWindow final : public DuziFileChooser {
public:
    explicit PanelsOverOpenWindow(std::function<QWidget*()> window) : window_(std::move(window)) {}
    std::optional<std::string> chooseFileToOpen(std::string_view message) override
    {
        DuziQtFileChooser panels(window_());
        return panels.chooseFileToOpen(message);
    }
    std::optional<std::string> chooseFileToSave(std::string_view proposedName, std::string_view message) override
    {
        DuziQtFileChooser panels(window_());
        return panels.chooseFileToSave(proposedName, message);
    }

private:
    std::function<QWidget*()> window_;
};

} // namespace

AppRingsPageWiring::AppRingsPageWiring(SettingsWindowWiring& window, AppRingMakingWiring& making,
                                       DuziMenuCommandService& menus, Scheduler& main)
    : window_(window), making_(making), menus_(menus), main_(main),
      panels_(std::make_unique<PanelsOverOpenWindow>([this] { return openWindow(); }))
{
    window_.hostedViews().add(DuziHostedView::appRingsTab, [this](const DuziHostedContext& context) -> QWidget* {
        view_ = &context.view;
        auto* tab = new DuziAppRingsTab(*this, context.parent);
        tab->card()->setSearch(&context.view.jump(), &context.view.glow());
        return tab;
    });
}

DuziController& AppRingsPageWiring::controller() const { return window_.controllerAdapter().controller(); }

QWidget* AppRingsPageWiring::openWindow() const
{
    if (DuziSettingsWindow* settingsWindow = window_.window())
        if (DuziSettingsWindowController* open = settingsWindow->current()) return open->window();
    return nullptr;
}

Published<DuziAppProfileSet>& AppRingsPageWiring::appProfiles() { return controller().appProfiles; }
Published<DuziConfiguration>& AppRingsPageWiring::configuration() { return controller().configuration; }
const DuziConfiguration& AppRingsPageWiring::mainConfiguration() const { return controller().mainConfiguration(); }
Published<std::optional<Uuid>>& AppRingsPageWiring::editingProfileID() { return controller().editingProfileID; }
Published<std::optional<std::string>>& AppRingsPageWiring::focusedAppID() { return window_.controllerAdapter().focusedAppID(); }
bool AppRingsPageWiring::isTrustedForInput() const { return controller().isTrustedForInput.value(); }
void AppRingsPageWiring::editAppProfiles(const AppRingsEdit& change) { controller().editAppProfiles(change); }
void AppRingsPageWiring::setAppRingsEnabled(bool enabled) { controller().setAppRingsEnabled(enabled); }
void AppRingsPageWiring::setAppDuziTargeting(DuziAppTargeting targeting) { controller().setAppDuziTargeting(targeting); }
void AppRingsPageWiring::switchAppDuziOn(const std::string& bundleID, bool on) { controller().switchAppDuziOn(bundleID, on); }
void AppRingsPageWiring::saveIfEditingAppDuzi() { controller().saveIfEditingAppDuzi(); }

DuziAssignApplyResult AppRingsPageWiring::setAppMouseInput(const std::string& bundleID,
                                                           std::optional<std::int64_t> mouseButton,
                                                           std::optional<DuziHIDSignature> device)
{
    return controller().setAppMouseInput(bundleID, mouseButton, device);
}

DuziButtonRecorder& AppRingsPageWiring::buttonRecorder() { return controller().buttonRecorder(); }
DuziButtonAssigner& AppRingsPageWiring::buttonAssigner() { return controller().buttonAssigner(); }
void AppRingsPageWiring::setMarkSilentOnTimeout(bool mark) { controller().markSilentOnTimeout = mark; }

void AppRingsPageWiring::editAppRing(const Uuid& profileID)
{
    if (view_) view_->editAppDuzi(profileID);
}

Published<std::vector<DuziInstalledApp>>& AppRingsPageWiring::installedApps() { return making_.discovery().apps; }
Published<bool>& AppRingsPageWiring::installedAppsLoading() { return making_.discovery().isLoading; }
void AppRingsPageWiring::refreshInstalledApps() { making_.discovery().refresh(false); }
std::optional<std::string> AppRingsPageWiring::locateApp(const std::string& bundleID) { return making_.desktopFile(bundleID); }
DuziDesktopCategories AppRingsPageWiring::categories() { return making_.categories(); }
std::optional<RunningApp> AppRingsPageWiring::runningApp(const std::string& bundleID) { return menus_.runningApp(bundleID); }

DuziRunningAppMenus AppRingsPageWiring::menuReader()
{
    return [menus = &menus_](const RunningApp& app) { return menus->readMenus(app); };
}

void AppRingsPageWiring::captureMenus(const RunningApp& app, double budget, std::function<void(DuziMenuSnapshot)> done)
{
    menus_.captureMenus(app, budget, std::move(done));
}

void AppRingsPageWiring::saveMenuCache(const DuziMenuSnapshot& snapshot) { menus_.saveMenuCache(snapshot); }

std::optional<DuziMenuSnapshot> AppRingsPageWiring::loadMenuCache(const std::string& bundleID,
                                                                  const std::optional<std::string>& version)
{
    return menus_.loadMenuCache(bundleID, version);
}

std::optional<std::string> AppRingsPageWiring::installedVersion(const std::string& path) { return menuAppVersion(path); }

DuziFileChooser& AppRingsPageWiring::files() { return *panels_; }

std::optional<std::string> AppRingsPageWiring::chooseAppFile(std::string_view message)
{
    const auto folders = DesktopAppIndex::standardFolders();
    return chooseDesktopEntry(openWindow(), message, folders.empty() ? std::string() : folders.front().string());
}

DuziPromptCenter& AppRingsPageWiring::prompts()
{
    if (DuziSettingsWindow* settingsWindow = window_.window())
        if (DuziSettingsWindowController* open = settingsWindow->current()) return open->prompts();
    return closedPrompts_;
}

double AppRingsPageWiring::wallClock() const
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace vorn
