#include "apprings/DuziForegroundTracker.h"

#include <array>
#include <cerrno>
#include <csignal>

namespace vorn {

namespace {

// Window opacity at or below which a window does not count as under the pointer.
constexpr double invisibleOpacity = 0.01;

} // namespace

DuziForegroundTracker::DuziForegroundTracker(FrontAppSource& source, DuziRecentApps& recentApps, Identity self,
                                             IsRunning isRunning)
    : source_(source), recentApps_(recentApps), self_(std::move(self)), isRunning_(std::move(isRunning))
{
}

bool DuziForegroundTracker::processIsRunning(std::int32_t pid)
{
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool DuziForegroundTracker::isSystemInterface(std::string_view bundleID)
{
    static constexpr std::array<std::string_view, 16> shell = {
        "plasmashell",   "org.kde.plasmashell", "gnome-shell",  "org.gnome.Shell", "xfce4-panel", "xfdesktop",
        "xfce4-notifyd", "lxqt-panel",          "lxpanel",      "mate-panel",      "cinnamon",    "plank",
        "tint2",         "polybar",             "budgie-panel", "krunner",
    };
    for (const auto name : shell)
        if (name == bundleID) return true;
    return false;
}

bool DuziForegroundTracker::isThisApp(const AppWindowInfo& app) const
{
    if (self_.pid && app.pid && *app.pid == *self_.pid) return true;
    return !self_.bundleID.empty() && app.bundleIdentifier == self_.bundleID;
}

bool DuziForegroundTracker::hasEnded(const AppWindowInfo& app) const
{
    // Without a process id the window's program cannot be asked; its window was there a moment ago.
    return app.pid && isRunning_ && !isRunning_(*app.pid);
}

void DuziForegroundTracker::start()
{
    if (started_) return;
    started_ = true;
    if (auto front = source_.frontApp();
        front && front->isOrdinaryApp() && !front->bundleIdentifier.empty() && !isThisApp(*front))
        lastExternalApp_ = std::move(front);
    source_.setActivationHandler([this](const AppWindowInfo& app) { activated(app); });
}

void DuziForegroundTracker::activated(const AppWindowInfo& app)
{
    if (app.bundleIdentifier.empty() || hasEnded(app) || isThisApp(app) || !app.isOrdinaryApp()) return;
    lastExternalApp_ = app;
    recentApps_.note(app.bundleIdentifier);
    if (onActivated_) onActivated_(app);
}

std::optional<AppWindowInfo> DuziForegroundTracker::frontmostApp(const HasAppRing& hasAppRing) const
{
    const auto front = source_.frontApp();
    // The desktop background in front means no app, like a file manager showing only the desktop.
    if (front && front->kind == AppWindowKind::desktop) return std::nullopt;
    std::optional<AppWindowInfo> candidate;
    if (front && !front->bundleIdentifier.empty() && !isThisApp(*front) && !hasEnded(*front)
        && (front->isOrdinaryApp() || (hasAppRing && hasAppRing(front->bundleIdentifier))))
        candidate = front;
    if (!candidate) {
        if (!lastExternalApp_ || hasEnded(*lastExternalApp_)) return std::nullopt;
        candidate = lastExternalApp_;
    }
    if (candidate->bundleIdentifier.empty() || isSystemInterface(candidate->bundleIdentifier)) return std::nullopt;
    return candidate;
}

std::optional<AppWindowInfo> DuziForegroundTracker::appUnderPointer(const HasAppRing& hasAppRing) const
{
    for (const auto& window : source_.windowsUnderPointer()) {
        // Only app windows count: panels, docks, the desktop and menus are looked through.
        if (window.kind != AppWindowKind::normal) continue;
        if (window.opacity <= invisibleOpacity) continue;
        if (isThisApp(window)) return frontmostApp(hasAppRing);
        if (hasEnded(window) || window.bundleIdentifier.empty() || isSystemInterface(window.bundleIdentifier))
            continue;
        if (window.isOrdinaryApp()) return window;
        if (hasAppRing && hasAppRing(window.bundleIdentifier)) return window;
    }
    return frontmostApp(hasAppRing);
}

} // namespace vorn
