#pragma once
// Starting one child with posix_spawn: the executable by its path (no PATH search, also argv[0]),
// exactly the given environment, standard input from the null device, standard output to the null
// device or a pipe, standard error to a pipe, every other descriptor closed, default signal actions
// and an empty signal mask, and its own process group (or its own session).

#include "actions/DuziCommandEnvironment.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSpawnRequest {
    std::string executable; // an absolute path
    std::vector<std::string> arguments;
    DuziEnvironment environment;
    std::optional<std::string> workingDirectory; // used only when it names an existing folder
    bool captureOutput = false;                  // standard output to a pipe instead of the null device
    bool newSession = false;                     // its own session instead of only its own group
};

struct DuziSpawnedChild {
    pid_t pid = 0;
    int errorFd = -1;  // the program's end of the standard-error pipe: non-blocking, close-on-exec
    int outputFd = -1; // likewise for standard output, when captured
};

// None when a pipe cannot be made, spawning fails or the new process id is not above 1; nothing is
// left open then.
std::optional<DuziSpawnedChild> spawnChild(const DuziSpawnRequest& request);

} // namespace vorn
