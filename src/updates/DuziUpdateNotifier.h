// Tells the user about a newer build with one desktop notification per build, also when no window is
// open; tracks whether notifications can be shown, explains them and asks for them on request, and
// opens the update when the notification is clicked. Main thread only; the centre's answers are
// brought back to it through the scheduler.
#pragma once

#include "base/Published.h"
#include "base/Scheduler.h"
#include "platform/Defaults.h"
#include "platform/NotificationCentre.h"
#include "updates/DuziAppVersion.h"
#include "updates/DuziUpdatePrompt.h"

#include <functional>
#include <memory>
#include <string>

namespace vorn {

enum class DuziNotificationAvailability { unknown, notDetermined, deliverable, denied, allStylesOff };

namespace DuziUpdateKeys {
inline constexpr const char* pendingVersion = "vornUpdatePendingVersion";
inline constexpr const char* pendingBuild = "vornUpdatePendingBuild";
inline constexpr const char* notificationAsked = "vornUpdateNotificationAsked";
inline constexpr const char* notifiedBuild = "vornUpdateNotifiedBuild";
} // namespace DuziUpdateKeys

class DuziUpdateNotifier {
public:
    static constexpr const char* identifierPrefix = "com.tolvarein.vorn.update.";

    DuziUpdateNotifier(Defaults& defaults, Scheduler& scheduler, NotificationCentre& centre, DuziUpdatePrompt& prompt,
                       DuziBundleInfo bundle);
    ~DuziUpdateNotifier();
    DuziUpdateNotifier(const DuziUpdateNotifier&) = delete;
    DuziUpdateNotifier& operator=(const DuziUpdateNotifier&) = delete;

    Published<DuziNotificationAvailability> availability{DuziNotificationAvailability::unknown};
    // Runs when the user opens an update notification.
    std::function<void()> onOpen;

    void start();
    void refreshAvailability(std::function<void(DuziNotificationAvailability)> completion = {});
    void askPermission(DuziNotificationAvailability current);
    void recordPending(const std::string& version, const std::string& build);
    void notifyIfNeeded(const std::string& version, const std::string& build, bool userInitiated);
    void clearDelivered();

    static DuziNotificationAvailability availabilityFrom(const NotificationSettings& settings);

private:
    void postWhenDeliverable(const std::string& version, const std::string& build);
    void post(const std::string& version, const std::string& build);
    void respond(const std::string& identifier, const std::string& action);

    Defaults& defaults_;
    Scheduler& scheduler_;
    NotificationCentre& centre_;
    DuziUpdatePrompt& prompt_;
    DuziBundleInfo bundle_;
    // Answers that arrive after the notifier is gone find it expired.
    std::shared_ptr<DuziUpdateNotifier*> self_;
};

} // namespace vorn
