#include "updates/DuziFolderRelaunch.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vorn {

namespace {

constexpr char confirmation[] = "ok";

// The watcher, in a forked child of a process that may have had threads: only calls that are safe
// after such a fork (read, renameat2, execve, _exit) until it becomes the old program again.
[[noreturn]] void watch(int confirmFd, const char* stagedTree, const char* installRoot, const char* program, char* const* argv,
                        char* const* environment)
{
    char answer[sizeof confirmation] = {};
    std::size_t got = 0;
    while (got < sizeof confirmation - 1) {
        const ssize_t n = ::read(confirmFd, answer + got, sizeof confirmation - 1 - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    if (got == sizeof confirmation - 1 && std::memcmp(answer, confirmation, got) == 0) ::_exit(0);
    // The new program ended without confirming: the old tree goes back and starts again.
    if (::renameat2(AT_FDCWD, stagedTree, AT_FDCWD, installRoot, RENAME_EXCHANGE) == 0) ::execve(program, argv, environment);
    ::_exit(1);
}

// The old program's environment after a way back, made before the fork: this process's own, with
// the staging folder (now holding the failed new tree) named as the replaced one, so that the old
// program removes it once it runs, and no confirmation pipe.
struct WayBackEnvironment {
    std::vector<std::string> entries;
    std::vector<char*> pointers;

    explicit WayBackEnvironment(const std::string& staging)
    {
        const std::string confirm = std::string(DuziFolderRelaunch::confirmVariable) + "=";
        const std::string replaced = std::string(DuziFolderRelaunch::replacedVariable) + "=";
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string_view text = *entry;
            if (!text.starts_with(confirm) && !text.starts_with(replaced)) entries.emplace_back(text);
        }
        entries.push_back(replaced + staging);
        for (std::string& entry : entries) pointers.push_back(entry.data());
        pointers.push_back(nullptr);
    }
};

} // namespace

void DuziFolderRelaunch::execWithWayBack(const std::filesystem::path& program, const std::filesystem::path& installRoot,
                                         const DuziReplacedTree& replaced, char* const* argv)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        ::execv(program.c_str(), argv);
        return;
    }
    // The read end is the watcher's alone; the write end passes to the new program.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string staged = replaced.tree.string(), root = installRoot.string(), file = program.string();
    WayBackEnvironment wayBack(replaced.staging.string());
    const pid_t child = ::fork();
    if (child == 0) {
        // A grandchild, so the watcher belongs to no one once its parent has gone.
        if (::fork() == 0) {
            ::close(fds[1]);
            watch(fds[0], staged.c_str(), root.c_str(), file.c_str(), argv, wayBack.pointers.data());
        }
        ::_exit(0);
    }
    ::close(fds[0]);
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::setenv(confirmVariable, std::to_string(fds[1]).c_str(), 1);
    ::setenv(replacedVariable, replaced.staging.c_str(), 1);
    ::execv(program.c_str(), argv);
    // Could not become the new program: closing the pipe tells the watcher to go back.
    std::perror("vorn: the updated program could not be started");
    ::close(fds[1]);
    ::unsetenv(confirmVariable);
    ::unsetenv(replacedVariable);
}

void DuziFolderRelaunch::confirmStarted(const std::filesystem::path& installRoot)
{
    if (const char* text = std::getenv(confirmVariable)) {
        int fd = -1;
        const std::string_view digits = text;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (error == std::errc{} && end == digits.data() + digits.size() && fd > 2) {
            (void)!::write(fd, confirmation, sizeof confirmation - 1);
            ::close(fd);
        }
        ::unsetenv(confirmVariable);
    }
    if (const char* text = std::getenv(replacedVariable)) {
        // Only a staging folder the updater made beside this install is removed.
        const std::filesystem::path staging = text;
        if (!installRoot.empty() && staging.parent_path() == installRoot.parent_path()
            && staging.filename().string().starts_with(".vorn-update-"))
            DuziUpdateInstaller::removeStaging(staging);
        ::unsetenv(replacedVariable);
    }
}

} // namespace vorn
