#include "platform/DesktopAccess.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace vorn {
namespace {

std::mutex accessMutex;
std::shared_ptr<DesktopAccess> installedAccess;

} // namespace

void DesktopAccess::install(std::shared_ptr<DesktopAccess> access)
{
    std::lock_guard lock(accessMutex);
    installedAccess = std::move(access);
}

std::shared_ptr<DesktopAccess> DesktopAccess::installed()
{
    std::lock_guard lock(accessMutex);
    return installedAccess;
}

std::string deviceAccessCommands()
{
    return "sudo cp data/udev/70-vorn.rules /etc/udev/rules.d/\n"
           "sudo udevadm control --reload && sudo udevadm trigger";
}

bool isWaylandSession(const char* sessionType, const char* waylandDisplay)
{
    if (sessionType && std::string_view(sessionType) == "wayland") return true;
    return waylandDisplay && *waylandDisplay;
}

bool isWaylandSession()
{
    return isWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

} // namespace vorn
