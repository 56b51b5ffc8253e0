#pragma once
// The only place where the program reads or presses another app's menu bar. Captures snapshots of an
// app's menus and keeps them (in memory and as cache files), reads an app's shortcut commands for the
// button planner, tells which menu commands of a ring the app offers now, and presses menu items for
// the action runner.
//
// The accessibility library is not thread-safe, so every request to the bus runs on this service's own
// serial queue, the one thread that owns the library. A capture comes back through the main
// scheduler; a press, an availability check and a command read wait for the queue no longer than
// their budgets and then answer as for a slow app (and the log says so); work nobody waits for any
// more is dropped before it starts. The running apps are used on the main thread only; the cache
// (snapshots in memory and as files) is guarded, since the slot editor reads commands on its own queue.
// Going away, the service ends a walk under way at its next look at the clock and starts no other,
// so that a quit does not wait for a slow app.

#include "actions/DuziMenuPressing.h"
#include "apprings/menus/DuziDiscoveredCommand.h"
#include "apprings/menus/DuziMenuAvailability.h"
#include "apprings/menus/DuziMenuCache.h"
#include "apprings/menus/DuziMenuPress.h"
#include "apprings/menus/DuziMenuRead.h"
#include "apprings/menus/DuziMenuResolver.h"
#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "diagnostics/DuziLog.h"
#include "model/DuziGroup.h"
#include "model/DuziMenuSnapshot.h"
#include "platform/RunningApps.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziMenuCommandServiceSetup {
    Scheduler& main;
    MenuAccessibility& bus;                          // used on the service's queue only
    RunningApps& apps;                               // used on the main thread only
    std::optional<std::filesystem::path> cacheFolder; // none: snapshots stay in memory
    std::optional<std::string> locale;               // the user's first language
    DuziMenuClock now;                               // empty: the steady clock
    DuziLog* log = nullptr;                          // where a read that gave up says so
};

class DuziMenuCommandService final : public DuziMenuPressing {
public:
    using Node = DuziMenuNode;
    using Resolver = DuziMenuResolver;
    using Availability = DuziMenuAvailability;

    static constexpr double availabilityBudget = 0.15;
    // How old the answers of the last availability check of an app may be to stand in for a live read,
    // which then runs behind them for the next opening. A press through this service makes them stale.
    static constexpr double recentAnswerAge = 5.0;
    static constexpr double captureBudget = 4.0;
    // How long the bus may take to say whether it answers at all.
    static constexpr double busCheckWait = 0.5;

    explicit DuziMenuCommandService(DuziMenuCommandServiceSetup setup);
    ~DuziMenuCommandService() override;
    DuziMenuCommandService(const DuziMenuCommandService&) = delete;
    DuziMenuCommandService& operator=(const DuziMenuCommandService&) = delete;

    // Connects to the bus on the queue now, so that the first press does not wait for it (the bus may
    // first have to be started).
    void warmUp();

    // What the action runner asks.
    bool accessibilityAvailable() override;
    std::optional<std::string> runningAppName(const std::string& bundleID) override;
    DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor& descriptor, double budget) override;
    // The press with the reason of a missing item.
    DuziMenuPressResult press(const DuziMenuCommandDescriptor& descriptor, double budget);

    // captureMenus on the queue; `done` runs on the main thread with the snapshot.
    void captureMenus(const RunningApp& app, double budget, std::function<void(DuziMenuSnapshot)> done);
    void saveMenuCache(const DuziMenuSnapshot& snapshot);
    std::optional<DuziMenuSnapshot> loadMenuCache(const std::string& bundleID, const std::optional<std::string>& version);
    std::optional<std::filesystem::path> menuCacheURL(const std::string& bundleID) const { return cache_.fileFor(bundleID); }

    // The running instance of the app: the active one, else the first; none when it does not run.
    std::optional<RunningApp> runningApp(const std::string& bundleID);
    static std::optional<std::string> appVersion(const RunningApp& app);

    // The app's shortcut commands from its cached snapshot of the same program file when there is one,
    // without asking the app; else a quick read, with a whole capture queued behind it (once per app
    // and run) whose snapshot is cached for the next ring and the next start.
    std::vector<DuziDiscoveredCommand> readMenuCommands(const RunningApp& app);
    // The same read, saying when the menus did not come in time (the read gave up, stopped at its
    // deadline or the app did not answer before the bus's time-out) and so may still come, with the
    // whole capture behind it or at a later read. An app whose reads gave up
    // this often in one run counts as having no menus, so that a ring over an app that never answers
    // is not planned again, at the cost of a wait, on every opening.
    static constexpr int mostLateAnswers = 3;
    DuziMenuRead readMenus(const RunningApp& app);
    // Queues that whole capture now for a running app whose menus are not kept yet, so that the first
    // ring over it finds them without waiting for the app (an app that has just come to the front
    // and has no ring yet). Main thread; nothing when the app does not run or its menus are kept.
    void prepareMenus(const std::string& bundleID);
    // The first running instance as the display lists it (not necessarily the active one).
    std::vector<DuziDiscoveredCommand> runningAppMenuCommands(const std::string& bundleID);

    DuziMenuAvailabilities resolveAll(const std::vector<DuziMenuCommandDescriptor>& descriptors,
                                      const std::string& bundleID, double budget);
    // The ring with its unavailable menu-command slots marked; the ring itself when it has none of the app.
    // An opening ring waits for this, and a live read costs a round trip to the app per element: answers
    // of the same app instance read within recentAnswerAge that cover every command are used at once,
    // and a live read on the queue replaces them when it comes back.
    DuziGroup checkAvailability(const DuziGroup& ring, const std::string& bundleID);

private:
    // Runs `job` on the queue and waits at most `seconds` for it; none when it did not finish in time.
    template <class T>
    std::optional<T> waitOnQueue(double seconds, std::function<T()> job);

    // The last availability answers, kept on the main thread.
    struct RecentAnswers {
        std::string bundleID;
        std::int32_t pid = 0;
        double readAt = 0;
        DuziMenuAvailabilities answers;
    };
    void remember(const std::string& bundleID, std::int32_t pid, double readAt, DuziMenuAvailabilities answers);
    void refreshBehind(const RunningApp& app, std::vector<DuziMenuCommandDescriptor> descriptors);

    void note(std::string message);
    void captureBehind(const RunningApp& app);

    Scheduler& main_;
    DuziLog* log_;
    std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    MenuAccessibility& bus_;
    RunningApps& apps_;
    std::optional<std::string> locale_;
    DuziMenuClock now_;
    // The cache is also read from the slot editor's suggestion queue.
    std::mutex cacheMutex_;
    DuziMenuCache cache_;
    std::set<std::string> capturedBehind_;
    std::map<std::string, int> lateAnswers_; // guarded by cacheMutex_ too
    std::optional<RecentAnswers> recent_;
    bool refreshing_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // posts to the main thread check it
    SerialQueue queue_{"vorn.menus"}; // last: its jobs finish before the rest goes
};

// The shortcut commands a snapshot holds, as the command reader would give them, each taken as enabled.
std::vector<DuziDiscoveredCommand> discoveredCommandsOf(const DuziMenuSnapshot& snapshot);

// The user's first language as the environment gives it ("de-CH" for LANGUAGE=de_CH:en); none when unset.
std::optional<std::string> preferredMenuLocale();

} // namespace vorn
