/*
 * Decides whether a newer build deserves a desktop notification, posts it, and stores which build
 * was announced. The automatic path reads the notification settings afresh, requests permission if
 * that was never done, reads them again, and posts only when a notification can be shown. Answers
 * from the notification centre go through the scheduler, and the posted tasks check a weak pointer
 * to self_ before doing their work. Where the bundle does not hear of updates, availability is
 * answered as unknown and nothing is posted.
 */
#include "updates/DuziUpdateNotifier.h"

#include "model/DuziBrand.h"
#include "updates/DuziUpdateFramework.h"

namespace vorn {

DuziUpdateNotifier::DuziUpdateNotifier(Defaults& defaults, Scheduler& scheduler, NotificationCentre& centre,
                                       DuziUpdatePrompt& prompt, DuziBundleInfo bundle)
    : defaults_(defaults), scheduler_(scheduler), centre_(centre), prompt_(prompt), bundle_(std::move(bundle)),
      self_(std::make_shared<DuziUpdateNotifier*>(this))
{
}

DuziUpdateNotifier::~DuziUpdateNotifier()
{
    // The handler set in start() uses `this` to reach the scheduler before the weak pointer is
    // checked, so it has to be gone before the object is.
    centre_.setResponseHandler({});
}

DuziNotificationAvailability DuziUpdateNotifier::availabilityFrom(const NotificationSettings& settings)
{
    using A = NotificationSettings::Authorization;
    if (settings.authorization == A::notDetermined) return DuziNotificationAvailability::notDetermined;
    if (settings.authorization == A::denied) return DuziNotificationAvailability::denied;
    // One enabled style is enough: with alerts off but the centre on, the result is still
    // deliverable.
    return settings.alerts || settings.centre || settings.lockScreen ? DuziNotificationAvailability::deliverable
                                                                     : DuziNotificationAvailability::allStylesOff;
}

void DuziUpdateNotifier::start()
{
    if (bundle_.hearsOfUpdates()) {
        std::weak_ptr<DuziUpdateNotifier*> weak = self_;
        centre_.setResponseHandler([this, weak](const std::string& identifier, const std::string& action) {
            // The task runs after this call has returned, when the referenced strings may be gone,
            // so it gets copies.
            std::string id = identifier, act = action;
            scheduler_.post([this, weak, id, act] {
                if (weak.lock()) respond(id, act);
            });
        });
    }
    refreshAvailability();
}

void DuziUpdateNotifier::refreshAvailability(std::function<void(DuziNotificationAvailability)> completion)
{
    // Here the completion runs before this method returns, and the published availability keeps
    // its value.
    if (!bundle_.hearsOfUpdates()) {
        if (completion) completion(DuziNotificationAvailability::unknown);
        return;
    }
    std::weak_ptr<DuziUpdateNotifier*> weak = self_;
    centre_.settings([this, weak, completion = std::move(completion)](const NotificationSettings& settings) {
        const DuziNotificationAvailability fresh = availabilityFrom(settings);
        scheduler_.post([this, weak, fresh, completion] {
            if (!weak.lock()) return;
            // Set before the completion runs, so code called from there finds the new value
            // published.
            availability.set(fresh);
            if (completion) completion(fresh);
        });
    });
}

void DuziUpdateNotifier::askPermission(DuziNotificationAvailability current)
{
    const std::string& brand = DuziBrand::name;
    DuziPromptRequest request;
    request.message = "Know when a " + brand + " update is ready";
    enum class Kind { ask, on, off };
    // Starting from `off` lets denied, allStylesOff and unknown share the last text, whose first
    // button opens the settings.
    Kind kind = Kind::off;
    if (current == DuziNotificationAvailability::notDetermined) {
        kind = Kind::ask;
        request.informativeText = brand + " can send one notification when a new version is available, so you don't have "
                                          "to open About to find out. It never sends anything else.";
        request.buttons = {"Allow Notifications", "Not Now"};
    } else if (current == DuziNotificationAvailability::deliverable) {
        kind = Kind::on;
        request.informativeText = "Update notifications are on. When a new version of " + brand
            + " is available, your desktop will tell you, even if " + brand + "'s window is closed.";
        request.buttons = {"OK"};
    } else {
        request.informativeText = "Notifications for " + brand
            + " are off in your desktop's settings. The tray dot and About still show updates. To also be told by your "
              "desktop, open its notification settings and allow notifications for " + brand + ".";
        request.buttons = {"Open Notification Settings", "Not Now"};
    }
    std::weak_ptr<DuziUpdateNotifier*> weak = self_;
    prompt_.ask(request, [this, weak, kind](std::size_t button) {
        // Only the first button acts. "Not Now" has index 1 and ends here, and "OK" passes but
        // matches no branch below.
        if (!weak.lock() || button != 0) return;
        if (kind == Kind::ask) {
            // The flag is shared with notifyIfNeeded and set before the request goes out, so
            // neither path requests again while the first answer is still pending.
            if (bundle_.hearsOfUpdates() && !defaults_.flag(DuziUpdateKeys::notificationAsked)) {
                (void)defaults_.setBool(DuziUpdateKeys::notificationAsked, true);
                // The granted or refused answer is ignored; the settings are read again, because
                // permission alone doesn't tell whether a style is enabled.
                centre_.requestAuthorization([this, weak](bool) {
                    scheduler_.post([this, weak] {
                        if (weak.lock()) refreshAvailability([](DuziNotificationAvailability) {});
                    });
                });
            } else {
                refreshAvailability([](DuziNotificationAvailability) {});
            }
        } else if (kind == Kind::off) {
            centre_.openSettings();
        }
    });
}

void DuziUpdateNotifier::recordPending(const std::string& version, const std::string& build)
{
    (void)defaults_.setString(DuziUpdateKeys::pendingVersion, version);
    (void)defaults_.setString(DuziUpdateKeys::pendingBuild, build);
}

void DuziUpdateNotifier::notifyIfNeeded(const std::string& version, const std::string& build, bool userInitiated)
{
    // Only a build newer than the running one goes on: with 57 running, 56 and 57 stop here and 58
    // passes.
    if (compareBuilds(appBuildString(bundle_), build) >= 0) return;
    // Nothing is recorded for a check the user started, so a later background check can still
    // announce the same build.
    if (userInitiated) return;
    // Builds older than the last announced one are skipped too: after 58 was posted, 57 and 58
    // stop here and 59 passes.
    if (const auto notified = defaults_.string(DuziUpdateKeys::notifiedBuild); notified && compareBuilds(*notified, build) >= 0)
        return;
    std::weak_ptr<DuziUpdateNotifier*> weak = self_;
    refreshAvailability([this, weak, version, build](DuziNotificationAvailability fresh) {
        // For denied, allStylesOff and unknown nothing happens and notifiedBuild stays as it was,
        // so a later call tries again.
        if (fresh == DuziNotificationAvailability::deliverable) {
            post(version, build);
        } else if (fresh == DuziNotificationAvailability::notDetermined) {
            if (bundle_.hearsOfUpdates() && !defaults_.flag(DuziUpdateKeys::notificationAsked)) {
                (void)defaults_.setBool(DuziUpdateKeys::notificationAsked, true);
                centre_.requestAuthorization([this, weak, version, build](bool) {
                    scheduler_.post([this, weak, version, build] {
                        if (weak.lock()) postWhenDeliverable(version, build);
                    });
                });
            } else {
                // Permission was requested earlier, so the settings are only read once more in
                // case the user has decided since.
                postWhenDeliverable(version, build);
            }
        }
    });
}

void DuziUpdateNotifier::postWhenDeliverable(const std::string& version, const std::string& build)
{
    // This lambda takes no weak pointer, because refreshAvailability runs it either at once or
    // after its own check that the notifier still exists.
    refreshAvailability([this, version, build](DuziNotificationAvailability fresh) {
        if (fresh == DuziNotificationAvailability::deliverable) post(version, build);
    });
}

void DuziUpdateNotifier::post(const std::string& version, const std::string& build)
{
    if (!bundle_.hearsOfUpdates()) return;
    const std::string& brand = DuziBrand::name;
    NotificationRequest request;
    // The prefix is how clearDelivered() and respond() recognise update notifications, so all
    // three must keep using the same one.
    request.identifier = identifierPrefix + build;
    request.title = brand + " " + version + " is available";
    request.body = bundle_.installKind == DuziInstallKind::package
        ? "A new version of " + brand + " is out. Your package manager brings it with your system's updates."
        : "A new version of " + brand + " is ready. Open About to see what's new and update.";
    request.userInfo = {{"version", version}, {"build", build}};
    std::weak_ptr<DuziUpdateNotifier*> weak = self_;
    centre_.add(request, [this, weak, build](bool posted) {
        scheduler_.post([this, weak, build, posted] {
            // Recorded only once the centre reports success; a build whose notification failed
            // stays unannounced and can be tried again.
            if (weak.lock() && posted) (void)defaults_.setString(DuziUpdateKeys::notifiedBuild, build);
        });
    });
}

void DuziUpdateNotifier::clearDelivered()
{
    if (!bundle_.hearsOfUpdates()) return;
    std::weak_ptr<DuziUpdateNotifier*> weak = self_;
    centre_.deliveredIdentifiers([this, weak](std::vector<std::string> identifiers) {
        // Drops identifiers without the update prefix, so other notifications are not removed
        // along with these.
        std::erase_if(identifiers, [](const std::string& id) { return !id.starts_with(identifierPrefix); });
        if (identifiers.empty()) return;
        scheduler_.post([this, weak, identifiers] {
            if (weak.lock()) centre_.removeDelivered(identifiers);
        });
    });
}

void DuziUpdateNotifier::respond(const std::string& identifier, const std::string& action)
{
    // Other actions and other notifications are ignored, and so is a click while onOpen is unset.
    if (identifier.starts_with(identifierPrefix) && action == NotificationCentre::defaultAction && onOpen) onOpen();
}

} // namespace vorn
