#pragma once
// Pressing a command in an app's menu bar, as the action runner asks for it. The menu-command service
// answers it over the accessibility bus; the stand-in below finds no app by its identifier and answers
// every press as not available (tests of the runner and a program without the bus use it).

#include "model/DuziMenuCommandDescriptor.h"

#include <optional>
#include <string>

namespace vorn {

enum class DuziMenuPressOutcome { pressed, disabled, noMenu, failed, noAccessibility, notRunning, missing };

class DuziMenuPressing {
public:
    virtual ~DuziMenuPressing() = default;
    // Whether other apps' menus can be reached at all (the accessibility bus answers).
    virtual bool accessibilityAvailable() = 0;
    // The display name of the running app with this identifier; none when it does not run.
    virtual std::optional<std::string> runningAppName(const std::string& bundleID) = 0;
    // Presses the item within `budget` seconds.
    virtual DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor& descriptor, double budget) = 0;
};

class DuziUnavailableMenuCommands final : public DuziMenuPressing {
public:
    bool accessibilityAvailable() override { return true; }
    std::optional<std::string> runningAppName(const std::string&) override { return std::nullopt; }
    DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor&, double) override
    {
        return DuziMenuPressOutcome::disabled;
    }
};

} // namespace vorn
