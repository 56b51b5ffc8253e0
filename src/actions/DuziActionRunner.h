#pragma once
// Carries out the slot the user chose on a ring, by its kind: opens an app, a file, a folder or a
// link (asking first where the target is risky and not yet confirmed on this computer), sends a
// keystroke or presses a menu command, hands a run slot to the run engine, opens the settings at a
// text slot, toggles the keyboard lock or locks the screen.
//
// Nothing is returned: success is a haptic tap (when feedback is on); a failure is a beep (when
// feedback is on), the error sound, an error line in the log and a short message. A cancelled
// confirmation reports nothing. Work that acts on another app (keys, menu presses, runs, the screen
// lock) waits 0.04 seconds and then, for at most 0.6 seconds, until no panel of the program is on
// screen, so that it reaches the user's app and not the ring. Main thread only.

#include "actions/DuziRunnerHost.h"
#include "model/DuziAction.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class DuziActionRunner {
public:
    static constexpr double panelWaitLimit = 0.6;
    static constexpr double firstDelay = 0.04;
    static constexpr double pollInterval = 0.02;
    static constexpr double messageTime = 2.5;
    static constexpr double menuPressBudget = 1.0;

    explicit DuziActionRunner(DuziRunnerHost host);
    ~DuziActionRunner();
    DuziActionRunner(const DuziActionRunner&) = delete;
    DuziActionRunner& operator=(const DuziActionRunner&) = delete;

    void runAction(const DuziAction& action);

    void reportFailure(std::string_view logText, std::string_view message);
    void reportSuccess();
    // Tells the user that other apps' menus cannot be reached, unless they can (checked afresh).
    void requireAccessibility();

    // Sends the keys `delay` seconds from now, once the program's panels are gone.
    void sendKeystroke(std::uint16_t keyCode, std::uint64_t modifiers, double delay);

private:
    void openFileTarget(const DuziAction& action);
    void openLink(const DuziAction& action);
    // True when the target may open: it has no concern, is approved, or the user confirmed it now.
    bool confirmedToOpen(const DuziOpenTarget& target);
    void runKeystroke(const DuziAction& action);
    void pressMenuCommand(const DuziAction& action, const DuziSmartCommand& command);
    void deliverMenuCommand(const DuziAction& action, const DuziSmartCommand& command, const std::string& appName);
    void lockScreen();
    void startRun(const DuziRunSpec& spec);

    // Runs `work` after `delay`, then re-checks every 0.02 s while a panel of the program is visible,
    // going on at the latest once the deadline (0.6 s from now) has passed. Nothing runs once the
    // runner is gone.
    void deferred(double delay, std::function<void()> work);
    void attempt(double deadline, std::shared_ptr<std::function<void()>> work);

    DuziRunnerHost host_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace vorn
