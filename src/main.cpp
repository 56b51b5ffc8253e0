// Entry point: names the product, makes the Qt application and the Linux platform, hands a second
// start over to the running program, wires signals, the session manager and the desktop's events to
// the application delegate, and runs the event loop.
//
// A start from the autostart entry carries "--login" and stays in the tray; any other start opens the
// settings window. SIGTERM, SIGINT, SIGHUP and the end of the session quit for real.
#include "actions/qt/DuziProgramActions.h"
#include "actions/qt/DuziProgramActionsWiring.h"
#include "app/DuziAppDelegate.h"
#include "app/DuziController.h"
#include "app/DuziDevicePermissions.h"
#include "app/DuziFeedback.h"
#include "app/DuziLaunchDiagnostics.h"
#include "app/DuziLoggingPanel.h"
#include "app/DuziProgramPanel.h"
#include "duzi/panel/qt/DuziPanelAssembly.h"
#include "app/DuziRingOpener.h"
#include "app/DuziTriggerClaims.h"
#include "app/DuziUnboundButtons.h"
#include "apprings/DuziAppRingOpening.h"
#include "app/DuziLog.h"
#include "app/DuziLogFile.h"
#include "app/DuziMemoryRelief.h"
#include "app/DuziQuitSignals.h"
#include "app/DuziSingleInstance.h"
#include "app/DuziStandIns.h"
#include "app/DuziSystemObservers.h"
#include "app/DuziTrayStatusItem.h"
#include "model/DuziBrand.h"
#include "platform/LocalFileChecks.h"
#include "platform/linux/JsonFileDefaults.h"
#include "platform/linux/QtScheduler.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/x11/X11Services.h"

#include <QApplication>
#include <QSessionManager>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

bool launchedAtLogin(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (vorn::LoginItem::loginArgument == argv[i]) return true;
    return false;
}

// A settings file that could not be read was moved aside before the log existed; say so now.
void reportDefaultsLoad(const vorn::JsonFileDefaults& defaults, vorn::DuziLogFile& logFile)
{
    const auto& report = defaults.loadReport();
    using Outcome = vorn::JsonFileDefaults::LoadOutcome;
    if (report.outcome == Outcome::setAside)
        logFile.logLine("error", "settings: " + defaults.path().string() + " could not be read (" + report.reason
                                     + "); it was kept as " + vorn::JsonFileDefaults::unreadablePath(defaults.path()).string()
                                     + " and the settings start empty");
    else if (report.outcome == Outcome::stuck)
        logFile.logLine("error", "settings: " + defaults.path().string() + " could not be read (" + report.reason
                                     + ") nor moved aside; it is left as it is and nothing will be saved");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace vorn;
    DuziBrand::name = "Vorn";

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QApplication::setQuitOnLastWindowClosed(false);
    const bool atLogin = launchedAtLogin(argc, argv);

    // A second start only asks the running program to reopen; it must not touch the log session.
    DuziSingleInstance instance(DuziSingleInstance::standardPath());
    if (instance.handOverToRunning()) return 0;

    JsonFileDefaults defaults;
    QtScheduler scheduler;
    QtScreens screens;
    SyslogSystemLog systemLog("app.duzi", "duzi");
    DuziLogFile& logFile = DuziLogFile::shared();
    DuziLog log(systemLog, logFile);
    LocalFileChecks files;
    DuziDevicePermissions permissions;
    DuziMemoryRelief memoryRelief(scheduler);
    const DuziBundleInfo bundle = DuziBundleInfo::main();
    XdgAutostartLoginItem loginItem(XdgAutostartLoginItem::standardPath(), bundle.path, DuziBrand::name);

    DuziStandInTriggerClaims triggerClaims(logFile);
    DuziStandInPanel panel(logFile);
    DuziStandInSoundBank sounds(logFile);
    DuziStandInInputDevices inputDevices(logFile);
    DuziStandInKeyboardLock keyboardLock(logFile);
    // The chosen slot's action: keys go out through the display (none without one), and the text
    // slot and the program's own app slot reach the settings through the delegate made below.
    const auto actionsDisplay = X11Services::open();
    DuziRunnerLogOverDuziLog runnerLog(log);
    std::function<void(const DuziAction&)> showSlotInSettings;
    std::function<void()> openSettingsForActions;
    DuziProgramActions actions({
        .main = scheduler,
        .defaults = defaults,
        .log = runnerLog,
        .keys = actionsDisplay ? &actionsDisplay->keySender() : nullptr,
        .frontApps = actionsDisplay ? &actionsDisplay->frontApp() : nullptr,
        .playsFeedback = [] { return DuziFeedback::playsFeedback; },
        .playErrorSound = {},
        .toggleKeyboardLock = [&keyboardLock] { return keyboardLock.toggle(); },
        .showSlotInSettings = [&](const DuziAction& slot) { if (showSlotInSettings) showSlotInSettings(slot); },
        .openSettings = [&] { if (openSettingsForActions) openSettingsForActions(); },
        .ownDesktopID = "vorn",
        .ownExecutable = bundle.path,
    });
    DuziActionRunnerServiceOver runner(actions.runner());

    // Shortcuts open rings through the ring opener, for the app in front, over the same display.
    // Until the live app-ring set and the real ring panel are handed in here, app rings start from the
    // standard set and the opened ring is written to the log. Without a display the stand-in stays.
    DuziController* liveController = nullptr;
    const DuziConfiguration noConfiguration;
    const auto liveConfiguration = [&]() -> const DuziConfiguration& {
        return liveController ? liveController->configuration.value() : noConfiguration;
    };
    const DuziAppProfileSet appRingSet = DuziAppProfileSet::standard();
    DuziRecentApps recentApps(defaults);
    // The ring panel is made on first use, over the display; without one the log stands in for it.
    DuziLoggingPanel loggingPanel(logFile);
    DuziPanelHostOverProgram panelHost(log, memoryRelief, screens, liveConfiguration);
    std::unique_ptr<DuziPanelAssembly> panelAssembly;
    const auto ringPanel = [&]() -> DuziPanel& {
        if (!actionsDisplay) return loggingPanel;
        if (!panelAssembly)
            panelAssembly = std::make_unique<DuziPanelAssembly>(
                panelHost, scheduler, screens, actionsDisplay->pointer(), &actionsDisplay->connection(),
                [&](const DuziAction& action) {
                    if (liveController) liveController->activate(action);
                });
        return panelAssembly->panel();
    };
    DuziPanelServiceOverPanel panelService(ringPanel, [&] { return panelAssembly != nullptr; });
    DuziUnboundButtons unboundButtons;
    std::unique_ptr<DuziHotKeys> hotKeys;
    std::unique_ptr<DuziForegroundTracker> frontApps;
    std::unique_ptr<DuziAppRingOpening> appRingOpening;
    std::unique_ptr<DuziRingOpener> ringOpener;
    std::unique_ptr<DuziTriggerClaims> liveTriggerClaims;
    if (actionsDisplay) {
        hotKeys = std::make_unique<DuziHotKeys>(actionsDisplay->hotKeys());
        frontApps = std::make_unique<DuziForegroundTracker>(
            actionsDisplay->frontApp(), recentApps, DuziForegroundTracker::Identity{"vorn", static_cast<std::int32_t>(::getpid())});
        frontApps->start();
        appRingOpening = std::make_unique<DuziAppRingOpening>(DuziAppRingOpeningSources{
            [&]() -> const DuziAppProfileSet& { return appRingSet; }, *frontApps, recentApps, {}, {}, {}});
        ringOpener = std::make_unique<DuziRingOpener>(DuziRingOpenerServices{
            log, scheduler, *appRingOpening, permissions, ringPanel, liveConfiguration,
            liveConfiguration, [] { return memoryFootprintText(); }});
        liveTriggerClaims = std::make_unique<DuziTriggerClaims>(DuziTriggerClaimsServices{
            *hotKeys, unboundButtons, *ringOpener, logFile, ringPanel, {},
            [&] { return DuziTriggerAppRings{appRingSet.isEnabled, {}}; }});
    }
    DuziTriggerClaimsService& triggerClaimsInUse =
        liveTriggerClaims ? static_cast<DuziTriggerClaimsService&>(*liveTriggerClaims) : triggerClaims;
    DuziStandInAppRingSet appRings(logFile);
    DuziStandInSettingsWindow settingsWindow(logFile);
    DuziStandInUpdater updater(logFile);
    DuziStandInUpdateNotifier notifier(logFile);
    DuziStandInWallpaperCache wallpaper(logFile);
    DuziTrayStatusItem statusItem(logFile);

    DuziAppDelegate delegate({
        .defaults = defaults,
        .scheduler = scheduler,
        .logFile = logFile,
        .systemLog = systemLog,
        .screens = screens,
        .updater = updater,
        .notifier = notifier,
        .statusItem = statusItem,
        .settingsWindow = settingsWindow,
        .wallpaper = wallpaper,
        .keyboardLock = keyboardLock,
        .loginItem = loginItem,
        .memoryRelief = memoryRelief,
        .bundle = bundle,
        .desktopID = "vorn",
        .crashBookkeeping = DuziCrashBookkeeping::forThisProcess(),
        .makeController =
            [&](std::function<void()> openSettings) {
                auto made = std::make_unique<DuziController>(DuziControllerServices{
                    .defaults = defaults,
                    .scheduler = scheduler,
                    .log = log,
                    .logFile = logFile,
                    .files = files,
                    .triggerClaims = triggerClaimsInUse,
                    .panel = actionsDisplay ? static_cast<DuziPanelService&>(panelService) : panel,
                    .runner = runner,
                    .sounds = sounds,
                    .inputDevices = inputDevices,
                    .keyboardLock = keyboardLock,
                    .appRings = appRings,
                    .permissions = permissions,
                    .openSettings = std::move(openSettings),
                });
                liveController = made.get();
                return made;
            },
        .terminate = [] { QCoreApplication::quit(); },
        .afterLogSessionStarted = [&] { reportDefaultsLoad(defaults, logFile); },
    });

    auto quitFromSystem = [&delegate] {
        if (delegate.shouldTerminate(DuziQuitRequest{.fromSystem = true})) QCoreApplication::quit();
    };
    DuziQuitSignals quitSignals([&](int) { quitFromSystem(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { quitFromSystem(); }, Qt::DirectConnection);

    if (!instance.listen([&delegate] { delegate.handleReopen(); }))
        logFile.logLine("error", "single instance: " + instance.failure()
                                     + "; a second start will run beside this one");

    showSlotInSettings = [&delegate](const DuziAction& slot) {
        if (DuziController* controller = delegate.controller()) controller->showSlotInSettings(slot.id);
    };
    openSettingsForActions = [&delegate] { delegate.openSettings(); };

    delegate.applicationDidFinishLaunching(atLogin ? DuziLaunchKind::loginItem : DuziLaunchKind::standard);
    DuziSystemObservers observers({
        .screensChanged = [&delegate] { delegate.screensChanged(); },
        .willSleep = [&delegate] { delegate.systemWillSleep(); },
        .didWake = [&delegate] { delegate.systemDidWake(); },
        .becameActive = [&delegate] { delegate.applicationBecameActive(); },
    });

    const int result = QApplication::exec();
    delegate.applicationWillTerminate();
    return result;
}
