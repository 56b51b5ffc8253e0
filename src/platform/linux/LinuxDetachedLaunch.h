#pragma once
// Starts a program that should outlive this one (an app, a file opener, a screen locker): its own
// session, standard input and output on the null device, standard error kept for a failure report,
// every other descriptor closed, no shell. It counts as started when it is still running after the
// start check, or ended with status 0 by then; an earlier failure reports its last error line. A
// thread of its own watches it to the end and reaps it, so it never becomes a zombie; nothing ever
// stops it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DetachedLaunchResult {
    bool started = false;
    int status = 0;        // the exit status of an early end (127 when it could not start)
    std::string lastError; // the last non-empty line it wrote to standard error
};

// `report` runs once, on the watching thread (or at once when the program cannot be started).
// `executable` is used as it is when it holds a "/", else looked up along the PATH.
void launchDetached(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::optional<std::string>& workingDirectory, double startCheck,
                    std::function<void(const DetachedLaunchResult&)> report);

// The first executable called `name` along the PATH of this process.
std::optional<std::string> findOnPath(const std::string& name);

} // namespace vorn
