#pragma once
// Which terminal a command opens in. "In Terminal" is the user's default terminal: xdg-terminal-exec
// where it is installed, else $TERMINAL, else x-terminal-emulator, else the first installed desktop
// entry in the Categories of TerminalEmulator. Warp has a Linux build ("warp-terminal") and is used
// only where installed. iTerm has none: a slot that still names it opens the default terminal.

#include "actions/DuziCommandEnvironment.h"
#include "model/DuziRunSpec.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn::DuziActionEngine {

struct TerminalProgram {
    std::string name;                    // what messages call it
    std::optional<std::string> path;     // none when it is not installed
    std::vector<std::string> runPrefix;  // the arguments before the script: "-e", or none for xdg-terminal-exec
    friend bool operator==(const TerminalProgram&, const TerminalProgram&) = default;
};

// The folders holding desktop entries, the user's first: $XDG_DATA_HOME and $XDG_DATA_DIRS (or their
// defaults) with "/applications".
std::vector<std::string> applicationFolders(const DuziEnvironment& environment);

// The default terminal; a program named "terminal" without a path when none is installed.
TerminalProgram defaultTerminal(const DuziEnvironment& environment, const std::vector<std::string>& entryFolders);

// The terminal for a run's `show`; Warp without a path when it is not installed.
TerminalProgram terminalFor(DuziRunSpec::Show show, const DuziEnvironment& environment,
                            const std::vector<std::string>& entryFolders);

// Whether a `show` can be offered for a new slot on this computer.
bool offersShow(DuziRunSpec::Show show, const DuziEnvironment& environment);

} // namespace vorn::DuziActionEngine
