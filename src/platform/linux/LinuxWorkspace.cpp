/*
 * Turns requests to open, launch or lock into started programs and bus calls, and brings each
 * outcome back through the main scheduler. Opening a file or link and launching an app all end in
 * start(), which wraps the detached launch and moves its report from the watching thread to the
 * main one. Locking reuses start() for its commands and adds a bus caller for the screen savers.
 * Requests refused before a launch are also answered by a posted task, so callers have one way of
 * getting results.
 */
#include "platform/linux/LinuxWorkspace.h"

#include "platform/DesktopEntry.h"
#include "platform/linux/LinuxDetachedLaunch.h"
#include "platform/linux/LinuxScreenLock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace vorn {

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string programName(const std::string& program)
{
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// The terminal a "Terminal=true" entry runs in.
std::optional<std::string> terminalProgram()
{
    // TERMINAL is taken whole as one program name or path, without splitting off arguments. If it
    // leads to nothing executable, the fallbacks are tried instead of failing.
    if (const char* chosen = std::getenv("TERMINAL"); chosen && *chosen) {
        const std::string name = chosen;
        if (name.find('/') != std::string::npos ? isExecutableFile(name) : findOnPath(name).has_value()) return name;
    }
    for (const char* name : {"x-terminal-emulator", "xterm"})
        if (findOnPath(name)) return std::string(name);
    return std::nullopt;
}

} // namespace

void LinuxWorkspace::start(const std::string& program, const std::vector<std::string>& arguments,
                           const std::optional<std::string>& folder, Completion done)
{
    auto shared = std::make_shared<Completion>(std::move(done));
    // The report may arrive on the watching thread, so it only builds the answer and posts it;
    // done itself runs in the posted task. The lambda reaches main_ through this, so the workspace
    // must still exist when the report comes.
    launchDetached(program, arguments, folder, startCheck_, [this, shared, program](const DetachedLaunchResult& result) {
        WorkspaceResult answer{result.started, {}};
        // Status 127 without error text means that nothing ran or nothing was said, so a message
        // is made up from the bare name: "/usr/bin/foo" gives "Could not start foo". Otherwise the
        // program's own last line is used, which can be empty.
        if (!result.started)
            answer.detail = result.status == 127 && result.lastError.empty() ? "Could not start " + programName(program)
                                                                              : result.lastError;
        main_.post([shared, answer] {
            if (*shared) (*shared)(answer);
        });
    });
}

void LinuxWorkspace::openFile(const std::string& path, Completion done)
{
    // A relative path could be read as an option; the opener only ever gets absolute ones.
    if (path.empty() || path.front() != '/') {
        main_.post([done] {
            if (done) done({false, "Not an absolute path"});
        });
        return;
    }
    start("xdg-open", {path}, std::nullopt, std::move(done));
}

void LinuxWorkspace::openURL(const std::string& url, Completion done)
{
    // A leading dash would make xdg-open read the text as an option.
    if (url.empty() || url.front() == '-') {
        main_.post([done] {
            if (done) done({false, "Not a URL"});
        });
        return;
    }
    start("xdg-open", {url}, std::nullopt, std::move(done));
}

void LinuxWorkspace::launchApp(const std::string& path, Completion done)
{
    // The posted task takes its own copy of done, because the reference is only good during this
    // call. Refusals must therefore come before done is moved into start().
    const auto refuse = [this, &done](std::string detail) {
        main_.post([done, detail = std::move(detail)] {
            if (done) done({false, detail});
        });
    };
    if (path.ends_with(".desktop")) {
        const auto entry = DesktopEntry::read(path);
        // An entry without a type is accepted as an app; other types, such as links, are refused.
        if (!entry || (entry->type != "Application" && !entry->type.empty())) return refuse("Not an app");
        // TryExec names a program whose absence means the app is not installed, so it is checked
        // before anything is started.
        if (!entry->tryExec.empty()) {
            const bool present = entry->tryExec.find('/') != std::string::npos ? isExecutableFile(entry->tryExec)
                                                                                 : findOnPath(entry->tryExec).has_value();
            if (!present) return refuse("Not installed");
        }
        auto arguments = entry->arguments(path);
        if (!arguments) return refuse("Its launch line is not valid");
        if (entry->terminal) {
            const auto terminal = terminalProgram();
            if (!terminal) return refuse("No terminal is installed");
            // Both words go in at the front, so the last one inserted comes first: {"htop"}
            // becomes {"-e", "htop"}, then {"xterm", "-e", "htop"}. The terminal is then what gets
            // started.
            arguments->insert(arguments->begin(), "-e");
            arguments->insert(arguments->begin(), *terminal);
        }
        const std::string program = arguments->front();
        arguments->erase(arguments->begin());
        const std::optional<std::string> folder = entry->path.empty() ? std::nullopt : std::optional(entry->path);
        return start(program, *arguments, folder, std::move(done));
    }
    if (isExecutableFile(path)) return start(path, {}, std::nullopt, std::move(done));
    refuse("Not an app");
}

void LinuxWorkspace::lockScreen(Completion done)
{
    const LinuxScreenLock::CommandStarter start = [this](const std::string& program,
                                                         const std::vector<std::string>& arguments,
                                                         LinuxScreenLock::Reply reply) {
        // The this-> is needed, since the local lambda hides the method of the same name. A
        // command counts as having locked when it ended with status 0 or still runs after the
        // start check.
        this->start(program, arguments, std::nullopt, [reply = std::move(reply)](const WorkspaceResult& result) {
            reply({result.opened, result.detail});
        });
    };
    // The locker is a temporary; the pending run keeps its own copies of the callbacks. Command
    // replies arrive through the main scheduler, so the bus attempts that follow them block that
    // thread.
    LinuxScreenLock(start, busCaller_ ? busCaller_ : sessionBusLockCaller())
        .lock([done = std::move(done)](const LinuxScreenLock::Answer& answer) {
            if (done) done({answer.locked, answer.detail});
        });
}

} // namespace vorn
