#include "platform/linux/AtspiOwnerContext.h"

#include <atspi/atspi.h>
#include <dlfcn.h>

#include <atomic>

namespace vorn {

namespace {

std::atomic<GMainContext*> gOwner{nullptr};
std::atomic<int> gRedirected{0};

} // namespace

void setAtspiOwnerContext(GMainContext* context)
{
    gOwner.store(context);
}

GMainContext* atspiOwnerContext()
{
    return gOwner.load();
}

int atspiConnectionsRedirected()
{
    return gRedirected.load();
}

} // namespace vorn

// The library calls this through its own exported name, so the program's definition comes first
// (the linker exports it because the library defines the same name). Every call with the default
// context, or none, gets the owner's: the bus connection at start and each app's direct connection
// when the app first answers. The library's own definition does the setting up.
extern "C" void atspi_dbus_connection_setup_with_g_main(DBusConnection* connection, GMainContext* context)
{
    using Setup = void (*)(DBusConnection*, GMainContext*);
    static const Setup library =
        reinterpret_cast<Setup>(dlsym(RTLD_NEXT, "atspi_dbus_connection_setup_with_g_main"));
    GMainContext* owner = vorn::gOwner.load();
    if (owner && (!context || context == g_main_context_default())) {
        context = owner;
        vorn::gRedirected.fetch_add(1);
    }
    if (library) library(connection, context);
}
