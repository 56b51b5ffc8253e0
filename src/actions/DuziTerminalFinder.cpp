/*
 * Turns a run's wish for a window into a concrete program with its leading arguments, and lists
 * the folders where desktop entries are looked for. terminalFor sends every choice except Warp to
 * defaultTerminal, which tries fixed names and $TERMINAL first and reads desktop entries only when
 * those fail. Candidates pass through installed(), which turns a name into a path or nothing. No
 * result is cached here, so each call looks at the disk again.
 */
#include "actions/DuziTerminalFinder.h"

#include "actions/DuziFileManagerActions.h"
#include "platform/DesktopEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vorn::DuziActionEngine {

namespace {

constexpr std::size_t mostEntriesPerFolder = 4000;

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string finderVariable(const DuziEnvironment& environment, const char* name)
{
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
}

std::string finderSearchPath(const DuziEnvironment& environment)
{
    const std::string path = finderVariable(environment, "PATH");
    return path.empty() ? std::string(defaultSearchPath) : path;
}

// Folders usually carry the execute permission too, so X_OK alone would accept them. stat follows
// links, so a link to a program counts.
bool isInstalledFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// An absolute path is checked as it stands; any other name goes through the search path. The empty
// name, which an unset TERMINAL gives, is never found.
std::optional<std::string> installed(const std::string& program, const DuziEnvironment& environment)
{
    if (program.empty()) return std::nullopt;
    if (program.front() == '/') return isInstalledFile(program) ? std::optional(program) : std::nullopt;
    return findExecutable(program, finderSearchPath(environment));
}

// Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept:
// "/usr/bin/foo" gives "foo", and "foo" stays "foo".
std::string programBaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::optional<TerminalProgram> terminalFromEntries(const DuziEnvironment& environment,
                                                   const std::vector<std::string>& entryFolders)
{
    std::vector<std::string> seen; // an entry in the user's folder hides the system's of that name
    for (const std::string& folder : entryFolders) {
        for (const std::string& name : folderEntries(folder, mostEntriesPerFolder)) {
            if (!name.ends_with(".desktop") || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            // Noted before the entry is read, so one that is hidden or unreadable still blocks the
            // same name in later folders. This relies on entryFolders being in order of
            // precedence.
            seen.push_back(name);
            const auto entry = DesktopEntry::read(folder + "/" + name);
            if (!entry || entry->hidden || (!entry->type.empty() && entry->type != "Application")) continue;
            if (std::find(entry->categories.begin(), entry->categories.end(), "TerminalEmulator") == entry->categories.end())
                continue;
            if (!entry->tryExec.empty() && !installed(entry->tryExec, environment)) continue;
            const auto arguments = entry->arguments(folder + "/" + name);
            if (!arguments || arguments->empty()) continue;
            const auto path = installed(arguments->front(), environment);
            if (!path) continue;
            // The first argument is the program itself, already resolved to a path; the rest must
            // stay in front of "-e". An entry whose arguments are "foo" and "--new" gives the
            // prefix "--new", "-e".
            std::vector<std::string> prefix(arguments->begin() + 1, arguments->end());
            prefix.emplace_back("-e");
            return TerminalProgram{programBaseName(*path), *path, std::move(prefix)};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> applicationFolders(const DuziEnvironment& environment)
{
    std::vector<std::string> folders;
    const auto absolute = [](const std::string& path) { return !path.empty() && path.front() == '/'; };
    const std::string dataHome = finderVariable(environment, "XDG_DATA_HOME");
    const std::string home = finderVariable(environment, "HOME");
    // A relative XDG_DATA_HOME counts as unset, so HOME is used then; with neither absolute, the
    // list has no user folder.
    if (absolute(dataHome)) folders.push_back(dataHome + "/applications");
    else if (absolute(home)) folders.push_back(home + "/.local/share/applications");
    std::string dirs = finderVariable(environment, "XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // The last part has no colon after it, so npos is cut down to the length. "/a::/b" gives
        // "/a", an empty part that is skipped, and "/b".
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string entry = dirs.substr(start, end - start);
        if (absolute(entry)) folders.push_back(entry + "/applications");
        start = end + 1;
    }
    return folders;
}

TerminalProgram defaultTerminal(const DuziEnvironment& environment, const std::vector<std::string>& entryFolders)
{
    // Takes the script as a plain argument, hence the empty prefix; the choices below need "-e".
    if (const auto path = installed("xdg-terminal-exec", environment)) return {"xdg-terminal-exec", *path, {}};
    for (const std::string& name : {finderVariable(environment, "TERMINAL"), std::string("x-terminal-emulator")})
        if (const auto path = installed(name, environment)) return {programBaseName(*path), *path, {"-e"}};
    if (auto fromEntries = terminalFromEntries(environment, entryFolders)) return *fromEntries;
    // The missing path is the sign of failure; openInTerminal checks it before it writes a script.
    return {"terminal", std::nullopt, {"-e"}};
}

TerminalProgram terminalFor(DuziRunSpec::Show show, const DuziEnvironment& environment,
                            const std::vector<std::string>& entryFolders)
{
    // Warp was asked for by name, so a missing one is reported instead of being replaced by the
    // default terminal.
    if (show == DuziRunSpec::Show::warp) {
        if (const auto path = installed("warp-terminal", environment)) return {"Warp", *path, {"-e"}};
        return {"Warp", std::nullopt, {}};
    }
    return defaultTerminal(environment, entryFolders);
}

bool offersShow(DuziRunSpec::Show show, const DuziEnvironment& environment)
{
    switch (show) {
    case DuziRunSpec::Show::background:
    case DuziRunSpec::Show::terminal:
        return true;
    case DuziRunSpec::Show::iterm:
        return false;
    case DuziRunSpec::Show::warp:
        return installed("warp-terminal", environment).has_value();
    }
    return false;
}

} // namespace vorn::DuziActionEngine
