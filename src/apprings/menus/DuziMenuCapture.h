#pragma once
// A snapshot of everything a running app's menus offer, for building and refreshing its ring. Reads
// menu by menu, top to bottom, submenus in place; skips the window list, history, help and recent
// items at every depth; stops at 4000 items or at its budget (then the snapshot is incomplete) and
// reads no path deeper than 12 titles.

#include "apprings/menus/DuziMenuNode.h"
#include "model/DuziMenuSnapshot.h"
#include "platform/RunningApps.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziMenuCaptureRequest {
    RunningApp app;
    double budget = 4.0;                   // seconds
    std::optional<std::string> appVersion; // of the app's program on disk
    std::optional<std::string> locale;     // the user's first language
};

class DuziMenuCapture {
public:
    static constexpr std::size_t mostItems = 4000;
    static constexpr std::size_t longestPath = 12;
    static constexpr double messagingTimeout = 0.3;

    DuziMenuCapture(MenuAccessibility& bus, DuziMenuClock now) : bus_(bus), now_(std::move(now)) {}

    // captureMenus: never fails; an incomplete snapshot when reading failed, hit a limit or ran late.
    DuziMenuSnapshot capture(const DuziMenuCaptureRequest& request);
    // Why the last capture came out incomplete, for the log; empty when it was whole.
    const std::string& stoppedBecause() const { return stoppedBecause_; }

private:
    struct Pass;
    void collectMenuItems(Pass& pass, const MenuElement& menu, const std::vector<std::string>& path);

    MenuAccessibility& bus_;
    DuziMenuClock now_;
    std::string stoppedBecause_;
};

} // namespace vorn
