#include "app/DuziAppDelegate.h"

#include "app/ports/DuziKeyboardLockService.h"
#include "diagnostics/DuziLaunchDiagnostics.h"
#include "diagnostics/DuziMemoryRelief.h"
#include "app/DuziScreenDescription.h"
#include "app/ports/DuziSettingsWindowService.h"
#include "app/ports/DuziStatusItemService.h"
#include "app/ports/DuziUpdateNotifierService.h"
#include "app/ports/DuziUpdaterService.h"
#include "app/ports/DuziWallpaperCacheService.h"
#include "base/Scheduler.h"
#include "model/DuziBrand.h"
#include "platform/LoginItem.h"
#include "platform/SystemLog.h"
#include "updates/DuziLaunchVersion.h"

namespace vorn {

DuziAppDelegate::DuziAppDelegate(DuziAppServices services)
    : services_(std::move(services)), self_(std::make_shared<DuziAppDelegate*>(this))
{
}

DuziAppDelegate::~DuziAppDelegate() = default;

std::function<void()> DuziAppDelegate::whileAlive(std::function<void()> work)
{
    std::weak_ptr<DuziAppDelegate*> weak = self_;
    return [weak, work = std::move(work)] {
        if (weak.lock()) work();
    };
}

void DuziAppDelegate::applicationDidFinishLaunching(DuziLaunchKind kind)
{
    DuziLogFile& logFile = services_.logFile;

    DuziLaunchVersion(services_.defaults, services_.bundle).recordLaunchVersion();
    logFile.checkPreviousSession(services_.crashBookkeeping);
    if (services_.afterLogSessionStarted) services_.afterLogSessionStarted();
    logFile.logLine("info", launchLine(DuziLaunchFacts::gather(appVersionString(services_.bundle),
                                                               appBuildString(services_.bundle), services_.desktopID)));
    logFile.logLine("info", "DISPLAYS " + describeScreens(services_.screens));

    controller_ = services_.makeController(whileAlive([this] { openSettings(); }));
    controller_->start();
    // Rings that could not be read are the user's, not a new install: the message that says so is not
    // covered by the welcome tour.
    if (const auto& notice = controller_->storageNotice.value();
        notice && notice->kind == DuziStorageNotice::Kind::unreadableConfiguration)
        (void)services_.defaults.setBool(DuziLaunchKeys::hasSeenIntroduction, true);
    // Told after this step, when the window of a standard launch is open.
    storageNoticeWatch_ = controller_->storageNotice.subscribe([this](const std::optional<DuziStorageNotice>& notice) {
        if (notice) services_.scheduler.post(whileAlive([this] { tellStorageNotice(); }));
    });
    if (controller_->storageNotice.value()) services_.scheduler.post(whileAlive([this] { tellStorageNotice(); }));

    services_.notifier.start(whileAlive([this] { services_.updater.revealUpdate(); }));
    services_.updater.start(whileAlive([this] {
        openSettings();
        controller_->requestedSettingsPage.set(DuziSettingsPage::about);
    }));
    services_.statusItem.install([weak = std::weak_ptr<DuziAppDelegate*>(self_)](DuziStatusMenuCommand command) {
        if (auto self = weak.lock()) (*self)->perform(command);
    });

    if (kind == DuziLaunchKind::standard) {
        services_.wallpaper.start();
        openSettings();
    }

    services_.scheduler.postAfter(deferredStartDelay, whileAlive([this] {
        if (terminated_) return; // a quit already under way: seconds of warm-up would only delay it
        controller_->prewarm();
        services_.memoryRelief.schedule(memoryReliefDelay);
    }));
}

void DuziAppDelegate::tellStorageNotice()
{
    if (!controller_) return;
    const std::optional<DuziStorageNotice> notice = controller_->storageNotice.value();
    if (!notice) return;
    controller_->storageNoticeShown();
    if (services_.settingsWindow.isOpen() && services_.settingsWindow.inform(notice->title, notice->message)) {
        services_.logFile.logLine("info", "notice: \"" + notice->title + "\" told in the settings window");
        return;
    }
    if (services_.showFailureStrip) {
        services_.showFailureStrip(notice->brief, storageNoticeSeconds);
        services_.logFile.logLine("info", "notice: \"" + notice->brief + "\" told on the failure strip");
    }
}

void DuziAppDelegate::applicationWillTerminate()
{
    if (terminated_) return;
    terminated_ = true;
    // Saved and let go before the clean-quit line, so that a failure on the way out is not
    // recorded as a clean quit.
    if (controller_) controller_->prepareForQuit();
    services_.logFile.logCleanQuit();
}

bool DuziAppDelegate::shouldTerminate(const DuziQuitRequest& request)
{
    if (isQuittingForReal_ || services_.updater.isInstallingUpdate() || request.fromSystem) return true;
    services_.settingsWindow.close();
    return false;
}

bool DuziAppDelegate::handleReopen()
{
    if (controller_ && controller_->handleReopen()) {
        services_.logFile.logLine("info", "reopen: another start of " + DuziBrand::name
                                              + " was ignored while a ring is shown or just opened or closed");
        return false;
    }
    services_.logFile.logLine("info", "reopen: another start of " + DuziBrand::name + " opens the settings window");
    openSettings();
    return true;
}

void DuziAppDelegate::perform(DuziStatusMenuCommand command)
{
    switch (command) {
    case DuziStatusMenuCommand::settings:
        openSettings();
        break;
    case DuziStatusMenuCommand::search:
        openSearch();
        break;
    case DuziStatusMenuCommand::zararIruz:
        if (!services_.keyboardLock.toggle()) {
            services_.logFile.logLine("error", "The keyboard lock could not be taken.");
            // A keyboard that could be taken now failed only for a moment: a beep says "try again".
            // Otherwise the card explains why nothing was locked.
            if (services_.keyboardLock.canCreateTap()) {
                if (services_.beep) services_.beep();
            } else {
                services_.keyboardLock.showPermissionCard();
            }
        }
        break;
    case DuziStatusMenuCommand::updates:
        // The check the user asked for starts before the About page appears: the page's own quiet
        // check on appearing would otherwise be running, and the updater takes one check at a time.
        services_.updater.checkForUpdates();
        openSettings();
        if (controller_) controller_->requestedSettingsPage.set(DuziSettingsPage::about);
        break;
    case DuziStatusMenuCommand::notifications:
        services_.notifier.askPermission();
        break;
    case DuziStatusMenuCommand::waitingUpdate:
        services_.updater.revealUpdate();
        break;
    case DuziStatusMenuCommand::quit:
        isQuittingForReal_ = true;
        if (services_.terminate) services_.terminate();
        break;
    case DuziStatusMenuCommand::showDuzi:
        if (services_.showMainDuzi) services_.showMainDuzi(services_.statusItem.ringScreen());
        break;
    }
}

void DuziAppDelegate::openSettings()
{
    services_.settingsWindow.show();
}

void DuziAppDelegate::openSearch()
{
    openSettings();
    services_.settingsWindow.focusSearch();
}

void DuziAppDelegate::settingsWindowClosed()
{
    if (services_.purgeIconCaches) services_.purgeIconCaches();
    services_.wallpaper.stop();
    services_.memoryRelief.schedule(memoryReliefDelay);
}

std::optional<std::string> DuziAppDelegate::setOpensAtLogin(bool on)
{
    LoginItem& item = services_.loginItem;
    const bool enabled = item.status() == LoginItemStatus::enabled;
    if (on == enabled) return std::nullopt;
    const std::optional<std::string> failure = on ? item.registerItem() : item.unregisterItem();
    if (!failure) return std::nullopt;
    services_.systemLog.write(SystemLogType::error, DuziBrand::name + ": could not change the login item: " + *failure);
    services_.logFile.logLine("error", "Login item change failed: " + *failure);
    return "Linux would not change it: " + *failure;
}

void DuziAppDelegate::screensChanged()
{
    services_.logFile.logLine("info", "DISPLAYS CHANGED " + describeScreens(services_.screens));
}

void DuziAppDelegate::systemWillSleep()
{
    services_.logFile.logLine("info", "SYSTEM going to sleep");
    services_.statusItem.systemWillSleep();
}

void DuziAppDelegate::systemDidWake()
{
    services_.logFile.logLine("info", "SYSTEM woke, memory " + memoryFootprintText());
    services_.statusItem.systemDidWake();
    if (controller_) controller_->recoverAfterWake();
}

void DuziAppDelegate::activeSpaceChanged()
{
    services_.logFile.logLine("debug", "SPACE changed");
}

void DuziAppDelegate::sessionBecameActive()
{
    if (controller_) controller_->recoverAfterWake();
}

void DuziAppDelegate::applicationBecameActive()
{
    if (controller_) controller_->refreshPermissions();
}

} // namespace vorn
