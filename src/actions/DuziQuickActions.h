#pragma once
// Quick Actions (workflow bundles in the Services folders) and the list of shortcuts: finding them,
// reading what each one takes, telling a harmless one, and running one through the automator tool
// once per input. The automator and shortcuts tools are looked up on the PATH; where they are not
// installed a run reports that its tool could not start, and the shortcut list is empty.

#include "actions/DuziCommandEnvironment.h"
#include "model/DuziQuickActionInfo.h"
#include "model/DuziRunSpec.h"
#include "base/Scheduler.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Where Quick Actions and their tools are found.
struct DuziQuickActionSettings {
    std::vector<std::string> folders;     // the Services folders, the user's first
    std::string builtInActionFolder = "/System/Library/Automator";
    DuziEnvironment environment;          // the program's own: the tools' environment and PATH
    double runTimeout = 120;
    double listTimeout = 10;
    // The shortcut list is read whole up to this size; a larger one is refused and logged.
    std::size_t listOutputLimit = 1024 * 1024;
    std::function<void(const std::string&)> log; // where refusals are written; may be empty

    static DuziQuickActionSettings current();
};

namespace DuziActionEngine {

using QuickActionInfo = DuziQuickActionInfo;

extern const std::set<std::string, std::less<>> harmlessAutomatorActions;

std::vector<std::string> quickActionFolders(std::string_view home);
std::optional<std::string> quickActionPath(std::string_view name, const std::vector<std::string>& folders);
std::vector<std::string> quickActionNames(const std::vector<std::string>& folders);
QuickActionInfo quickActionInfo(std::string_view name, const std::vector<std::string>& folders);
std::vector<QuickActionInfo> quickActions(const std::vector<std::string>& folders);

// The context a run is checked and started with: a Quick Action that takes no input runs without one,
// whatever its slot says, so its approval is the one of context none.
DuziRunSpec::Context effectiveRunContext(const DuziRunSpec& run, const std::vector<std::string>& folders);

bool isHarmlessWorkflow(const std::string& path, std::string_view builtInActionFolder = "/System/Library/Automator");
bool isHarmlessQuickAction(std::string_view name, const DuziQuickActionSettings& settings);

// Runs the Quick Action once per file (or once for the folder when no file is given) with Finder
// input, or once without input; stops at the first failure. Exactly one reporter runs, on `main`.
void runQuickAction(Scheduler& main, const DuziQuickActionSettings& settings, std::string_view name,
                    std::vector<std::string> files, std::string folder, bool usesFinderInput,
                    std::function<void()> success, std::function<void(const std::string&)> failure);

// The output of "shortcuts list" as sorted names.
std::vector<std::string> shortcutNames(std::string_view output);

// Lists the shortcuts with a time-out; the completion runs on `main` (an empty list on any problem).
// The tool's whole output is read; one larger than the settings' limit gives an empty list and a log
// line rather than a list with names silently missing.
void listShortcuts(Scheduler& main, const DuziQuickActionSettings& settings,
                   std::function<void(std::vector<std::string>)> completion);

} // namespace DuziActionEngine
} // namespace vorn
