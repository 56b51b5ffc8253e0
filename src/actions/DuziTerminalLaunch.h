#pragma once
// Running a command visibly in a terminal: the command goes into a script file in a private folder
// ("vorn-run"), and a terminal is started on it (DuziTerminalFinder chooses which) in a session of
// its own. The script runs in the command shell and the window then stays open in the user's shell.
//
// The terminal counts as opened when it is still running a moment after its start (or ended with
// status 0 by then, as terminals that hand the window to a server do); an early failure reports its
// last error line. The script is removed a minute after the launch reported back; the command itself
// runs on in the terminal and its end is not reported.

#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziRunContext.h"
#include "actions/DuziTerminalFinder.h"
#include "base/Scheduler.h"

#include <atomic>
#include <memory>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziTerminalSettings {
    DuziEnvironment environment;  // the program's own: the terminal's, and the base of the script's
    std::string home;
    std::string scriptFolder;     // empty: "vorn-run" in the user's runtime or temporary folder
    double startCheck = 1.0;      // seconds a terminal must survive (or succeed within) to count as opened
    double scriptLifetime = 60;   // seconds from the report to the removal of the script
    std::string shell;            // the command shell (DuziLoginShell); empty: the user's
    std::string userShell;        // the shell the window stays open in; empty: the command shell
    std::vector<std::string> entryFolders; // where terminals' desktop entries are looked for
    std::function<void(const std::string&)> log; // may be empty
    // Set once a slot naming a terminal without a Linux build was told about, shared by copies.
    std::shared_ptr<std::atomic<bool>> toldAboutITerm = std::make_shared<std::atomic<bool>>(false);

    static DuziTerminalSettings current(); // from the program's environment
};

namespace DuziActionEngine {

// "vorn-run" in $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
std::string defaultScriptFolder(const DuziEnvironment& environment);

// Makes the folder (0700) when missing and checks that it is a real folder of this user that no one
// else may enter; false when it is not, and no script is written there then.
bool prepareScriptFolder(const std::string& folder);

// Writes the script as "run-<UUID>.command" with permissions 0700 (through a temporary file and a
// rename); its path, or none when anything failed.
std::optional<std::string> writeTerminalScript(const std::string& folder, std::string_view script);

void removeTerminalScript(const std::string& path);

// Writes the script and opens it in the terminal. Exactly one of the reporters runs, on `main`
// (or at once, before this returns, when preparing fails).
void openInTerminal(Scheduler& main, std::string_view text, DuziRunSpec::Show show, const DuziRunContext& context,
                    const DuziTerminalSettings& settings, std::function<void()> success,
                    std::function<void(const std::string&)> failure);

} // namespace DuziActionEngine
} // namespace vorn
