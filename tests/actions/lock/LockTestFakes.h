/*
 * Both fakes append to a public vector in call order, so a test can compare whole sequences as
 * well as single entries. The panels also keep the callbacks they are given without running them,
 * and a test plays the person's click by calling the stored one. Visibility is held in plain flags
 * that the show and remove calls flip and the const queries read.
 */
#pragma once
// What the keyboard lock's tests stand it on: a log that keeps its lines and windows that record.

#include "actions/lock/DuziLockPanels.h"
#include "diagnostics/DuziLog.h"

#include <string>
#include <vector>

namespace vorn::locktest {

struct LineLog final : DuziLog {
    std::vector<std::string> lines;
    void info(std::string_view m) override { lines.emplace_back(m); }
    void notice(std::string_view m) override { lines.emplace_back(m); }
    void error(std::string_view m) override { lines.emplace_back(m); }
    // Debug lines are dropped, so the log holds info, notice and error lines with nothing to tell
    // those levels apart.
    void debug(std::string_view) override {}
};

struct RecordingPanels final : DuziLockPanels {
    std::vector<std::string> calls;
    std::function<void()> unlockAction, retryAction;
    bool cardShown = false, permissionShown = false;
    std::vector<DuziLockRect> screens{{0, 0, 1920, 1080}};
    std::optional<DuziLockRect> cardFrame = DuziLockRect{740, 400, 440, 300};

    void showCard(std::function<void()> onUnlock) override
    {
        calls.push_back("showCard");
        // This hides the permission card without recording a dismissPermissionCard call.
        permissionShown = false;
        unlockAction = std::move(onUnlock);
        cardShown = true;
    }
    void fadeOut() override
    {
        calls.push_back("fadeOut");
        cardShown = false;
    }
    void removeAtOnce() override
    {
        calls.push_back("removeAtOnce");
        cardShown = false;
    }
    std::optional<DuziLockRect> visibleCardFrame() const override
    {
        // A frame set in cardFrame is reported only while the card is up.
        return cardShown ? cardFrame : std::nullopt;
    }
    std::vector<DuziLockRect> screenFrames() const override { return screens; }
    void showPermissionCard(std::function<void()> onRetry) override
    {
        calls.push_back("showPermissionCard");
        retryAction = std::move(onRetry);
        permissionShown = true;
    }
    void dismissPermissionCard() override
    {
        calls.push_back("dismissPermissionCard");
        permissionShown = false;
    }
    bool permissionCardShown() const override { return permissionShown; }
};

} // namespace vorn::locktest
