/*
 * Registers a factory with the settings window that builds the welcome tour's view on request. The
 * factory hands the tour a set of callbacks that lead back to the live settings view, its
 * controller and the platform, so page changes made by the tour go through the same view the user
 * sees.
 */
#include "program/WelcomeTourWiring.h"

#include "platform/PointerWarp.h"
#include "platform/SystemAppearance.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "settings/root/DuziNotificationCentre.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"
#include "tour/qt/DuziWelcomeTourView.h"

namespace vorn {

// The registered factory captures this object and reads platform_ when called, so the object has
// to outlive the calls.
WelcomeTourWiring::WelcomeTourWiring(ProgramPlatform& platform, SettingsWindowWiring& settingsWindow) : platform_(platform)
{
    settingsWindow.hostedViews().add(DuziHostedView::welcomeTour, [this](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView& view = context.view;
        // These callbacks hold the view by reference and are valid only while it exists.
        DuziWelcomeTourHost host;
        host.settingsPage = [&view] { return view.page(); };
        host.setSettingsPage = [&view](DuziSettingsPage page) { view.setPage(page); };
        // The tour's tabs skip the app-ring rules: walking past the Apps tab edits no app's ring.
        host.selectSubTab = [&view](DuziSettingsPage page, int tab) { view.storeSubTab(page, tab); };
        host.close = context.close;
        host.watchPermissions = [&view] { view.controller().watchPermissions(); };
        host.unwatchPermissions = [&view] { view.controller().unwatchPermissions(); };
        // The appearance is looked up at each call; without one, motion is not reduced.
        host.reduceMotion = [this] {
            SystemAppearance* look = platform_.systemAppearance();
            return look && look->reduceMotion().value();
        };
        std::function<bool(int, int)> warp;
        // Without a pointer warp on the platform, the function stays empty.
        if (PointerWarp* pointer = platform_.pointerWarp()) warp = [pointer](int x, int y) { return pointer->warpTo(x, y); };
        return new DuziWelcomeTourView({view.scheduler(), TourRegistry::shared(), std::move(host), std::move(warp)},
                                       context.parent);
    });
}

} // namespace vorn
