/*
 * Resolves a program name, spawns it in a new session with a pipe as its standard error, and hands
 * the process id and the pipe's read end to a child watcher. The watcher's verdict is turned into
 * one report; when nothing could be spawned, the report is made at once on the calling thread with
 * status 127. Failures of an early end are explained by the last line found in the captured error
 * text.
 */
#include "platform/linux/LinuxDetachedLaunch.h"

#include "base/ChildWatch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace vorn {

namespace {

constexpr std::size_t kKeptError = 4096;

// Walks backwards one line at a time until a line holds more than spaces and tabs, then trims it
// and cuts it to 200 bytes. For "boom\n  \n" the first pass finds only blanks and moves end to 5,
// the second finds "boom". Text without such a line gives an empty string.
std::string lastLine(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0) {
        while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
        std::size_t start = end;
        while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') --start;
        std::string line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos) {
            line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
            return line.size() > 200 ? line.substr(0, 200) : line;
        }
        end = start;
    }
    return {};
}

} // namespace

std::optional<std::string> findOnPath(const std::string& name)
{
    // A name with a slash is a path already, so it is never joined to a folder here.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // Without a further colon, find gives npos and min turns it into the end of the text. For
        // "/a:/b" the pieces are 0 to 2 and 3 to 5; start then becomes 6, past the size, and the
        // loop ends.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        // Empty and relative entries would depend on the current folder, so they are skipped.
        if (folder.empty() || folder.front() != '/') continue;
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

void launchDetached(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::optional<std::string>& workingDirectory, double startCheck,
                    std::function<void(const DetachedLaunchResult&)> report)
{
    const std::optional<std::string> program =
        executable.find('/') != std::string::npos ? std::optional(executable) : findOnPath(executable);
    if (!program) {
        report({false, 127, {}});
        return;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        report({false, 127, {}});
        return;
    }
    // Only the read end becomes non-blocking. The write end keeps blocking mode, so the child sees
    // an ordinary standard error.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The copy made by dup2 does not inherit O_CLOEXEC, so descriptor 2 survives the exec while
    // the original pipe ends do not.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    if (workingDirectory) {
        struct stat info {};
        // A missing folder is not an error: the child then starts in the current folder of this
        // process.
        if (stat(workingDirectory->c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str());
    }
    // The actions run in the order they were added, so this must come after the dup2, which still
    // needs the pipe's write end.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals would otherwise pass through the exec, so the child gets an
    // empty mask and default handling.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argvText{*program};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of argvText, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& word : argvText) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program->c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop its own write end, or the read end would never reach end of file after
    // the child is gone.
    close(pipeFds[1]);
    if (failed != 0 || pid <= 1) {
        close(pipeFds[0]);
        report({false, 127, {}});
        return;
    }
    watchChildStart(pid, pipeFds[0], startCheck, kKeptError, "vorn.launch", [report](ChildStart start) {
        if (start.failedToStart) return report({false, 127, {}});
        if (start.running) return report({true, 0, {}});
        report({start.status == 0, start.status, lastLine(start.errorText)});
    });
}

} // namespace vorn
