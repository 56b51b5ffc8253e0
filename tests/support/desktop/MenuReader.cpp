// The menu reader: an accessibility client of its own process (libatspi keeps one bus connection
// for a process's life, and a test may run several desktops one after the other). It finds the app
// with the given process id on the accessibility bus its session bus names, finds that app's menu
// bar and writes "item <name>" for each of its items. The tree is another program's: it is walked
// to a bounded depth and breadth, names are cut and made printable, every call has a time-out.
//
//   desktop-menu-reader --pid <pid> --timeout <milliseconds>

#include <atspi/atspi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxApps = 200;
constexpr int kMaxChildren = 300;
constexpr int kMaxDepth = 12;
constexpr int kMaxNodes = 20000;
constexpr std::size_t kMaxName = 200;

std::string printable(const char* text)
{
    std::string name;
    for (const char* c = text; c && *c && name.size() < kMaxName; ++c)
        name.push_back(static_cast<unsigned char>(*c) < ' ' ? ' ' : *c);
    return name;
}

AtspiAccessible* child(AtspiAccessible* parent, int index)
{
    GError* error = nullptr;
    AtspiAccessible* found = atspi_accessible_get_child_at_index(parent, index, &error);
    if (error) g_error_free(error);
    return found;
}

int childCount(AtspiAccessible* accessible)
{
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(accessible, &error);
    if (error) {
        g_error_free(error);
        return 0;
    }
    return std::min(count, kMaxChildren);
}

AtspiAccessible* findMenuBar(AtspiAccessible* accessible, int depth, int& budget)
{
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &error);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    if (role == ATSPI_ROLE_MENU_BAR) return static_cast<AtspiAccessible*>(g_object_ref(accessible));
    if (depth >= kMaxDepth) return nullptr;
    const int count = childCount(accessible);
    for (int i = 0; i < count && --budget > 0; ++i) {
        AtspiAccessible* kid = child(accessible, i);
        if (!kid) continue;
        AtspiAccessible* found = findMenuBar(kid, depth + 1, budget);
        g_object_unref(kid);
        if (found) return found;
    }
    return nullptr;
}

AtspiAccessible* appWithPid(guint pid)
{
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return nullptr;
    // Apps that joined since the last look are told in events this reader does not wait for.
    atspi_accessible_clear_cache(desktop);
    AtspiAccessible* found = nullptr;
    const int count = std::min(childCount(desktop), kMaxApps);
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* app = child(desktop, i);
        if (!app) continue;
        GError* error = nullptr;
        const guint appPid = atspi_accessible_get_process_id(app, &error);
        if (error) g_error_free(error);
        else if (appPid == pid) found = static_cast<AtspiAccessible*>(g_object_ref(app));
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

std::vector<std::string> menuBarItems(guint pid)
{
    std::vector<std::string> items;
    AtspiAccessible* app = appWithPid(pid);
    if (!app) return items;
    int budget = kMaxNodes;
    AtspiAccessible* bar = findMenuBar(app, 0, budget);
    g_object_unref(app);
    if (!bar) return items;
    const int count = childCount(bar);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* item = child(bar, i);
        if (!item) continue;
        GError* error = nullptr;
        gchar* name = atspi_accessible_get_name(item, &error);
        if (error) g_error_free(error);
        if (name && *name) items.push_back(printable(name));
        g_free(name);
        g_object_unref(item);
    }
    g_object_unref(bar);
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    long pid = -1;
    long timeout = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pid") == 0) pid = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--timeout") == 0) timeout = std::strtol(argv[i + 1], nullptr, 10);
    }
    if (argc != 5 || pid <= 0 || timeout <= 0 || timeout > 600000) {
        std::fprintf(stderr, "usage: desktop-menu-reader --pid <pid> --timeout <milliseconds, at most 600000>\n");
        return 2;
    }
    if (atspi_init() > 1) {
        std::printf("error: no accessibility bus could be reached\n");
        return 1;
    }
    // A call into a hung app must not hold the reader past its own time.
    atspi_set_timeout(2000, 4000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    // An app joins the bus, and fills in its menu bar, a while after its window shows.
    std::vector<std::string> items;
    while ((items = menuBarItems(static_cast<guint>(pid))).empty() && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (items.empty()) {
        std::printf("error: no menu bar with items for process %ld on the accessibility bus within %ld ms\n", pid,
                    timeout);
        return 1;
    }
    for (const auto& item : items) std::printf("item %s\n", item.c_str());
    return 0;
}
