#include "platform/x11/X11DesktopActivity.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace vorn {

std::unique_ptr<X11DesktopActivity> X11DesktopActivity::open()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection) return nullptr;
    return std::make_unique<X11DesktopActivity>(std::move(connection));
}

X11DesktopActivity::X11DesktopActivity(std::unique_ptr<X11Connection> connection) : connection_(std::move(connection))
{
    int eventBase = 0, errorBase = 0;
    hasExtension_ = XScreenSaverQueryExtension(connection_->display(), &eventBase, &errorBase);
}

X11DesktopActivity::~X11DesktopActivity() = default;

std::optional<double> X11DesktopActivity::secondsSinceInput() const
{
    if (!hasExtension_) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    std::optional<double> seconds;
    if (XScreenSaverQueryInfo(connection_->display(), connection_->root(), info)) seconds = info->idle / 1000.0;
    XFree(info);
    return seconds;
}

bool X11DesktopActivity::screensOff() const
{
    Display* display = connection_->display();
    if (hasExtension_) {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (info) {
            const bool saving = XScreenSaverQueryInfo(display, connection_->root(), info) && info->state == ScreenSaverOn;
            XFree(info);
            if (saving) return true;
        }
    }
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display)) return false;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled) || !enabled) return false;
    return level != DPMSModeOn;
}

} // namespace vorn
