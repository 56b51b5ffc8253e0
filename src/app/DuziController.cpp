// The controller's life: construction, start, warm-up, permissions, reopen rule and quit.
// Loading and saving are in DuziControllerPersistence.cpp, the edit step in DuziControllerEditing.cpp.
#include "app/DuziController.h"

#include "app/ports/DuziActionRunnerService.h"
#include "app/ports/DuziAppRingSetService.h"
#include "app/ports/DuziInputDevicesService.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "app/ports/DuziMouseButtonsService.h"
#include "diagnostics/DuziLog.h"
#include "diagnostics/DuziLogFile.h"
#include "app/ports/DuziPanelService.h"
#include "app/ports/DuziPermissionChecks.h"
#include "app/ports/DuziSoundBankService.h"
#include "app/ports/DuziTriggerClaimsService.h"
#include "app/DuziFeedback.h"
#include "base/Scheduler.h"
#include "model/DuziBrand.h"

#include <chrono>
#include <string>

namespace vorn {

DuziController::DuziController(DuziControllerServices services)
    : services_(std::move(services)), self_(std::make_shared<DuziController*>(this))
{
    load();
}

DuziController::~DuziController()
{
    // Work already scheduled holds the controller weakly; cancelling keeps the loop tidy too.
    persistTimer_.cancel();
    permissionTimer_.cancel();
}

std::function<void()> DuziController::whileAlive(std::function<void()> work)
{
    std::weak_ptr<DuziController*> weak = self_;
    return [weak, work = std::move(work)] {
        if (weak.lock()) work();
    };
}

void DuziController::start()
{
    services_.appRings.startTracking();
    if (isFirstRun_ && firstRunMayOverwrite_) schedulePersist(); // writes the first-run configuration
    refreshPermissions();
    if (services_.mouseButtons) services_.mouseButtons->setOnTapReplaced(whileAlive([this] { clickTapReplaced(); }));
    applyRemapToMouseMonitor();
    rebuildTriggerClaims();
    services_.log.info(DuziBrand::name + " started with " + std::to_string(configuration.value().groups.size())
                       + " ring(s)");
}

void DuziController::prewarm()
{
    timedWarm("first ring prewarmed in ", [this](const DuziGroup& first, const DuziConfiguration& current) {
        services_.panel.prewarm(first, current);
        if (DuziFeedback::playsSounds) {
            const DuziAppearance& look = first.appearanceOverride ? *first.appearanceOverride : current.appearance;
            services_.sounds.warm(look.theme);
        }
    });
    // Without this the next ring after a pause would be drawn as cold as the program's first. The warm
    // shows nothing, so it starts no new wait: nothing runs again until a ring has been shown. Its
    // pictures are the opening's alone, which a resting program can afford to hold; the sounds are
    // not let go.
    picturesReleased_ = services_.panel.whenPicturesReleased(whileAlive([this] {
        services_.scheduler.post(whileAlive([this] {
            timedWarm("ring warmed again after its pictures were let go, in ",
                      [this](const DuziGroup& first, const DuziConfiguration& current) {
                          services_.panel.warmOpening(first, current);
                      });
        }));
    }));
}

void DuziController::timedWarm(std::string_view logged,
                               const std::function<void(const DuziGroup&, const DuziConfiguration&)>& warm)
{
    const DuziConfiguration& current = configuration.value();
    if (current.groups.empty()) return;
    const auto started = std::chrono::steady_clock::now();
    warm(current.groups.front(), current);
    // The warm holds the main thread; how long it took tells a slow first ring from a slow machine.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    services_.log.info(std::string(logged) + std::to_string(took.count()) + " ms");
}

void DuziController::refreshPermissions()
{
    const bool trusted = services_.permissions.isTrustedForInput();
    if (isTrustedForInput.set(trusted)) {
        services_.logFile.logLine("info", std::string("Input control ") + (trusted ? "granted" : "revoked"));
        services_.inputDevices.permissionsChanged(trusted);
    }
    const bool devices = services_.permissions.canReadDevices();
    if (canReadDevices.set(devices))
        services_.logFile.logLine("info", std::string("Device access ") + (devices ? "granted" : "revoked"));
}

void DuziController::watchPermissions()
{
    ++permissionWatchers_;
    refreshPermissions();
    if (permissionTimer_.isActive()) return;
    permissionTimer_ = services_.scheduler.repeating(permissionInterval, whileAlive([this] { refreshPermissions(); }));
}

void DuziController::unwatchPermissions()
{
    if (permissionWatchers_ > 0) --permissionWatchers_;
    if (permissionWatchers_ > 0) return;
    permissionTimer_.cancel();
    permissionTimer_ = {};
}

void DuziController::recoverAfterWake()
{
    refreshPermissions();
    services_.inputDevices.recoverAfterWake();
    services_.triggerClaims.retryRefusedShortcuts();
}

bool DuziController::handleReopen()
{
    const DuziPanelService& panel = services_.panel;
    if (panel.isShowingRing()) return true;
    const double now = services_.scheduler.now();
    if (auto opened = panel.openedAt(); opened && now - *opened < reopenAfterOpen) return true;
    if (auto closed = panel.closedAt(); closed && now - *closed < reopenAfterClose) return true;
    return false;
}

void DuziController::prepareForQuit()
{
    permissionWatchers_ = 0;
    permissionTimer_.cancel();
    permissionTimer_ = {};
    services_.keyboardLock.unlock();
    // An app ring being edited is saved into its set and the main configuration, whose look may have
    // changed meanwhile, is written too.
    endAppDuziEditing();
    saveNow();
    services_.panel.closeShownRing("quit");
    services_.inputDevices.stop();
    services_.triggerClaims.unregisterAll();
}

void DuziController::activate(const DuziAction& action)
{
    services_.runner.runAction(action);
}

void DuziController::rebuildTriggerClaims()
{
    // The live rings are an app ring's while one is edited: its triggers are not the user's own.
    // Ending the editing rebuilds them.
    if (editingProfileID.value()) return;
    services_.triggerClaims.rebuild(configuration.value(), configuration.value());
}

} // namespace vorn
