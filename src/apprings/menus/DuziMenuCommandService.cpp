#include "apprings/menus/DuziMenuCommandService.h"

#include "apprings/menus/DuziAppVersion.h"
#include "apprings/menus/DuziMenuCapture.h"
#include "apprings/menus/DuziMenuCommandReader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace vorn {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A clock that jumps far ahead once the service closes, so that every deadline of a walk under way
// has passed at its next look.
DuziMenuClock closingClock(DuziMenuClock clock, std::shared_ptr<std::atomic<bool>> closing)
{
    return [clock = std::move(clock), closing = std::move(closing)] {
        constexpr double farAhead = 1e6;
        return clock() + (closing->load() ? farAhead : 0.0);
    };
}

std::string quoted(const std::string& name)
{
    return "“" + name + "”";
}

} // namespace

DuziMenuCommandService::DuziMenuCommandService(DuziMenuCommandServiceSetup setup)
    : main_(setup.main),
      log_(setup.log),
      bus_(setup.bus),
      apps_(setup.apps),
      locale_(std::move(setup.locale)),
      now_(closingClock(setup.now ? std::move(setup.now) : DuziMenuClock(steadySeconds), closing_)),
      cache_(std::move(setup.cacheFolder))
{
}

// The queue, the last member, goes after this: it runs what is queued with the clock past every
// deadline, and what has not started yet sees the service closing and does nothing.
DuziMenuCommandService::~DuziMenuCommandService()
{
    closing_->store(true);
}

void DuziMenuCommandService::note(std::string message)
{
    if (log_) log_->notice("menus: " + message);
}

template <class T>
std::optional<T> DuziMenuCommandService::waitOnQueue(double seconds, std::function<T()> job)
{
    if (queue_.isCurrent()) return job();
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> value;
        bool abandoned = false;
    };
    auto state = std::make_shared<State>();
    queue_.async([state, job = std::move(job), closing = closing_] {
        {
            // Nobody waits for it any more: the queue moves on to work someone still waits for.
            std::lock_guard lock(state->mutex);
            if (state->abandoned || closing->load()) return;
        }
        T value = job();
        {
            std::lock_guard lock(state->mutex);
            state->value = std::move(value);
        }
        state->done.notify_all();
    });
    std::unique_lock lock(state->mutex);
    state->done.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state->value.has_value(); });
    if (!state->value) state->abandoned = true;
    return std::move(state->value);
}

void DuziMenuCommandService::warmUp()
{
    queue_.async([this] {
        if (!closing_->load()) bus_.busAnswers();
    });
}

bool DuziMenuCommandService::accessibilityAvailable()
{
    return waitOnQueue<bool>(busCheckWait, [this] { return bus_.busAnswers(); }).value_or(false);
}

std::optional<RunningApp> DuziMenuCommandService::runningApp(const std::string& bundleID)
{
    std::optional<RunningApp> first;
    for (auto& app : apps_.runningApps()) {
        if (app.bundleID != bundleID || app.terminated) continue;
        if (app.active) return app;
        if (!first) first = std::move(app);
    }
    return first;
}

std::optional<std::string> DuziMenuCommandService::runningAppName(const std::string& bundleID)
{
    const auto app = runningApp(bundleID);
    if (!app || app->name.empty()) return std::nullopt;
    return app->name;
}

std::optional<std::string> DuziMenuCommandService::appVersion(const RunningApp& app)
{
    return menuAppVersion(app.desktopFile);
}

DuziMenuPressResult DuziMenuCommandService::press(const DuziMenuCommandDescriptor& descriptor, double budget)
{
    // The press may switch the app's commands on or off.
    recent_.reset();
    const auto app = runningApp(descriptor.bundleID);
    const double asked = now_();
    auto result = waitOnQueue<DuziMenuPressResult>(budget, [this, app, descriptor, budget, asked] {
        return vorn::pressMenuItem(bus_, now_, bus_.busAnswers(), app, descriptor, budget - (now_() - asked));
    });
    // The queue did not answer in time: as for an app too slow to read.
    return result.value_or(DuziMenuPressResult{DuziMenuPressOutcome::missing, "The menu could not be read in time."});
}

DuziMenuPressOutcome DuziMenuCommandService::pressMenuItem(const DuziMenuCommandDescriptor& descriptor, double budget)
{
    return press(descriptor, budget).outcome;
}

void DuziMenuCommandService::captureMenus(const RunningApp& app, double budget,
                                          std::function<void(DuziMenuSnapshot)> done)
{
    DuziMenuCaptureRequest request{app, budget, appVersion(app), locale_};
    queue_.async([this, request = std::move(request), done = std::move(done), alive = std::weak_ptr<int>(alive_)]() mutable {
        if (closing_->load()) return;
        DuziMenuCapture capture(bus_, now_);
        auto snapshot = capture.capture(request);
        main_.post([this, alive, done = std::move(done), snapshot = std::move(snapshot),
                    why = capture.stoppedBecause()]() mutable {
            if (!alive.expired() && !snapshot.complete)
                note("reading " + quoted(snapshot.appName.value_or(snapshot.bundleID)) + "’s menus gave up after "
                     + std::to_string(snapshot.elapsedMilliseconds) + " ms with " + std::to_string(snapshot.items.size())
                     + " item(s): " + why);
            done(std::move(snapshot));
        });
    });
}

std::vector<DuziDiscoveredCommand> discoveredCommandsOf(const DuziMenuSnapshot& snapshot)
{
    std::vector<DuziDiscoveredCommand> commands;
    for (const auto& item : snapshot.items) {
        const auto& descriptor = item.descriptor;
        if (!descriptor.keyCode || descriptor.path.empty() || descriptor.path.back().empty()) continue;
        // Whether the item was enabled belongs to the moment of the capture (Copy with nothing selected),
        // not to the moment its shortcut is pressed.
        commands.push_back({descriptor.path.back(), *descriptor.keyCode, descriptor.keyModifiers.value_or(0), true});
    }
    return commands;
}

std::optional<DuziMenuSnapshot> DuziMenuCommandService::loadMenuCache(const std::string& bundleID,
                                                                      const std::optional<std::string>& version)
{
    std::lock_guard lock(cacheMutex_);
    return cache_.load(bundleID, version);
}

void DuziMenuCommandService::saveMenuCache(const DuziMenuSnapshot& snapshot)
{
    std::lock_guard lock(cacheMutex_);
    cache_.save(snapshot);
}

void DuziMenuCommandService::captureBehind(const RunningApp& app)
{
    {
        std::lock_guard lock(cacheMutex_);
        if (!capturedBehind_.insert(app.bundleID).second) return;
    }
    captureMenus(app, captureBudget, [this, alive = std::weak_ptr<int>(alive_)](DuziMenuSnapshot snapshot) {
        if (alive.expired()) return;
        // A capture that did not finish is not kept; the next read tries again.
        if (!snapshot.complete) {
            std::lock_guard lock(cacheMutex_);
            capturedBehind_.erase(snapshot.bundleID);
            return;
        }
        saveMenuCache(snapshot);
    });
}

void DuziMenuCommandService::prepareMenus(const std::string& bundleID)
{
    const auto app = runningApp(bundleID);
    if (!app || loadMenuCache(app->bundleID, appVersion(*app))) return;
    captureBehind(*app);
}

std::vector<DuziDiscoveredCommand> DuziMenuCommandService::readMenuCommands(const RunningApp& app)
{
    return readMenus(app).commands;
}

DuziMenuRead DuziMenuCommandService::readMenus(const RunningApp& app)
{
    // The commands of this very program file, kept from an earlier read (of this run or the last),
    // answer at once: the app is not asked, so a slow app cannot hold the ring that is opening.
    if (const auto cached = loadMenuCache(app.bundleID, appVersion(app))) {
        auto commands = discoveredCommandsOf(*cached);
        if (!commands.empty()) return commands;
    }
    // Otherwise the quick read answers now, and a whole capture queued after it keeps the app's menus
    // for the next ring and the next start.
    constexpr double wait = DuziMenuCommandReader::readTime + DuziMenuCommandReader::messagingTimeout;
    auto read = waitOnQueue<DuziMenuRead>(wait, [this, app] {
        DuziMenuCommandReader reader(bus_, now_);
        auto commands = reader.read(app);
        return reader.unfinished() ? DuziMenuRead::cameTooLate(std::move(commands)) : DuziMenuRead(std::move(commands));
    });
    captureBehind(app);
    if (!read) {
        note("reading " + quoted(app.name.empty() ? app.bundleID : app.name) + "’s menu commands gave up after "
             + std::to_string(static_cast<int>(wait * 1000)) + " ms: the app, or a read before it, did not answer in time");
        read = DuziMenuRead::cameTooLate();
    }
    if (read->stillComing) {
        std::lock_guard lock(cacheMutex_);
        if (++lateAnswers_[app.bundleID] > mostLateAnswers) read->stillComing = false;
    }
    return std::move(*read);
}

std::vector<DuziDiscoveredCommand> DuziMenuCommandService::runningAppMenuCommands(const std::string& bundleID)
{
    for (const auto& app : apps_.runningApps())
        if (app.bundleID == bundleID && !app.terminated) return readMenuCommands(app);
    return {};
}

DuziMenuAvailabilities DuziMenuCommandService::resolveAll(const std::vector<DuziMenuCommandDescriptor>& descriptors,
                                                          const std::string& bundleID, double budget)
{
    const auto app = runningApp(bundleID);
    const double asked = now_();
    auto answers = waitOnQueue<DuziMenuAvailabilities>(budget, [this, app, descriptors, bundleID, budget, asked] {
        return vorn::resolveAll(bus_, now_, bus_.busAnswers(), app, descriptors, bundleID, budget - (now_() - asked));
    });
    if (answers) return std::move(*answers);
    note("checking " + quoted(app ? (app->name.empty() ? bundleID : app->name) : bundleID) + "’s menu commands gave up after "
         + std::to_string(static_cast<int>(budget * 1000)) + " ms: the app, or a read before it, did not answer in time");
    // Too slow: nothing is known, so nothing is marked.
    DuziMenuAvailabilities unknown;
    for (const auto& descriptor : descriptors)
        if (descriptor.bundleID == bundleID) unknown[descriptor.availabilityKey()] = DuziMenuAvailability::unknown;
    return unknown;
}

DuziGroup DuziMenuCommandService::checkAvailability(const DuziGroup& ring, const std::string& bundleID)
{
    auto descriptors = menuCommandsOf(ring, bundleID);
    if (descriptors.empty()) return ring;
    const auto app = runningApp(bundleID);
    const double asked = now_();
    if (app && recent_ && recent_->bundleID == bundleID && recent_->pid == app->pid && asked - recent_->readAt <= recentAnswerAge
        && std::all_of(descriptors.begin(), descriptors.end(), [&](const DuziMenuCommandDescriptor& descriptor) {
               return recent_->answers.contains(descriptor.availabilityKey());
           })) {
        auto marked = markedUnavailable(ring, bundleID, recent_->answers);
        refreshBehind(*app, std::move(descriptors));
        return marked;
    }
    auto answers = resolveAll(descriptors, bundleID, availabilityBudget);
    if (app) remember(bundleID, app->pid, asked, answers);
    return markedUnavailable(ring, bundleID, answers);
}

void DuziMenuCommandService::remember(const std::string& bundleID, std::int32_t pid, double readAt,
                                      DuziMenuAvailabilities answers)
{
    // An answer that ran out of time says nothing worth keeping.
    for (const auto& [key, answer] : answers)
        if (answer == DuziMenuAvailability::unknown) return;
    recent_ = RecentAnswers{bundleID, pid, readAt, std::move(answers)};
}

void DuziMenuCommandService::refreshBehind(const RunningApp& app, std::vector<DuziMenuCommandDescriptor> descriptors)
{
    if (refreshing_) return;
    refreshing_ = true;
    const double asked = now_();
    queue_.async([this, app, descriptors = std::move(descriptors), asked, alive = std::weak_ptr<int>(alive_)]() mutable {
        if (closing_->load()) return;
        auto answers = vorn::resolveAll(bus_, now_, bus_.busAnswers(), app, descriptors, app.bundleID, availabilityBudget);
        main_.post([this, alive, app, asked, answers = std::move(answers)]() mutable {
            if (alive.expired()) return;
            refreshing_ = false;
            // A press meanwhile made every answer before it stale.
            if (!recent_ || recent_->bundleID != app.bundleID || recent_->pid != app.pid) return;
            remember(app.bundleID, app.pid, asked, std::move(answers));
        });
    });
}

std::optional<std::string> preferredMenuLocale()
{
    std::string_view value;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* text = std::getenv(name);
        if (text && *text) {
            value = text;
            break;
        }
    }
    value = value.substr(0, value.find(':'));
    value = value.substr(0, value.find('.'));
    value = value.substr(0, value.find('@'));
    if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
    std::string locale(value.substr(0, 64));
    for (auto& c : locale)
        if (c == '_') c = '-';
    return locale;
}

} // namespace vorn
