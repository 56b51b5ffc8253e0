/*
 * Writes a command into a private script file, starts a terminal on it and reports whether the
 * window opened. openInTerminal first does the steps that can fail without a process: choosing the
 * terminal, building the script text, checking the folder and writing the file. From then on each
 * outcome goes through one closure on the main scheduler, which also schedules the removal of the
 * script. The scheduler is held by reference and must outlive that pending work.
 */
#include "actions/DuziTerminalLaunch.h"

#include "actions/DuziChildSpawn.h"
#include "actions/DuziLoginShell.h"
#include "actions/DuziOutcomeStatus.h"
#include "actions/DuziProcessJob.h"
#include "base/AtomicFile.h"
#include "base/ChildWatch.h"
#include "base/Uuid.h"
#include "model/DuziBrand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace vorn {

DuziTerminalSettings DuziTerminalSettings::current()
{
    // The environment comes first because the home folder and the entry folders are derived from
    // it.
    DuziTerminalSettings settings;
    settings.environment = DuziActionEngine::currentEnvironment();
    settings.home = DuziActionEngine::homeFolder(settings.environment);
    settings.shell = DuziActionEngine::userCommandShell();
    settings.userShell = DuziActionEngine::userLoginShell();
    settings.entryFolders = DuziActionEngine::applicationFolders(settings.environment);
    return settings;
}

namespace DuziActionEngine {

namespace {

std::string variable(const DuziEnvironment& environment, const char* name)
{
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
}

} // namespace

std::string defaultScriptFolder(const DuziEnvironment& environment)
{
    // The runtime folder is private to the user; /tmp is shared, which prepareScriptFolder guards.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        std::string base = variable(environment, name);
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        // A relative base is passed over, since it would depend on the working folder. With
        // trailing slashes cut, "/run/user/1000/" gives "/run/user/1000/vorn-run".
        if (!base.empty() && base.front() == '/') return base + "/vorn-run";
    }
    return "/tmp/vorn-run";
}

bool prepareScriptFolder(const std::string& folder)
{
    // An existing folder is no failure, but nothing is known about it yet; the checks below decide
    // whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat looks at the name itself: with stat, a link to a folder would pass the folder test.
    if (lstat(folder.c_str(), &info) != 0) return false;
    // Someone else's folder (or a link to one) in a shared temporary folder must not receive scripts.
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    // Any permission for group or others is taken away: 0755 & 077 leaves 055, so the folder is
    // set to 0700. This comes after the owner check, so only the user's own folder is changed.
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

std::optional<std::string> writeTerminalScript(const std::string& folder, std::string_view script)
{
    // A fresh random name keeps runs started close together from replacing each other's script.
    const std::string id = Uuid::random().toString();
    const std::string path = folder + "/run-" + id + ".command";
    // A true result means that writing failed. The mode includes the execute bit because the
    // terminal is given the file itself to run.
    if (writeFileAtomically(path, script, 0700)) return std::nullopt;
    return path;
}

void removeTerminalScript(const std::string& path) { unlink(path.c_str()); }

void openInTerminal(Scheduler& main, std::string_view text, DuziRunSpec::Show show, const DuziRunContext& context,
                    const DuziTerminalSettings& settings, std::function<void()> success,
                    std::function<void(const std::string&)> failure)
{
    const TerminalProgram terminal = terminalFor(show, settings.environment, settings.entryFolders);
    // The test of `show` comes first, so other runs leave the flag alone. exchange returns the old
    // value, so among all copies of the settings only the first such run gets past it.
    if (show == DuziRunSpec::Show::iterm && !settings.toldAboutITerm->exchange(true) && settings.log)
        settings.log("A button asks for iTerm, which has no Linux version; it opens in " + terminal.name + " instead");
    // Checked before anything is written, so this failure leaves no script behind.
    if (!terminal.path) {
        failure(terminal.name == "Warp" ? "Warp is not installed" : std::string("No terminal is installed"));
        return;
    }
    const std::string shell = settings.shell.empty() ? userCommandShell() : settings.shell;
    const DuziSubstitution script =
        terminalScript(text, context, settings.environment, settings.home, shell, settings.userShell);
    if (!script.text) {
        failure(script.refusal);
        return;
    }
    const std::string folder = settings.scriptFolder.empty() ? defaultScriptFolder(settings.environment)
                                                             : settings.scriptFolder;
    // The folder is checked again on each launch, and a folder that fails the check gets no
    // script. Both failures end in the same message.
    const auto path = prepareScriptFolder(folder) ? writeTerminalScript(folder, *script.text) : std::nullopt;
    if (!path) {
        failure(DuziBrand::name + " could not prepare the command");
        return;
    }

    // Runs on `main` once the terminal has reported back, whatever it said.
    auto finished = [&main, scriptPath = *path, lifetime = settings.scriptLifetime, name = terminal.name,
                     success = std::move(success), failure = std::move(failure)](ChildStart result) {
        // Scheduled before the outcome is looked at, so the script goes after failures too. The
        // delay leaves a terminal that has only just opened time to read the file.
        main.postAfter(lifetime, [scriptPath] { removeTerminalScript(scriptPath); });
        if (result.failedToStart) {
            if (failure) failure("Could not start " + name);
            return;
        }
        // A terminal that has ended with status 0 counts as opened, because it may have handed the
        // window to a running server.
        if (result.running || result.status == 0) {
            if (success) success();
            return;
        }
        // The last line the terminal wrote to standard error is shown as the reason; without one,
        // a general sentence is used.
        const std::string detail = DuziOutcomeStatus::lastLine(result.errorText);
        if (failure) failure(detail.empty() ? name + " would not open the command" : detail);
    };

    DuziSpawnRequest request;
    request.executable = *terminal.path;
    request.arguments = terminal.runPrefix;
    // The script path must come last, after the prefix: "-e", then the path.
    request.arguments.push_back(*path);
    request.environment = settings.environment;
    request.newSession = true; // the window outlives the program and is never in a run's group
    const auto child = spawnChild(request);
    if (!child) {
        // A failed spawn takes the same route through the scheduler, so the script is still
        // removed and the failure is reported in the same way.
        main.post([finished = std::move(finished)]() mutable { finished(ChildStart{true, false, 127, {}}); });
        return;
    }
    // Shared so that the two nested callbacks pass a pointer along instead of copying the
    // reporters.
    auto shared = std::make_shared<decltype(finished)>(std::move(finished));
    // The window may stay open for hours: its standard error is drained all that time and the
    // terminal reaped when it closes.
    watchChildStart(child->pid, child->errorFd, settings.startCheck, DuziProcessJob::tailLimit, "vorn.terminal",
                    [&main, shared](ChildStart result) {
                        // The reporters are promised to run on `main`, so the result is handed
                        // over there instead of being used in the watcher's callback.
                        main.post([shared, result = std::move(result)] { (*shared)(result); });
                    });
}

} // namespace DuziActionEngine
} // namespace vorn
