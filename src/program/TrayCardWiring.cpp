#include "program/TrayCardWiring.h"

#include "app/qt/DuziSystemObservers.h"
#include "diagnostics/DuziLog.h"
#include "menubar/qt/DuziTrayStatusItem.h"
#include "model/DuziBrand.h"
#include "platform/DesktopAccess.h"
#include "platform/x11/X11DesktopActivity.h"
#include "program/KeyboardLockWiring.h"
#include "program/LiveController.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "program/UpdaterWiring.h"

namespace vorn {

TrayCardWiring::TrayCardWiring(ProgramPlatform& platform, DuziLog& log, UpdaterWiring& updates,
                               SettingsWindowWiring& settingsWindow, KeyboardLockWiring& keyboardLock, LiveController& live,
                               const DuziBundleInfo& bundle)
    : platform_(platform), log_(log), updates_(updates), settingsWindow_(settingsWindow), keyboardLock_(keyboardLock),
      live_(live), versionText_(bundle.shortVersion && !bundle.shortVersion->empty() ? "Version " + *bundle.shortVersion : "")
{
}

TrayCardWiring::~TrayCardWiring() = default;

void TrayCardWiring::install(std::function<void(DuziStatusMenuCommand)> perform)
{
    SystemAppearance* appearance = platform_.systemAppearance();
    if (!platform_.hasDisplay() || !appearance) return;
    activity_ = X11DesktopActivity::open();
    item_ = std::make_unique<DuziTrayStatusItem>(DuziTrayStatusItem::Services{
        .scheduler = platform_.scheduler(),
        .log = log_,
        .interface = settingsWindow_.interface(),
        .appearance = *appearance,
        .editLook = [this](std::function<void(DuziAppearance&)> change) {
            if (DuziController* controller = live_.controller()) controller->editLook(change);
        },
        .sample = [this, appearance] {
            DuziStatusIconSample sample;
            sample.reduceMotion = appearance->reduceMotion().value();
            if (activity_) {
                sample.idleSeconds = activity_->secondsSinceInput().value_or(0);
                sample.screensOff = activity_->screensOff();
            }
            return sample;
        },
        .versionText = QString::fromStdString(versionText_),
    });
    DuziStatusMenu& menu = item_->menu();
    // The card's commands are the delegate's, in the same order.
    menu.perform = [perform = std::move(perform)](DuziStatusMenu::Command command) {
        perform(static_cast<DuziStatusMenuCommand>(command));
    };
    menu.refresh = [this](DuziStatusMenuModel& model) {
        const DuziConfiguration& configuration = live_.configuration();
        model.card.refresh(configuration, keyboardLock_.isLocked().value());
        model.look.refresh(configuration);
    };
    // The desktop asking for less motion holds the icon still; allowing it again starts a turn later.
    subscriptions_.push_back(appearance->reduceMotion().subscribe([this](bool) {
        if (item_) item_->animator().reevaluate();
    }));
    DuziUpdater& updater = updates_.updater();
    subscriptions_.push_back(updater.pendingVersion.subscribe([this](const std::optional<std::string>& version) {
        if (item_) item_->setUpdateVersion(version);
    }));
    const auto offerNotifications = [this](DuziNotificationAvailability availability) {
        if (!item_) return;
        item_->menu().model.showsNotifications.set(availability == DuziNotificationAvailability::notDetermined
                                                   || availability == DuziNotificationAvailability::denied
                                                   || availability == DuziNotificationAvailability::allStylesOff);
    };
    subscriptions_.push_back(updates_.notifier().availability.subscribe(offerNotifications));
    item_->install();
    item_->setUpdateVersion(updater.pendingVersion.value());
    // The icon holds still while another user's session is in front, and a pause for lack of input
    // ends at once when the program is brought forward.
    sessionObservers_ = std::make_unique<DuziSystemObservers>(DuziSystemEvents{
        .becameActive = [this] { if (item_) item_->animator().wakeIfIdle(); },
        .sessionResignedActive = [this] { if (item_) item_->animator().sessionResignedActive(); },
        .sessionBecameActive = [this] {
            if (!item_) return;
            item_->animator().sessionBecameActive();
            item_->animator().wakeIfIdle();
        },
    });
    // So does a pause for lack of input when the user moves to another workspace.
    subscriptions_.push_back(platform_.workspaceChanges().add([this] {
        if (item_) item_->animator().wakeIfIdle();
    }));
    if (isWaylandSession())
        log_.notice("session: Wayland; " + DuziBrand::name + " runs through XWayland, so its shortcut and mouse buttons "
                    "reach it only while an X11 window has the focus");
    offerNotifications(updates_.notifier().availability.value());
}

void TrayCardWiring::systemWillSleep()
{
    if (item_) item_->animator().systemWillSleep();
}

void TrayCardWiring::systemDidWake()
{
    if (item_) item_->animator().systemDidWake();
}

std::optional<int> TrayCardWiring::ringScreen() const
{
    return item_ ? item_->ringScreen() : std::nullopt;
}

} // namespace vorn
