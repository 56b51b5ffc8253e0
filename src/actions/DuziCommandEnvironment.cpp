/*
 * Prepares what a user's command needs to run: its environment and either a plan for a background
 * shell or the text of a terminal script. backgroundCommand and terminalScript both fill in the
 * placeholders first and pass a refusal on to the caller. Both rely on commandEnvironment, which
 * lays the selection, the clipboard and a widened PATH over a base environment. Nothing is started
 * here.
 */
#include "actions/DuziCommandEnvironment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace vorn::DuziActionEngine {

namespace {

// Empty entries are dropped, so "/a::/b" gives "/a" and "/b"; a shell would read an empty one as
// the current folder. After the last entry, start is one past the size, which ends the loop.
std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) entries.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::string joinLines(const std::vector<std::string>& values)
{
    std::string joined;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) joined += '\n';
        joined += values[k];
    }
    return joined;
}

bool mentions(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

// The kernel refuses to start a program when one argument or environment string reaches 32 pages
// (MAX_ARG_STRLEN) or all of them together exceed the argument space; the start would then fail as
// if the shell were missing.
bool fitsInArguments(const DuziCommandPlan& plan)
{
    // This is 131,071 bytes, the longest string that still fits together with its closing zero
    // byte.
    constexpr std::size_t longestString = 32 * 4096 - 1;
    const long space = sysconf(_SC_ARG_MAX);
    const std::size_t limit = space > 0 ? static_cast<std::size_t>(space) / 2 : 65536; // room for what the shell adds
    // Each string is counted with its zero byte and its pointer, and a variable also with its "=",
    // because all of these share the argument space.
    std::size_t total = plan.executable.size() + 1;
    for (const auto& argument : plan.arguments) {
        if (argument.size() > longestString) return false;
        total += argument.size() + 1 + sizeof(char*);
    }
    for (const auto& [name, value] : plan.environment) {
        if (name.size() + 1 + value.size() > longestString) return false;
        total += name.size() + value.size() + 2 + sizeof(char*);
    }
    return total <= limit;
}

} // namespace

// Order matters, as a program in an earlier folder is found first. The clipboard analysis starts
// its own search with this list, so a change here also changes which files it follows.
std::vector<std::string> toolFolders(std::string_view home)
{
    return {"/home/linuxbrew/.linuxbrew/bin", "/home/linuxbrew/.linuxbrew/sbin", "/usr/local/bin",
            std::string(home) + "/.local/bin"};
}

DuziEnvironment currentEnvironment()
{
    DuziEnvironment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view pair(*entry);
        // The split is at the first "=", so "A=b=c" gives the name "A" and the value "b=c";
        // entries without a name are skipped.
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        environment.emplace(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
    }
    return environment;
}

// The buffer doubles while the path does not fit and ends at 2 MiB. An empty result means that the
// folder could not be told.
std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The result is never empty: HOME comes first, then the user's account entry, then "/".
std::string homeFolder(const DuziEnvironment& environment)
{
    if (auto it = environment.find("HOME"); it != environment.end() && !it->second.empty()) return it->second;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return "/";
}

// Tool folders go in front unless PATH already has them, in which case they keep the user's place.
// With home "/home/a" and PATH "/usr/local/bin:/usr/bin", the two linuxbrew folders and
// "/home/a/.local/bin" come first, then the PATH as it was.
std::string widenedPath(const DuziEnvironment& base, std::string_view home)
{
    const auto it = base.find("PATH");
    const std::vector<std::string> entries = splitPath(it != base.end() ? std::string_view(it->second) : defaultSearchPath);
    std::string path;
    for (const auto& folder : toolFolders(home)) {
        if (std::find(entries.begin(), entries.end(), folder) != entries.end()) continue;
        if (!path.empty()) path += ':';
        path += folder;
    }
    for (const auto& entry : entries) {
        if (!path.empty()) path += ':';
        path += entry;
    }
    return path;
}

DuziEnvironment commandEnvironment(const std::vector<std::string>& files, std::string_view folder,
                                   std::string_view clipboard, const DuziEnvironment& base, std::string_view home)
{
    DuziEnvironment environment = base;
    // Values inherited from the base are removed first, so that a run without a selection does not
    // see an older one. The clipboard variable needs no removal, since it is set in every case,
    // even when empty.
    for (const char* name : {"VORN_FOLDER", "VORN_FILE", "VORN_FILES"}) environment.erase(name);
    if (!folder.empty()) environment["VORN_FOLDER"] = std::string(folder);
    if (!files.empty()) {
        environment["VORN_FILE"] = files.front();
        environment["VORN_FILES"] = joinLines(files);
    }
    environment["VORN_CLIPBOARD"] = std::string(clipboard);
    environment["PATH"] = widenedPath(base, home);
    return environment;
}

bool usesFinderInput(std::string_view text)
{
    // "VORN_FILE" also matches inside "VORN_FILES", but "{file}" does not match "{files}", so both
    // of those are listed.
    for (std::string_view marker : {"{folder}", "{files}", "{file}", "VORN_FOLDER", "VORN_FILE"})
        if (mentions(text, marker)) return true;
    return false;
}

std::optional<std::string> findExecutable(std::string_view name, std::string_view searchPath)
{
    if (name.empty() || mentions(name, "/")) return std::nullopt;
    for (const auto& folder : splitPath(searchPath)) {
        const std::string candidate = folder + "/" + std::string(name);
        struct stat info {};
        // The test for a regular file is needed because folders usually pass the execute check
        // too.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Returns the plan, or as a string the message saying why the command cannot run.
std::variant<DuziCommandPlan, std::string> backgroundCommand(std::string_view text, const DuziRunContext& context,
                                                             const DuziEnvironment& base, std::string_view home,
                                                             std::string_view shellPath)
{
    DuziSubstitution filled = substitutePlaceholders(text, context.files, context.folder, context.clipboard);
    if (!filled.text) return filled.refusal;
    DuziCommandPlan plan;
    plan.executable = std::string(shellPath);
    plan.arguments = {"-lc", std::move(*filled.text)};
    plan.environment = commandEnvironment(context.files, context.folder, context.clipboard, base, home);
    plan.workingDirectory = context.folder;
    // Measured on the finished plan, because the selection and the clipboard can count twice: once
    // in the filled text and again in the environment.
    if (!fitsInArguments(plan)) {
        std::size_t selection = 0;
        for (const auto& file : context.files) selection += file.size();
        // The larger part gets the blame: a clipboard of 200,000 bytes against 3,000 bytes of
        // paths names the clipboard, and so does a tie.
        if (context.clipboard.size() >= selection) return std::string("The clipboard holds too much text to pass to a command.");
        return std::string("Too many items are selected to pass to a command.");
    }
    return plan;
}

DuziSubstitution terminalScript(std::string_view text, const DuziRunContext& context, const DuziEnvironment& base,
                                std::string_view home, std::string_view shellPath, std::string_view userShell)
{
    DuziSubstitution filled = substitutePlaceholders(text, context.files, context.folder, context.clipboard);
    if (!filled.text) return filled;
    const std::string first = context.files.empty() ? std::string() : context.files.front();
    std::string script;
    script += "#!" + std::string(shellPath) + " -l\n";
    // If the folder cannot be entered, the message is hidden and the script carries on where the
    // terminal started it.
    script += "cd " + shellQuoted(context.folder) + " 2>/dev/null\n";
    script += "export VORN_FOLDER=" + shellQuoted(context.folder) + " VORN_FILE=" + shellQuoted(first)
        + " VORN_FILES=" + shellQuoted(joinLines(context.files)) + "\n";
    // "{clipboard}" inside double quotes reads the variable, so it counts as a mention too.
    if (context.providesClipboard || mentions(text, "VORN_CLIPBOARD") || mentions(text, "{clipboard}"))
        script += "export VORN_CLIPBOARD=" + shellQuoted(context.clipboard) + "\n";
    // By this line the login shell has read its start files, so the widened PATH is put in front
    // of whatever they set rather than replacing it.
    script += "export PATH=" + shellQuoted(commandEnvironment(context.files, context.folder, context.clipboard, base, home)["PATH"])
        + ":\"$PATH\"\n";
    script += *filled.text + "\n";
    // Replaces the script with the user's login shell, so the terminal stays usable after the
    // command; a command that itself calls "exit" ends the script before this line.
    script += "exec " + shellQuoted(userShell.empty() ? shellPath : userShell) + " -l\n";
    return {script, {}};
}

} // namespace vorn::DuziActionEngine
