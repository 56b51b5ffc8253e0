#pragma once
// Which app a ring opens for: the app in front, or the app whose window lies under the pointer.
// Both answers leave out this program itself, the desktop shell's own windows (panels, docks, the
// desktop background, menus and notifications) and windows that are not ordinary app windows
// (hidden from task lists) unless that app has an app ring; they fall back to the last ordinary app
// the user brought to the front, which the tracker remembers from activation changes. Activations
// of ordinary apps also feed the recent apps. Main thread only.

#include "apprings/DuziRecentApps.h"
#include "platform/AppWindowInfo.h"
#include "platform/FrontAppSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class DuziForegroundTracker {
public:
    // Whether an app has an app ring; such an app counts even from a window that is not an ordinary
    // app window. Callers pass the app-ring set's assignment test.
    using HasAppRing = std::function<bool(std::string_view bundleID)>;
    // Whether a process still runs; the default asks the system.
    using IsRunning = std::function<bool(std::int32_t pid)>;

    struct Identity {
        std::string bundleID;          // this program's own identifier
        std::optional<std::int32_t> pid; // this process
    };

    // Both references must outlive the tracker.
    DuziForegroundTracker(FrontAppSource& source, DuziRecentApps& recentApps, Identity self,
                          IsRunning isRunning = processIsRunning);

    // Remembers the current front app and starts following activations; a second call changes nothing.
    void start();
    // Told of every ordinary app of others brought to the front, after the tracker noted it.
    void setOnAppActivated(std::function<void(const AppWindowInfo& app)> handler) { onActivated_ = std::move(handler); }

    std::optional<AppWindowInfo> frontmostApp(const HasAppRing& hasAppRing) const;
    std::optional<AppWindowInfo> appUnderPointer(const HasAppRing& hasAppRing) const;

    const std::optional<AppWindowInfo>& lastExternalApp() const { return lastExternalApp_; }

    // Bundle identifiers of desktop-shell programs whose windows are never "the app".
    static bool isSystemInterface(std::string_view bundleID);
    static bool processIsRunning(std::int32_t pid);

private:
    bool isThisApp(const AppWindowInfo& app) const;
    bool hasEnded(const AppWindowInfo& app) const;
    void activated(const AppWindowInfo& app);

    FrontAppSource& source_;
    DuziRecentApps& recentApps_;
    Identity self_;
    IsRunning isRunning_;
    bool started_ = false;
    std::optional<AppWindowInfo> lastExternalApp_;
    std::function<void(const AppWindowInfo& app)> onActivated_;
};

} // namespace vorn
