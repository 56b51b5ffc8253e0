/*
 * Tells a callback when the screen saver turns on, and answers on request whether the displays are
 * in a power-saving state. The constructor registers onEvent with the connection until
 * destruction; start asks the server for saver notifications and stop withdraws that. The stored
 * callback doubles as the mark that the watch is running.
 */
#include "platform/x11/X11ScreenSaverWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace vorn {

X11ScreenSaverWatch::X11ScreenSaverWatch(X11Connection& connection) : connection_(connection)
{
    int eventBase = 0, errorBase = 0;
    // The server assigns event numbers at run time, so the base is kept to recognise the
    // notification in onEvent.
    if (XScreenSaverQueryExtension(connection_.display(), &eventBase, &errorBase)) eventBase_ = eventBase;
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11ScreenSaverWatch::~X11ScreenSaverWatch()
{
    stop();
    connection_.removeListener(listener_);
}

void X11ScreenSaverWatch::start(std::function<void()> onSaverStarted)
{
    onSaverStarted_ = std::move(onSaverStarted);
    if (!hasScreenSaverExtension()) return;
    XScreenSaverSelectInput(connection_.display(), connection_.root(), ScreenSaverNotifyMask);
    // No reply is awaited, so without a flush the request could sit in Xlib's buffer.
    XFlush(connection_.display());
}

void X11ScreenSaverWatch::stop()
{
    if (onSaverStarted_ && hasScreenSaverExtension()) {
        XScreenSaverSelectInput(connection_.display(), connection_.root(), 0);
        XFlush(connection_.display());
    }
    onSaverStarted_ = nullptr;
}

bool X11ScreenSaverWatch::displaysAsleep() const
{
    Display* display = connection_.display();
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display)) return false;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled) || !enabled) return false;
    // Standby, suspend and off all count as asleep.
    return level != DPMSModeOn;
}

void X11ScreenSaverWatch::onEvent(const _XEvent& anyEvent)
{
    const XEvent& event = anyEvent;
    if (!onSaverStarted_ || !hasScreenSaverExtension() || event.type != eventBase_ + ScreenSaverNotify) return;
    const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
    if (notify.state != ScreenSaverOn) return;
    // The copy keeps the function alive if the handler calls stop, which clears the member while
    // it runs.
    auto handler = onSaverStarted_;
    handler();
}

} // namespace vorn
