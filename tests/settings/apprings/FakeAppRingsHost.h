/*
 * Stands in for the services the page calls, so that a test can set up what it sees and read back
 * what it did. Changes to the app-ring set made through the host's methods go through
 * editAppProfiles, which publishes a whole new value in one step. Captures run the other way: the
 * host keeps the callback it is handed and nothing further happens until the test calls it. The
 * real recorder and assigner reach back into the host through lambdas, so a captured button ends
 * in setAppMouseInput, where buttonResult decides whether the set changes.
 */
#pragma once
// The App rings page's host over plain values: an app-ring set edited in place, a catalogue, running
// apps and menu snapshots given by the test, a real button recorder and assigner whose captures the
// test answers, key monitors the test types into, a scripted file chooser and a fake clock.

#include "apprings/DuziAppRingSetEdits.h"
#include "base/FakeScheduler.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "ScriptedKeyMonitors.h"
#include "kit/DuziPromptCenter.h"

#include <deque>
#include <map>

namespace vorn::testing {

// Each call uses up one queued answer, first in, first out. An empty queue gives nullopt, the same
// answer as a queued nullopt, so a test that expects no file need not script anything.
class ScriptedFiles final : public DuziFileChooser {
public:
    std::deque<std::optional<std::string>> opens;
    std::deque<std::optional<std::string>> saves;
    std::vector<std::string> proposed;
    std::optional<std::string> chooseFileToOpen(std::string_view) override { return take(opens); }
    std::optional<std::string> chooseFileToSave(std::string_view name, std::string_view) override
    {
        // Noted before the answer is taken, so the proposed name is there to check even when the
        // answer is nullopt.
        proposed.emplace_back(name);
        return take(saves);
    }

private:
    // Takes the queue by reference because the pop must reach the caller's opens or saves; on a
    // copy, the first answer would come back on each call.
    static std::optional<std::string> take(std::deque<std::optional<std::string>>& queue)
    {
        if (queue.empty()) return std::nullopt;
        auto next = queue.front();
        queue.pop_front();
        return next;
    }
};

class FakeAppRingsHost final : public DuziAppRingsPageHost {
public:
    // The wiring lambdas hold `this`, so the host has to stay at one address for as long as the
    // recorder and assigner may call them. The two permission lambdas at the end differ: the first
    // is fixed at true, while the second reads deviceAllowed at call time, so a test can change it
    // after construction.
    FakeAppRingsHost()
        : recorder_(DuziButtonRecorder::Wiring{
              {}, [this] { ++standardCancels; },
              [this](std::function<void(const DuziHIDSignature&)> handler) { deviceHandler = std::move(handler); },
              [this] { ++deviceCancels; }, [] { return true; }, [this] { return deviceAllowed; }}),
          assigner_(assignerWiring())
    {
        // The main configuration starts with one ring of a single empty layer, so a test that
        // needs other rings sets main itself.
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Main";
        ring.layers.push_back(DuziLayer::empty(8));
        DuziConfiguration configuration;
        configuration.groups.push_back(ring);
        main.set(configuration);
    }

    // --- What the test sets and reads ---
    Published<DuziAppProfileSet> set;
    Published<DuziConfiguration> main;
    // While this holds a value, mainConfiguration() returns it instead of main; configuration()
    // goes on giving main.
    std::optional<DuziConfiguration> stashed;
    Published<std::optional<Uuid>> editing;
    Published<std::optional<std::string>> focused;
    Published<std::vector<DuziInstalledApp>> apps;
    Published<bool> loading{false};
    bool trusted = true;
    bool deviceAllowed = true;
    int refreshes = 0;
    int saves = 0;
    int standardCancels = 0;
    int deviceCancels = 0;
    std::map<std::string, std::string> installed; // id -> path
    std::map<std::string, RunningApp> running;
    std::map<std::string, DuziMenuSnapshot> cache;
    std::vector<DuziMenuSnapshot> cached;
    std::optional<Uuid> edited;
    std::vector<std::pair<std::string, bool>> switched;
    // The last menu capture asked for, answered by the test.
    std::function<void(DuziMenuSnapshot)> pendingCapture;
    std::function<void(const DuziHIDSignature&)> deviceHandler;
    std::function<void(const DuziRatchetOutcome&)> buttonCapture;
    std::optional<std::string> holder; // who holds any pressed button
    // The outcome setAppMouseInput plays out. With refused or unavailable it returns before the
    // edit and the set stays as it was; with another kind it edits the set and returns a
    // default-made result.
    DuziAssignApplyResult::Kind buttonResult = DuziAssignApplyResult::Kind::set;
    // Holds what was asked for, refused and unavailable requests included, because the entry is
    // added before buttonResult is looked at.
    std::vector<std::tuple<std::string, std::optional<std::int64_t>, std::optional<DuziHIDSignature>>> buttonsSet;
    // Stays nullopt until setMarkSilentOnTimeout is called, so a test can tell "never called" from
    // "called with false".
    std::optional<bool> markSilent;
    DuziRunningAppMenus reader;
    std::deque<std::optional<std::string>> appFiles;
    ScriptedFiles chooser;
    ScriptedKeyMonitors keys;
    DuziPromptCenter promptCenter;
    // Not owned: when set, prompts() returns it in place of promptCenter, so it must outlive its
    // use here.
    DuziPromptCenter* promptsShown = nullptr; // a window's prompt layer, in the widget tests
    FakeScheduler clock;

    DuziAppRingsPageHost& host() { return *this; }
    void answerButton(const DuziRatchetOutcome& outcome)
    {
        // Called through a copy because the handler may cancel or start another capture, which
        // assigns buttonCapture and would destroy the function while it is still running.
        auto capture = buttonCapture;
        if (capture) capture(outcome);
    }

    // --- DuziAppRingsPageHost ---
    Published<DuziAppProfileSet>& appProfiles() override { return set; }
    Published<DuziConfiguration>& configuration() override { return main; }
    const DuziConfiguration& mainConfiguration() const override { return stashed ? *stashed : main.value(); }
    Published<std::optional<Uuid>>& editingProfileID() override { return editing; }
    Published<std::optional<std::string>>& focusedAppID() override { return focused; }
    bool isTrustedForInput() const override { return trusted; }
    void editAppProfiles(const AppRingsEdit& change) override
    {
        // The change works on a copy and the result is set once at the end, so a half-made edit is
        // never published.
        DuziAppProfileSet copy = set.value();
        change(copy);
        set.set(std::move(copy));
    }
    void setAppRingsEnabled(bool enabled) override
    {
        editAppProfiles([&](DuziAppProfileSet& s) { s.isEnabled = enabled; });
    }
    void setAppDuziTargeting(DuziAppTargeting targeting) override
    {
        editAppProfiles([&](DuziAppProfileSet& s) { s.targeting = targeting; });
    }
    void switchAppDuziOn(const std::string& bundleID, bool on) override
    {
        switched.emplace_back(bundleID, on);
        editAppProfiles([&](DuziAppProfileSet& s) { setAppEnabled(s, on, bundleID); });
    }
    void saveIfEditingAppDuzi() override { ++saves; }
    DuziAssignApplyResult setAppMouseInput(const std::string& bundleID, std::optional<std::int64_t> mouseButton,
                                           std::optional<DuziHIDSignature> device) override
    {
        buttonsSet.emplace_back(bundleID, mouseButton, device);
        // The text names the ring that holds the button, for the page to show; the request is
        // already in buttonsSet by now.
        if (buttonResult == DuziAssignApplyResult::Kind::refused) return {buttonResult, "the ring “Main”"};
        if (buttonResult == DuziAssignApplyResult::Kind::unavailable) return {buttonResult, {}};
        editAppProfiles([&](DuziAppProfileSet& s) { setAppButtons(s, bundleID, mouseButton, device); });
        return {};
    }
    DuziButtonRecorder& buttonRecorder() override { return recorder_; }
    DuziButtonAssigner& buttonAssigner() override { return assigner_; }
    void setMarkSilentOnTimeout(bool mark) override { markSilent = mark; }
    void editAppRing(const Uuid& profileID) override { edited = profileID; }
    Published<std::vector<DuziInstalledApp>>& installedApps() override { return apps; }
    Published<bool>& installedAppsLoading() override { return loading; }
    void refreshInstalledApps() override { ++refreshes; }
    std::optional<std::string> locateApp(const std::string& bundleID) override
    {
        auto found = installed.find(bundleID);
        if (found == installed.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> ownBundleID() const override { return std::string("vorn"); }
    DuziDesktopCategories categories() override { return {}; }
    std::optional<RunningApp> runningApp(const std::string& bundleID) override
    {
        auto found = running.find(bundleID);
        if (found == running.end()) return std::nullopt;
        return found->second;
    }
    DuziRunningAppMenus menuReader() override { return reader; }
    void captureMenus(const RunningApp&, double, std::function<void(DuziMenuSnapshot)> done) override
    {
        // Keeps just the latest request: a second capture replaces an unanswered first one, whose
        // callback is then never run. The app and the number passed in are ignored.
        pendingCapture = std::move(done);
    }
    // Saved snapshots go to cached, while loadMenuCache reads cache, so a snapshot saved here is
    // not found by a later load unless the test puts it in cache.
    void saveMenuCache(const DuziMenuSnapshot& snapshot) override { cached.push_back(snapshot); }
    // Looks up by bundle ID alone; the second argument plays no part in whether a snapshot is
    // found.
    std::optional<DuziMenuSnapshot> loadMenuCache(const std::string& bundleID, const std::optional<std::string>&) override
    {
        auto found = cache.find(bundleID);
        if (found == cache.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> installedVersion(const std::string&) override { return std::string("1"); }
    DuziFileChooser& files() override { return chooser; }
    std::optional<std::string> chooseAppFile(std::string_view) override
    {
        if (appFiles.empty()) return std::nullopt;
        auto next = appFiles.front();
        appFiles.pop_front();
        return next;
    }
    DuziKeyEventMonitors& keyMonitors() override { return keys; }
    DuziPromptCenter& prompts() override { return promptsShown ? *promptsShown : promptCenter; }
    Scheduler& scheduler() override { return clock; }
    // A fixed time that does not move when the test advances clock.
    double wallClock() const override { return 1'800'000'000; }

private:
    // Runs while assigner_ is still being constructed, so it may only build the lambdas and must
    // not use assigner_ itself.
    DuziButtonAssigner::Wiring assignerWiring()
    {
        DuziButtonAssigner::Wiring w;
        w.capture = [this](double, std::function<void(const DuziRatchetOutcome&)> handler) {
            buttonCapture = std::move(handler);
        };
        // Dropping the handler makes a later answerButton do nothing, as its null check then skips
        // the call.
        w.cancelCapture = [this] { buttonCapture = nullptr; };
        w.holder = [this](const DuziPressedInput&, const DuziAssignTarget&) { return holder; };
        w.apply = [this](const DuziAssignTarget& target, std::optional<std::int64_t> button,
                         std::optional<DuziHIDSignature> device) {
            return setAppMouseInput(target.bundleID, button, device);
        };
        w.nameOf = [](const DuziPressedInput& input) {
            // Button numbers count from zero here and from one in the name: button 3 reads "Button
            // 4". An input without a button number is named as a device button.
            return input.button ? "Button " + std::to_string(*input.button + 1) : std::string("Device button");
        };
        return w;
    }

    // Declared after the fields their lambdas use, so they are built after those fields and
    // destroyed before them. Moved further up, a callback during destruction could touch a field
    // that is already gone.
    DuziButtonRecorder recorder_;
    DuziButtonAssigner assigner_;
};

// The title and the message of the dialog the host shows now ("(none)" and "" without one).
inline std::string shownTitle(FakeAppRingsHost& host)
{
    const auto& dialog = host.promptCenter.dialog().value();
    return dialog ? dialog->title : std::string("(none)");
}

inline std::string shownMessage(FakeAppRingsHost& host)
{
    const auto& dialog = host.promptCenter.dialog().value();
    return dialog ? dialog->message : std::string();
}

} // namespace vorn::testing
