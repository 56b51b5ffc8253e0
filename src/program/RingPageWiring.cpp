#include "program/RingPageWiring.h"

#include "app/DuziController.h"
#include "app/DuziRingOpener.h"
#include "apprings/DuziAutomaticAppRings.h"
#include "apprings/DuziForegroundTracker.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "apprings/qt/DuziFillAppRingsSheetView.h"
#include "apprings/DuziRecentApps.h"
#include "model/DuziConfigurationStructure.h"
#include "program/AppRingMakingWiring.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsComponentsWiring.h"
#include "program/SettingsWindowWiring.h"
#include "platform/SystemAppearance.h"
#include "program/StarterDesktop.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/preview/DuziPreviewFit.h"
#include "settings/preview/qt/DuziRingPageView.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "settings/apprings/DuziFillAndReset.h"
#include "settings/apprings/DuziMouseButtonDialog.h"
#include "settings/apprings/DuziRefreshSuggestions.h"
#include "settings/root/qt/DuziModalLayerView.h"
#include "settings/slots/qt/DuziSymbolButton.h"
#include "settings/wallpaper/DuziWallpaperCache.h"


namespace vorn {

RingPageWiring::RingPageWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziWallpaperCache& wallpaper,
                               DuziRecentApps& recentApps)
    : window_(window), platform_(platform), wallpaper_(wallpaper), recentApps_(recentApps)
{
    window_.hostedViews().add(DuziHostedView::ringsColumns, [this](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView& view = context.view;
        // The open window's prompts, looked up when one is due: the window makes its pages first.
        auto prompts = [this]() -> DuziPromptCenter* {
            if (DuziSettingsWindow* settingsWindow = window_.window())
                if (DuziSettingsWindowController* open = settingsWindow->current()) return &open->prompts();
            return nullptr;
        };
        // One set of ring operations per window opening: they hold the opening's root view.
        if (!operations_ || operationsView_ != &view) {
            operations_ = std::make_unique<DuziRingOperations>(view, *this, [this, prompts]() -> DuziPromptCenter& {
                DuziPromptCenter* open = prompts();
                return open ? *open : closedPrompts_;
            });
            operationsView_ = &view;
        }
        DuziPreviewCardServices card{view, *operations_, *this, *this, *this, pieces_, prompts, &wallpaper_,
                                     [this] {
                                         SystemAppearance* appearance = platform_.systemAppearance();
                                         return appearance ? appearance->dark().value() : true;
                                     },
                                     {}, {}, {}};
        card.openFillSheet = [this, &view, prompts](const Uuid& duziID) { openFillSheet(view, duziID, prompts); };
        card.chooseSymbol = [&view](const Uuid& duziID) { presentSymbolPicker(view, duziID); };
        card.appActions = appChipActions();
        SettingsWindowWiring* windowWiring = &window_;
        auto hosted = [windowWiring, &view, subTab = context.subTab](DuziHostedView hostedView, QWidget* parent) {
            DuziHostedContext inner{view, parent, subTab, [&view] { view.modal().dismissAll(); }};
            return windowWiring->hostedViews().make(hostedView, inner, view.log());
        };
        return new DuziRingPageView(std::move(card), context.subTab, hosted, context.parent);
    });
}

void RingPageWiring::presentSymbolPicker(DuziSettingsView& view, const Uuid& duziID)
{
    DuziSettingsController& controller = view.controller();
    const auto& rings = controller.mainConfiguration().groups;
    const auto ring = std::find_if(rings.begin(), rings.end(), [&](const DuziGroup& g) { return g.id == duziID; });
    if (ring == rings.end()) return;
    auto onPick = [&controller, duziID](const std::string& symbol) {
        // The symbol belongs to the user's own ring, never to an app ring's copy of it.
        controller.endAppDuziEditing();
        controller.editConfiguration([&](DuziConfiguration& configuration) { setSymbol(configuration, symbol, duziID); });
    };
    auto onClose = [&view] { view.modal().dismissAll(); };
    view.modal().presentPopout(DuziPopoutRequest{"duzi-symbol", symbolPickerPopout(ring->symbol, onPick, onClose, &view.scheduler())});
}

void RingPageWiring::setRingOpener(DuziRingOpener* opener) { opener_ = opener; }

void RingPageWiring::setAppRingServices(DuziLogFile& logFile, AppRingMakingWiring& making, DuziMenuCommandService& menus)
{
    logFile_ = &logFile;
    making_ = &making;
    menus_ = &menus;
}

void RingPageWiring::openFillSheet(DuziSettingsView& view, const Uuid& duziID,
                                   const std::function<DuziPromptCenter*()>& prompts)
{
    if (!logFile_ || !window_.controllerAdapter().hasController()) return;
    DuziPopoutFactory factory = [this, &view, duziID, prompts](QWidget* parent) -> QWidget* {
        DuziPromptCenter* open = prompts();
        DuziFillSheetHost host = SettingsComponentsWiring::fillSheetHost(controller(), *logFile_);
        if (making_) host.categories = making_->categories();
        auto onClose = [&view] { view.modal().dismissAll(); };
        // The sheet stays; the editor and the preview move to the app ring, shown for this ring.
        auto onShow = [this, &view, duziID](const Uuid& profileID) {
            controller().chooseAppDuziForPreview(profileID, duziID);
            view.selectSlot(std::nullopt);
            const auto& rings = controller().configuration.value().groups;
            view.selectGroup(rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id));
        };
        return new DuziFillAppRingsSheetView(duziID, DuziPreviewFit::cardWidth(), std::move(host),
                                             open ? *open : closedPrompts_, onClose, onShow,
                                             SettingsComponentsWiring::appIcon, parent);
    };
    view.modal().presentPopout(DuziPopoutRequest{"fill-app-rings", std::move(factory)});
}

DuziAppChipActions RingPageWiring::appChipActions()
{
    DuziAppChipActions actions;
    DuziAppRingsPageHost* page = appRingsPage_;
    if (!page) return actions;
    // The app ring as it is when the dialog is asked for: one deleted meanwhile opens nothing.
    auto profile = [page](const Uuid& id) -> std::optional<DuziAppProfile> {
        for (const DuziAppProfile& candidate : page->appProfiles().value().profiles)
            if (candidate.id == id) return candidate;
        return std::nullopt;
    };
    actions.fill = [page, profile](const std::string& appName, const Uuid& id) {
        if (const auto found = profile(id)) confirmFillEmptyRings(*page, appName, *found);
    };
    actions.reset = [page, profile](const std::string& appName, const Uuid& id) {
        if (const auto found = profile(id)) confirmResetToAutomatic(*page, appName, *found);
    };
    actions.refreshSuggestions = [page, alive = std::weak_ptr<void>(alive_)](const DuziAppAssignment& app, const Uuid& id) {
        // The app's file names its version for a kept menu snapshot; an assignment without one looks it up.
        const std::string path = app.path ? *app.path : page->locateApp(app.bundleID).value_or("");
        refreshSuggestions(*page, DuziInstalledApp{app.bundleID, app.name, path}, id, alive);
    };
    actions.setMouseButton = [page](const std::string& bundleID, const std::string& appName) {
        presentMouseButtonDialog(DuziButtonDialogServices{page->prompts(), page->buttonRecorder(), page->buttonAssigner(),
                                                          page->scheduler(),
                                                          [page](bool mark) { page->setMarkSilentOnTimeout(mark); }},
                                 bundleID, appName);
    };
    return actions;
}

DuziController& RingPageWiring::controller() const { return window_.controllerAdapter().controller(); }

void RingPageWiring::editRingsWithUndo(const DuziSettingsController::Edit& edit) { controller().editRingsWithUndo(edit); }

std::optional<DuziEditedApp> RingPageWiring::editedApp() const
{
    const std::optional<Uuid> editing = controller().editingProfileID.value();
    if (!editing) return std::nullopt;
    for (const DuziAppAssignment& assignment : controller().appProfiles.value().assignments)
        if (assignment.profileID == *editing) return DuziEditedApp{assignment.bundleID, assignment.name};
    return std::nullopt;
}

std::vector<DuziAction> RingPageWiring::appTools(const std::string& bundleID, const DuziGroup& ring)
{
    // The app's plan for three full layers, read with its menus when it runs, less what the ring holds.
    std::optional<RunningApp> running;
    DuziRunningAppMenus readMenus;
    if (menus_) {
        running = menus_->runningApp(bundleID);
        readMenus = [menus = menus_](const RunningApp& app) { return menus->readMenuCommands(app); };
    }
    return previewAppDuziButtons(bundleID, ring, running, readMenus, making_ ? making_->categories() : DuziDesktopCategories{});
}

std::optional<DuziGroup> RingPageWiring::addIndependentDuzi(DuziConfiguration& configuration)
{
    return vorn::addIndependentDuzi(configuration, platform_.files(), starterDesktopOf(platform_.defaultApps()));
}

Published<std::size_t>& RingPageWiring::undoDepth()
{
    return window_.controllerAdapter().hasController() ? controller().undoDepth : noDepth_;
}

Published<std::size_t>& RingPageWiring::redoDepth()
{
    return window_.controllerAdapter().hasController() ? controller().redoDepth : noDepth_;
}

void RingPageWiring::undo() { controller().undo(); }
void RingPageWiring::redo() { controller().redo(); }

const DuziAppProfileSet& RingPageWiring::appProfiles() const
{
    return window_.controllerAdapter().hasController() ? controller().appProfiles.value() : noApps_;
}

std::vector<std::string> RingPageWiring::recentOrder() const { return recentApps_.order.value(); }

std::optional<std::string> RingPageWiring::frontmostApp(const std::function<bool(const std::string&)>& hasAppRing) const
{
    if (!frontApps_) return std::nullopt;
    const std::optional<AppWindowInfo> front =
        frontApps_->frontmostApp([&hasAppRing](std::string_view id) { return hasAppRing(std::string(id)); });
    if (!front || front->bundleIdentifier.empty()) return std::nullopt;
    return front->bundleIdentifier;
}

bool RingPageWiring::chosenByHand() const { return controller().previewSelection.value().chosenByHand; }

bool RingPageWiring::followedOnOpen() const { return controller().previewSelection.value().followedOnOpen; }

void RingPageWiring::setFollowedOnOpen()
{
    DuziPreviewSelection selection = controller().previewSelection.value();
    selection.followedOnOpen = true;
    controller().previewSelection.set(selection);
}

std::optional<std::string> RingPageWiring::lastDuziTarget() const
{
    return opener_ ? opener_->lastDuziTarget() : std::nullopt;
}

Published<std::uint64_t>& RingPageWiring::duziOpenStamp() { return opener_ ? opener_->duziOpenStamp : noOpenings_; }

Subscription RingPageWiring::watchFrontApp(std::function<void()> changed)
{
    // The recent list moves whenever another app comes to the front, which stands for the desktop's
    // activation notice.
    return recentApps_.order.subscribe([changed = std::move(changed)](const std::vector<std::string>&) { changed(); });
}

} // namespace vorn
