#pragma once
// Lets the desktop go from outside the thread that holds it. A window that holds the desktop is a
// top-level window of our process (named in _NET_WM_PID, as Qt names its windows) that is viewable
// and either bypasses the window manager (the keyboard grab's window, a popup with a pointer grab)
// or is kept by it as anything but an ordinary window or a dialog (the ring and its catcher, which
// ask to stay above everything). Any client may unmap any window, and the server ends a grab whose
// window stops being viewable, so a connection of a watchdog's own can give the keys and the pointer
// back and take the catcher off the screen while the main thread does not answer, without touching
// the main thread's connection. The settings window stays.

#include "platform/x11/X11Connection.h"

#include <sys/types.h>

namespace vorn {

// Names this process in the window's _NET_WM_PID, as Qt names its own windows.
void markAsHolding(X11Connection& connection, unsigned long window);

// Unmaps every window of `pid` that holds the desktop as above; the number unmapped. Windows that
// vanish meanwhile are skipped.
int releaseHoldingWindows(X11Connection& connection, pid_t pid);

} // namespace vorn
