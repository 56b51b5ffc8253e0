#pragma once
// The rings page in the settings window: registered as the window's rings columns over the ring
// controller (its undo history and edit step), the ring opener (which ring opened for which app),
// the app in front and the recent apps, the desktop picture cache and the designs' own pieces.

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "settings/preview/DuziAppSwitcher.h"
#include "settings/preview/DuziChipMenus.h"
#include "settings/preview/DuziEditHistory.h"
#include "kit/DuziPromptCenter.h"
#include "settings/preview/DuziRingOperations.h"

#include <memory>

namespace vorn {

class AppRingMakingWiring;
class DuziAppRingsPageHost;
class DuziController;
class DuziLogFile;
class DuziMenuCommandService;
class DuziForegroundTracker;
class DuziRecentApps;
class DuziRingOpener;
class DuziWallpaperCache;
class ProgramPlatform;
class SettingsWindowWiring;

class RingPageWiring final : public DuziRingEditingHost, public DuziEditHistory, public DuziSwitcherHost {
public:
    RingPageWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziWallpaperCache& wallpaper,
                   DuziRecentApps& recentApps);
    RingPageWiring(const RingPageWiring&) = delete;
    RingPageWiring& operator=(const RingPageWiring&) = delete;

    // At launch, once they exist.
    void setRingOpener(DuziRingOpener* opener);
    void setFrontApps(DuziForegroundTracker* frontApps) { frontApps_ = frontApps; }
    // The fill sheet's log and the edited app's further tools: its desktop entry and running menus.
    void setAppRingServices(DuziLogFile& logFile, AppRingMakingWiring& making, DuziMenuCommandService& menus);
    // The App rings page's dialogs, which an app chip's menu and the app-ring note open.
    void setAppRingsPage(DuziAppRingsPageHost& page) { appRingsPage_ = &page; }

    // DuziRingEditingHost
    void editRingsWithUndo(const DuziSettingsController::Edit& edit) override;
    std::optional<DuziEditedApp> editedApp() const override;
    std::vector<DuziAction> appTools(const std::string& bundleID, const DuziGroup& ring) override;
    std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration) override;

    // DuziEditHistory
    Published<std::size_t>& undoDepth() override;
    Published<std::size_t>& redoDepth() override;
    void undo() override;
    void redo() override;

    // DuziSwitcherHost
    const DuziAppProfileSet& appProfiles() const override;
    std::vector<std::string> recentOrder() const override;
    std::optional<std::string> frontmostApp(const std::function<bool(const std::string&)>& hasAppRing) const override;
    bool chosenByHand() const override;
    bool followedOnOpen() const override;
    void setFollowedOnOpen() override;
    std::optional<std::string> lastDuziTarget() const override;
    Published<std::uint64_t>& duziOpenStamp() override;
    Subscription watchFrontApp(std::function<void()> changed) override;

private:
    DuziController& controller() const;
    // The symbol choice for one of the user's own rings, from its chip's menu or a double-click.
    static void presentSymbolPicker(DuziSettingsView& view, const Uuid& duziID);
    // Puts the fill sheet for a main ring into the window's modal layer.
    void openFillSheet(DuziSettingsView& view, const Uuid& duziID,
                       const std::function<DuziPromptCenter*()>& prompts);
    // The App rings page's fill, reset, suggestions and mouse-button dialogs for one app's ring.
    DuziAppChipActions appChipActions();

    SettingsWindowWiring& window_;
    ProgramPlatform& platform_;
    DuziWallpaperCache& wallpaper_;
    DuziRecentApps& recentApps_;
    DuziRingOpener* opener_ = nullptr;
    DuziForegroundTracker* frontApps_ = nullptr;
    DuziLogFile* logFile_ = nullptr;
    AppRingMakingWiring* making_ = nullptr;
    DuziMenuCommandService* menus_ = nullptr;
    DuziAppRingsPageHost* appRingsPage_ = nullptr;
    // Held weakly by a menu reading that outlives nothing but the program.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    DuziDesignKit pieces_;
    // Before launch: nothing opened, nothing to undo.
    Published<std::uint64_t> noOpenings_{0};
    Published<std::size_t> noDepth_{0};
    DuziAppProfileSet noApps_;
    // Dialogs asked for while no window is open go nowhere.
    DuziPromptCenter closedPrompts_;
    std::unique_ptr<DuziRingOperations> operations_;
    DuziSettingsView* operationsView_ = nullptr;
};

} // namespace vorn
