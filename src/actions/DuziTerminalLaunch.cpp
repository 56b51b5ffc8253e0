#include "actions/DuziTerminalLaunch.h"

#include "actions/DuziChildSpawn.h"
#include "actions/DuziOutcomeStatus.h"
#include "base/AtomicFile.h"
#include "base/Uuid.h"
#include "model/DuziBrand.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <thread>

namespace vorn {

DuziTerminalSettings DuziTerminalSettings::current()
{
    DuziTerminalSettings settings;
    settings.environment = DuziActionEngine::currentEnvironment();
    settings.home = DuziActionEngine::homeFolder(settings.environment);
    return settings;
}

namespace DuziActionEngine {

namespace {

std::string variable(const DuziEnvironment& environment, const char* name)
{
    const auto it = environment.find(name);
    return it == environment.end() ? std::string() : it->second;
}

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

double monotonicNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the terminal did within the start check: still running (counts as opened), or ended with a
// status and what it wrote to standard error.
struct StartResult {
    bool failedToStart = false;
    bool running = false;
    int status = 0;
    std::string errorText;
};

// Watches a started terminal on a thread of its own: reports after the start check (or its earlier
// end), then goes on draining its standard error, so that it never writes into a closed pipe, and
// reaps it when its window closes.
void watchTerminal(DuziSpawnedChild child, double startCheck, std::function<void(StartResult)> report)
try {
    std::thread([child, startCheck, report]() mutable {
        pthread_setname_np(pthread_self(), "vorn.terminal");
        int errorFd = child.errorFd;
        int processFd = openProcessDescriptor(child.pid);
        const double deadline = monotonicNow() + startCheck;
        bool reported = false;
        bool reaped = false;
        std::string tail;
        while (!(reaped && errorFd < 0)) {
            const double now = monotonicNow();
            if (!reported && now >= deadline) {
                report({false, true, 0, {}});
                reported = true;
            }
            int waitMs = -1;
            if (!reported) waitMs = static_cast<int>(std::clamp(std::ceil((deadline - now) * 1000.0), 0.0, 1e9));
            if (!reaped && processFd < 0) waitMs = waitMs < 0 ? 50 : std::min(waitMs, 50);
            pollfd fds[2];
            nfds_t count = 0;
            if (errorFd >= 0) fds[count++] = {errorFd, POLLIN, 0};
            const nfds_t processSlot = count;
            if (!reaped && processFd >= 0) fds[count++] = {processFd, POLLIN, 0};
            if (poll(fds, count, waitMs) < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));

            char buffer[4096];
            while (errorFd >= 0) {
                const ssize_t got = read(errorFd, buffer, sizeof buffer);
                if (got > 0) {
                    tail.append(buffer, static_cast<std::size_t>(got));
                    if (tail.size() > DuziProcessJob::tailLimit) tail.erase(0, tail.size() - DuziProcessJob::tailLimit);
                } else if (got < 0 && errno == EINTR) {
                    continue;
                } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    break;
                } else {
                    close(errorFd);
                    errorFd = -1;
                }
            }
            const bool processReady = processFd < 0 || (processSlot < count && fds[processSlot].revents);
            if (!reaped && processReady) {
                int status = 0;
                const pid_t result = waitpid(child.pid, &status, WNOHANG);
                if (result == child.pid || (result < 0 && errno == ECHILD)) {
                    reaped = true;
                    if (processFd >= 0) close(processFd);
                    processFd = -1;
                    if (!reported) {
                        const int code = result != child.pid ? 255
                            : WIFSIGNALED(status)            ? 128 + WTERMSIG(status)
                                                             : WEXITSTATUS(status);
                        report({false, false, code, tail});
                        reported = true;
                    }
                }
            }
        }
        if (!reported) report({false, true, 0, {}});
    }).detach();
} catch (...) {
    // Nothing could watch the terminal: end it rather than leave it unreaped.
    kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(child.errorFd);
    report({true, false, 127, {}});
}

} // namespace

TerminalProgram terminalProgram(const DuziEnvironment& environment)
{
    const std::string searchPath = [&] {
        const std::string path = variable(environment, "PATH");
        return path.empty() ? std::string(defaultSearchPath) : path;
    }();
    std::vector<std::string> names;
    if (const std::string chosen = variable(environment, "TERMINAL"); !chosen.empty()) names.push_back(chosen);
    names.emplace_back("x-terminal-emulator");
    names.emplace_back("xterm");
    for (const auto& name : names) {
        if (name.front() == '/') {
            if (isExecutableFile(name)) return {name.substr(name.rfind('/') + 1), name};
            continue;
        }
        if (auto path = findExecutable(name, searchPath)) return {name, *path};
    }
    return {"xterm", std::nullopt};
}

std::string defaultScriptFolder(const DuziEnvironment& environment)
{
    // The runtime folder is private to the user; /tmp is shared, which prepareScriptFolder guards.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        std::string base = variable(environment, name);
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (!base.empty() && base.front() == '/') return base + "/vorn-run";
    }
    return "/tmp/vorn-run";
}

bool prepareScriptFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) return false;
    // Someone else's folder (or a link to one) in a shared temporary folder must not receive scripts.
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

std::optional<std::string> writeTerminalScript(const std::string& folder, std::string_view script)
{
    const std::string id = Uuid::random().toString();
    const std::string path = folder + "/run-" + id + ".command";
    if (writeFileAtomically(path, script, 0700)) return std::nullopt;
    return path;
}

void removeTerminalScript(const std::string& path) { unlink(path.c_str()); }

void openInTerminal(Scheduler& main, std::string_view text, const DuziRunContext& context,
                    const DuziTerminalSettings& settings, std::function<void()> success,
                    std::function<void(const std::string&)> failure)
{
    const TerminalProgram terminal = terminalProgram(settings.environment);
    if (!terminal.path) {
        failure(terminal.name + " is not installed");
        return;
    }
    const auto shell = loginShellPath(settings.environment, settings.home);
    if (!shell) {
        failure("Could not start zsh");
        return;
    }
    const DuziSubstitution script = terminalScript(text, context, settings.environment, settings.home, *shell);
    if (!script.text) {
        failure(script.refusal);
        return;
    }
    const std::string folder = settings.scriptFolder.empty() ? defaultScriptFolder(settings.environment)
                                                             : settings.scriptFolder;
    const auto path = prepareScriptFolder(folder) ? writeTerminalScript(folder, *script.text) : std::nullopt;
    if (!path) {
        failure(DuziBrand::name + " could not prepare the command");
        return;
    }

    // Runs on `main` once the terminal has reported back, whatever it said.
    auto finished = [&main, scriptPath = *path, lifetime = settings.scriptLifetime, name = terminal.name,
                     success = std::move(success), failure = std::move(failure)](StartResult result) {
        main.postAfter(lifetime, [scriptPath] { removeTerminalScript(scriptPath); });
        if (result.failedToStart) {
            if (failure) failure("Could not start " + name);
            return;
        }
        if (result.running || result.status == 0) {
            if (success) success();
            return;
        }
        const std::string detail = DuziOutcomeStatus::lastLine(result.errorText);
        if (failure) failure(detail.empty() ? name + " would not open the command" : detail);
    };

    DuziSpawnRequest request;
    request.executable = *terminal.path;
    request.arguments = {"-e", *path};
    request.environment = settings.environment;
    request.newSession = true; // the window outlives the program and is never in a run's group
    const auto child = spawnChild(request);
    if (!child) {
        main.post([finished = std::move(finished)]() mutable { finished({true, false, 127, {}}); });
        return;
    }
    auto shared = std::make_shared<decltype(finished)>(std::move(finished));
    watchTerminal(*child, settings.startCheck, [&main, shared](StartResult result) {
        main.post([shared, result = std::move(result)] { (*shared)(result); });
    });
}

} // namespace DuziActionEngine
} // namespace vorn
