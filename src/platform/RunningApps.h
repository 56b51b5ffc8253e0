#pragma once
// The apps that run now, one entry per process with windows, named as the rest of the program names
// apps (the desktop-file id, else the window class).

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct RunningApp {
    std::string bundleID;
    std::string name;         // the desktop entry's Name, else the window class
    std::int32_t pid = 0;
    bool active = false;      // it owns the active window
    bool terminated = false;
    std::string desktopFile;  // the matching desktop entry's path; empty when none matched

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

class RunningApps {
public:
    virtual ~RunningApps() = default;
    // In the order the display lists them.
    virtual std::vector<RunningApp> runningApps() = 0;
};

} // namespace vorn
