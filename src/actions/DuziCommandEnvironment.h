#pragma once
// How a command sees its inputs: the variables "VORN_FOLDER", "VORN_FILE", "VORN_FILES" and
// "VORN_CLIPBOARD", a PATH widened with the usual tool folders, the login shell that runs it, and the
// script a terminal is asked to run.

#include "actions/DuziRunContext.h"
#include "actions/DuziSubstitution.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

// A child's whole environment, name to value. Ordered, so that a child sees a stable order.
using DuziEnvironment = std::map<std::string, std::string>;

// What runs a background command: the login shell with "-lc" and the filled-in text.
struct DuziCommandPlan {
    std::string executable;
    std::vector<std::string> arguments;
    DuziEnvironment environment;
    std::string workingDirectory; // empty: the program's own
    friend bool operator==(const DuziCommandPlan&, const DuziCommandPlan&) = default;
};

namespace DuziActionEngine {

inline constexpr std::string_view defaultSearchPath = "/usr/bin:/bin:/usr/sbin:/sbin";

// The folders put in front of PATH, in order: the per-user package manager's folders, /usr/local/bin
// and ~/.local/bin.
std::vector<std::string> toolFolders(std::string_view home);

// The program's own environment.
DuziEnvironment currentEnvironment();
// The program's current folder, where a command without a folder of its own runs; empty when unknown.
std::string currentFolder();
// HOME from the environment, else the user's entry in the password database, else "/".
std::string homeFolder(const DuziEnvironment& environment);

// The base environment with the run's variables set. The three selection variables are set only when
// there is a selection (an inherited value is dropped, so that a command never mistakes it for one);
// "VORN_CLIPBOARD" is always set.
DuziEnvironment commandEnvironment(const std::vector<std::string>& files, std::string_view folder,
                                   std::string_view clipboard, const DuziEnvironment& base, std::string_view home);

// The widened search path: the tool folders not yet listed, then the base PATH (or the default).
std::string widenedPath(const DuziEnvironment& base, std::string_view home);

// Whether the text refers to the selection: "{folder}", "{files}", "{file}", "VORN_FOLDER" or
// "VORN_FILE" anywhere.
bool usesFinderInput(std::string_view text);

// The first executable file called `name` in the ":"-separated folders.
std::optional<std::string> findExecutable(std::string_view name, std::string_view searchPath);
// A background command: `shellPath` (DuziLoginShell) with "-lc" and the filled-in text, in the
// command environment, working in the context's folder; or the sentence saying why the text's
// placeholders cannot be filled in, or that the clipboard or the selection is too large to pass to a
// program. A shell that cannot start fails as "Could not start " and its name.
std::variant<DuziCommandPlan, std::string> backgroundCommand(std::string_view text, const DuziRunContext& context,
                                                             const DuziEnvironment& base, std::string_view home,
                                                             std::string_view shellPath);

// The script a terminal runs in `shellPath`: change into the folder, export the variables and the
// widened PATH, run the filled-in text, then stay open in `userShell` (the user's own login shell,
// whatever its family) as a login shell. A refusal when the placeholders cannot be filled.
DuziSubstitution terminalScript(std::string_view text, const DuziRunContext& context, const DuziEnvironment& base,
                                std::string_view home, std::string_view shellPath, std::string_view userShell);

} // namespace DuziActionEngine
} // namespace vorn
