#pragma once
// The desktop's way of opening things on Linux: files, folders and links through xdg-open, apps from
// their desktop entries (the Exec line run without a shell), and the screen lock the ways the desktop
// answers (LinuxScreenLock). Everything started lives in a
// session of its own and outlives the program; results come back through the main scheduler.

#include "base/Scheduler.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxScreenLock.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class LinuxWorkspace final : public Workspace {
public:
    // `main` must outlive every request; `startCheck` is how long a started program must survive
    // (or succeed within) to count as opened.
    explicit LinuxWorkspace(Scheduler& main, double startCheck = 1.5) : main_(main), startCheck_(startCheck) {}

    void openFile(const std::string& path, Completion done) override;
    void openURL(const std::string& url, Completion done) override;
    void launchApp(const std::string& path, Completion done) override;
    void lockScreen(Completion done) override;

    // Replaces the session bus for the screen savers' "Lock" (tests); empty: the session bus.
    void setBusLockCaller(LinuxScreenLock::BusCaller caller) { busCaller_ = std::move(caller); }

private:
    void start(const std::string& program, const std::vector<std::string>& arguments,
               const std::optional<std::string>& folder, Completion done);

    Scheduler& main_;
    double startCheck_;
    LinuxScreenLock::BusCaller busCaller_;
};

} // namespace vorn
