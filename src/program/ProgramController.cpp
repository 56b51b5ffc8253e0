#include "program/ProgramController.h"

#include "apprings/DuziAppRingSetEdits.h"
#include "diagnostics/DuziLaunchDiagnostics.h"
#include "duzi/view/DuziIconCaches.h"
#include "program/StarterDesktop.h"

namespace vorn {

// The panel service gets functions instead of a panel, so constructing it makes none; the panel is
// fetched when a call needs it.
ProgramController::ProgramController(ProgramServices& services, LiveController& live, std::function<void()> terminate)
    : services_(services), triggerClaimsStandIn_(services.logFile), panelStandIn_(services.logFile),
      panelService_([&services]() -> DuziPanel& { return services.ringPanel(); },
                    [&services] { return services.ringPanelMade(); }, [this] { designWarmUp_.start(); })
{
    ProgramPlatform& platform = services.platform;
    const auto ringPanel = [&services]() -> DuziPanel& { return services.ringPanel(); };
    // These return whatever the live controller holds at the moment of the call. Before the
    // delegate has made a controller, that is an empty configuration.
    const auto liveConfiguration = [&live]() -> const DuziConfiguration& { return live.configuration(); };
    const auto mainConfiguration = [&live]() -> const DuziConfiguration& { return live.mainConfiguration(); };
    // Shortcuts open rings through the ring opener, for the app in front, over the display.
    if (platform.hasDisplay() && services.appRingOpening) {
        hotKeys_ = std::make_unique<DuziHotKeys>(*platform.hotKeys());
        // The opener comes before the trigger claims because they take a reference to it.
        ringOpener_ = std::make_unique<DuziRingOpener>(DuziRingOpenerServices{
            services.log, platform.scheduler(), *services.appRingOpening, platform.permissions(), ringPanel,
            mainConfiguration, liveConfiguration, [] { return memoryFootprintText(); }, &services.menuAvailability});
        triggerClaims_ = std::make_unique<DuziTriggerClaims>(DuziTriggerClaimsServices{
            *hotKeys_, services.mouseButtons, *ringOpener_, services.logFile, ringPanel,
            [&live] { return live.isCapturingButton(); },
            [&live] {
                // The set is read anew on each call, so edits to app rings show up the next time
                // the claims ask. The enabled switch travels beside the button list, and each
                // claim's strings and signature are moved out of the temporary list.
                const DuziAppProfileSet& set = live.appProfiles();
                DuziTriggerAppRings appRings{set.isEnabled, {}};
                for (auto& claim : buttonClaims(set))
                    appRings.buttons.push_back({std::move(claim.bundleID), claim.mouseButton, std::move(claim.hidButton)});
                return appRings;
            }});
    }
    // The casts give both branches the same interface type, which the conditional needs to yield a
    // reference instead of failing to compile.
    DuziTriggerClaimsService& triggerClaims =
        triggerClaims_ ? static_cast<DuziTriggerClaimsService&>(*triggerClaims_) : triggerClaimsStandIn_;
    DuziPanelService& panel =
        platform.hasDisplay() ? static_cast<DuziPanelService&>(panelService_) : panelStandIn_;

    delegate_ = std::make_unique<DuziAppDelegate>(DuziAppServices{
        .defaults = platform.defaults(),
        .scheduler = platform.scheduler(),
        .logFile = services.logFile,
        .systemLog = platform.systemLog(),
        .screens = platform.screens(),
        .updater = services.updates.updaterService(),
        .notifier = services.updates.notifierService(),
        .statusItem = services.statusItem,
        .settingsWindow = services.settingsWindow,
        .wallpaper = services.wallpaper,
        .keyboardLock = services.keyboardLock,
        .loginItem = platform.loginItem(),
        .memoryRelief = services.memoryRelief,
        .bundle = services.bundle,
        .desktopID = "vorn",
        .crashBookkeeping = services.crashBookkeeping,
        .makeController =
            [&services, &platform, claims = &triggerClaims, shown = &panel](std::function<void()> openSettings) {
                // Runs when the delegate asks for its controller, after this constructor's locals
                // are gone. The claims and panel pointers stay good because they point at members
                // of this object or at what those members own.
                return std::make_unique<DuziController>(DuziControllerServices{
                    .defaults = platform.defaults(),
                    .scheduler = platform.scheduler(),
                    .log = services.log,
                    .logFile = services.logFile,
                    .files = platform.files(),
                    .triggerClaims = *claims,
                    .panel = *shown,
                    .runner = services.runner,
                    .sounds = services.sounds,
                    .inputDevices = services.mouseButtons,
                    .keyboardLock = services.keyboardLock,
                    .appRings = services.appRings,
                    .permissions = platform.permissions(),
                    .openSettings = std::move(openSettings),
                    .starterDesktop = [&platform] { return starterDesktopOf(platform.defaultApps()); },
                    .settingsFileNotice = [&platform] { return platform.settingsFileNotice(); },
                    .mouseButtons = &services.mouseButtons,
                });
            },
        .terminate = std::move(terminate),
        .afterLogSessionStarted = [&services] { services.platform.reportSettingsLoad(services.logFile); },
        .beep = [&services] { services.feedbackSounds.play(DuziSoundEvent::error); },
        .showMainDuzi =
            [this, &live](std::optional<int> screen) {
                // The main ring is the first group of the user's own configuration, even while an
                // app ring is being edited. With no opener or no groups, nothing opens.
                const DuziConfiguration& configuration = live.mainConfiguration();
                if (!ringOpener_ || configuration.groups.empty()) return;
                DuziOpenRequest request;
                request.ring = configuration.groups.front().id;
                request.screen = screen;
                ringOpener_->openDuzi(request);
            },
        .showFailureStrip = [&services](const std::string& message, double seconds) {
            services.actions.feedback().showFailure(message, seconds);
        },
        .purgeIconCaches = [] { DuziIconCaches::shared().purgeIconCaches(); },
    });
    // From here the live controller can reach the delegate, so the delegate has to exist first.
    // The workspace callback below uses it too.
    live.attach(*delegate_);
    workspaceChanges_ = services.platform.workspaceChanges().add([this] { delegate_->activeSpaceChanged(); });
    services.settingsWindow.attach(*delegate_);
    // The opener and claims are null when they were not built above, so these three receivers are
    // handed null in that case.
    services.settingsWindow.setRingOpening(ringOpener_.get());
    services.ringPage.setRingOpener(ringOpener_.get());
    services.ringOpening.setTriggerClaims(triggerClaims_.get());
}

// The body runs before any member is destroyed, so the settings window shuts down while the
// delegate and ring opener it was given still exist.
ProgramController::~ProgramController()
{
    services_.settingsWindow.shutDown();
}

} // namespace vorn
