#pragma once
// Pressing a command in an app's menu bar, as the action runner asks for it. The service that reads
// and presses menus belongs to the menu-command subsystem; until it is there the program uses the
// stand-in below, which finds no app by its identifier and answers every press as not available.

#include "model/DuziMenuCommandDescriptor.h"

#include <optional>
#include <string>

namespace vorn {

enum class DuziMenuPressOutcome { pressed, disabled, noMenu, failed, noAccessibility, notRunning, missing };

class DuziMenuCommandService {
public:
    virtual ~DuziMenuCommandService() = default;
    // The display name of the running app with this identifier; none when it does not run.
    virtual std::optional<std::string> runningAppName(const std::string& bundleID) = 0;
    // Presses the item within `budget` seconds.
    virtual DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor& descriptor, double budget) = 0;
};

class DuziUnavailableMenuCommands final : public DuziMenuCommandService {
public:
    std::optional<std::string> runningAppName(const std::string&) override { return std::nullopt; }
    DuziMenuPressOutcome pressMenuItem(const DuziMenuCommandDescriptor&, double) override
    {
        return DuziMenuPressOutcome::disabled;
    }
};

} // namespace vorn
