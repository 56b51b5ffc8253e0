#pragma once
// The running apps of the display: the window manager's client list (_NET_CLIENT_LIST; without a
// window manager, the top-level windows), each window described as the front-app source describes it
// and grouped by process. The app that owns the active window is the active one; an app is named by
// its desktop entry's Name, else its window class. Main thread only (it shares the display connection).

#include "platform/RunningApps.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontApp.h"

#include <filesystem>
#include <vector>

namespace vorn {

class X11RunningApps final : public RunningApps {
public:
    static constexpr std::size_t mostWindows = 4096;

    X11RunningApps(X11Connection& connection, X11FrontApp& frontApp, std::vector<std::filesystem::path> applicationFolders);

    std::vector<RunningApp> runningApps() override;

private:
    std::vector<std::uint64_t> clientWindows();

    X11Connection& connection_;
    X11FrontApp& frontApp_;
    std::vector<std::filesystem::path> folders_;
};

} // namespace vorn
