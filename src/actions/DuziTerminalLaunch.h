#pragma once
// Running a command visibly in a terminal: the command goes into a script file in a private folder
// ("vorn-run"), and a terminal is started on it. Every terminal choice of a run slot (terminal,
// iterm, warp) opens the same terminal here: `$TERMINAL` when it names a program, else
// x-terminal-emulator, else xterm, each started as "<terminal> -e <script>" in a session of its own.
//
// The terminal counts as opened when it is still running a moment after its start (or ended with
// status 0 by then, as terminals that hand the window to a server do); an early failure reports its
// last error line. The script is removed a minute after the launch reported back; the command itself
// runs on in the terminal and its end is not reported.

#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziRunContext.h"
#include "base/Scheduler.h"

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

    static DuziTerminalSettings current(); // from the program's environment
};

namespace DuziActionEngine {

struct TerminalProgram {
    std::string name;                // what messages call it
    std::optional<std::string> path; // none when it is not installed
};

// The terminal to use: the first of `$TERMINAL`, x-terminal-emulator and xterm that is installed;
// xterm without a path when none is.
TerminalProgram terminalProgram(const DuziEnvironment& environment);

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
void openInTerminal(Scheduler& main, std::string_view text, const DuziRunContext& context,
                    const DuziTerminalSettings& settings, std::function<void()> success,
                    std::function<void(const std::string&)> failure);

} // namespace DuziActionEngine
} // namespace vorn
