#include "platform/x11/X11CompositorWatch.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <string>

namespace vorn {

X11CompositorWatch::X11CompositorWatch(X11Connection& connection) : connection_(connection)
{
    Display* display = connection_.display();
    if (!display) return;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    selection_ = XInternAtom(display, name.c_str(), False);
    int eventBase = 0, errorBase = 0;
    if (selection_ != None && XFixesQueryExtension(display, &eventBase, &errorBase)) {
        X11Connection::ErrorTrap trap(connection_, true);
        XFixesSelectSelectionInput(display, connection_.root(), selection_,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
        if (!trap.failed()) eventBase_ = eventBase;
    }
    // Asked once after the events were chosen: a change from now on comes as an event.
    running_ = askServer();
    if (watching())
        listener_ = connection_.addListener([this](const XEvent& event) {
            if (event.type == eventBase_ + XFixesSelectionNotify) take(&event);
        });
}

X11CompositorWatch::~X11CompositorWatch()
{
    if (listener_) connection_.removeListener(listener_);
}

bool X11CompositorWatch::runningAfter(Change change, unsigned long owner)
{
    return change == Change::ownerSet && owner != None;
}

bool X11CompositorWatch::askServer()
{
    Display* display = connection_.display();
    return display && selection_ != None && XGetSelectionOwner(display, selection_) != None;
}

void X11CompositorWatch::take(const void* event)
{
    const auto& notify = *static_cast<const XFixesSelectionNotifyEvent*>(event);
    if (notify.selection != selection_) return;
    Change change = Change::ownerSet;
    if (notify.subtype == XFixesSelectionWindowDestroyNotify) change = Change::ownerWindowGone;
    else if (notify.subtype == XFixesSelectionClientCloseNotify) change = Change::ownerClientClosed;
    running_ = runningAfter(change, notify.owner);
}

bool X11CompositorWatch::running()
{
    if (!watching()) return askServer();
    Display* display = connection_.display();
    XEvent event;
    bool took = false;
    // Only this selection's events: another watcher's stay queued for the loop.
    const auto ours = [](Display*, XEvent* candidate, XPointer self) -> Bool {
        const auto* watch = reinterpret_cast<const X11CompositorWatch*>(self);
        return candidate->type == watch->eventBase_ + XFixesSelectionNotify &&
               reinterpret_cast<const XFixesSelectionNotifyEvent*>(candidate)->selection == watch->selection_;
    };
    while (XCheckIfEvent(display, &event, ours, reinterpret_cast<XPointer>(this))) {
        take(&event);
        took = true;
    }
    // Reading the socket for them may have queued other events the loop would no longer hear of.
    if (took || XEventsQueued(display, QueuedAlready) > 0) connection_.dispatchQueuedSoon();
    return running_;
}

} // namespace vorn
