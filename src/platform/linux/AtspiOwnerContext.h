#pragma once
// The one GLib context on which every connection of the accessibility library is dispatched: that of
// the thread that owns the library (the menu service's queue). The library hands the direct
// connection it opens to each app to the process's default context, which Qt's event loop runs on
// the main thread; two threads then read and dispatch one connection, and a dispatch on the main
// thread waits for good on the owner's nested one. Once an owner context is set, every connection
// the library sets up goes to it instead (see AtspiOwnerContext.cpp).

struct _GMainContext;

namespace vorn {

// Set once, before the library connects; the context lives for the process.
void setAtspiOwnerContext(_GMainContext* context);
_GMainContext* atspiOwnerContext();

// How many connections the library asked to put on the default context that went to the owner's.
int atspiConnectionsRedirected();

} // namespace vorn
