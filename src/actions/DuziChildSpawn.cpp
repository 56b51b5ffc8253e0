/*
 * Starts a child process and returns its id with the read ends of its pipes, which the caller then
 * owns. spawnChild makes the pipes first, describes the child's descriptors as file actions and
 * its signals and group as attributes, and only then spawns. Once the child runs or has failed to
 * start, the parent gives up its write ends, and each failure path closes what was opened before
 * it.
 */
#include "actions/DuziChildSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    void closeBoth()
    {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
        read = write = -1;
    }
};

// Moves a descriptor to 3 or above, so that file actions on 0, 1 and 2 can never clobber it (a program
// started with a standard descriptor closed hands out low numbers).
int aboveStandard(int fd)
{
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

// Both ends are close-on-exec from birth, so a child started by another thread at the same moment
// cannot inherit them. On failure both fields are back at -1 and nothing stays open.
bool makePipe(Pipe& pipe)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pipe.read = aboveStandard(fds[0]);
    pipe.write = aboveStandard(fds[1]);
    if (pipe.read < 0 || pipe.write < 0) {
        pipe.closeBoth();
        return false;
    }
    // Non-blocking applies to the reading end alone; the child's writes still block on a full
    // pipe, as ordinary programs expect.
    fcntl(pipe.read, F_SETFL, fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
    return true;
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Keeps the strings alive for the vector of pointers that posix_spawn takes.
struct CStrings {
    std::vector<std::string> storage;
    std::vector<char*> pointers;
    char** terminated()
    {
        // The pointers lead into storage, so they hold only until storage is changed again.
        pointers.clear();
        for (auto& s : storage) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

} // namespace

std::optional<DuziSpawnedChild> spawnChild(const DuziSpawnRequest& request)
{
    Pipe error;
    Pipe output;
    if (!makePipe(error)) return std::nullopt;
    if (request.captureOutput && !makePipe(output)) {
        error.closeBoth();
        return std::nullopt;
    }

    // File actions run in the child in the order they are added: the pipe ends must be copied to 1
    // and 2 before everything from 3 up is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (request.captureOutput)
        posix_spawn_file_actions_adddup2(&actions, output.write, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error.write, 2);
    // A failing change of folder would make the whole spawn fail, so a missing folder is left out
    // and the child starts in the parent's folder.
    if (request.workingDirectory && isFolder(*request.workingDirectory))
        posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory->c_str());
    // The child inherits no descriptor beyond the three standard ones, whoever opened them.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    // Group 0 means a new group numbered like the child, so the child and its descendants there
    // can be signalled together. A new session brings its own group, hence one flag or the other.
    flags |= request.newSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setflags(&attributes, flags);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);

    CStrings argv;
    argv.storage.push_back(request.executable);
    argv.storage.insert(argv.storage.end(), request.arguments.begin(), request.arguments.end());
    CStrings envp;
    for (const auto& [name, value] : request.environment) {
        // A name that is empty or holds "=" or a zero byte cannot be passed as written.
        if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string::npos) continue;
        envp.storage.push_back(name + "=" + value);
    }

    pid_t pid = 0;
    const int result =
        posix_spawn(&pid, request.executable.c_str(), &actions, &attributes, argv.terminated(), envp.terminated());

    // While the parent held a write end, reading the pipe would never reach its end, even after
    // the child had exited.
    close(error.write);
    error.write = -1;
    if (output.write >= 0) {
        close(output.write);
        output.write = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    if (result != 0 || pid <= 1) {
        error.closeBoth();
        output.closeBoth();
        return std::nullopt;
    }
    return DuziSpawnedChild{pid, error.read, output.read};
}

} // namespace vorn
