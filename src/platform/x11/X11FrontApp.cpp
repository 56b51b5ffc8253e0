#include "platform/x11/X11FrontApp.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>

namespace vorn {

struct X11FrontApp::Atoms {
    enum Name {
        netActiveWindow,
        wmState,
        gtkApplicationID,
        netWmPid,
        netWmName,
        utf8String,
        netWmWindowType,
        typeNormal,
        typeDialog,
        typeUtility,
        typeDesktop,
        typeDock,
        netWmState,
        stateSkipTaskbar,
        netWmWindowOpacity,
        count
    };
    std::array<Atom, count> atoms{};
    Atom operator[](Name name) const { return atoms[name]; }
};

namespace {

constexpr const char* atomNames[] = {
    "_NET_ACTIVE_WINDOW", "WM_STATE", "_GTK_APPLICATION_ID", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_OPACITY"};

constexpr long maxTextBytes = 1024;
constexpr long maxAtomList = 64;

// A property of 32-bit items (Xlib hands them over as longs). None when absent or of another
// format or type.
std::optional<std::vector<unsigned long>> readItems(Display* display, Window window, Atom property, Atom type,
                                                    long maxItems)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format, &count, &after,
                           &data) != Success)
        return std::nullopt;
    std::optional<std::vector<unsigned long>> items;
    if (data && format == 32 && actualType == type) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.emplace(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// A text property, cut at `maxTextBytes`. Control characters are dropped: the text comes from
// another program and ends up in logs and labels.
std::optional<std::string> readText(Display* display, Window window, Atom property, Atom type, bool keepNul = false)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, maxTextBytes / 4, False, type, &actualType, &format, &count,
                           &after, &data) != Success)
        return std::nullopt;
    std::optional<std::string> text;
    if (data && format == 8 && actualType != None) {
        text.emplace();
        for (unsigned long i = 0; i < count; ++i) {
            const unsigned char c = data[i];
            if ((c == 0 && keepNul) || (c >= 0x20 && c != 0x7f)) text->push_back(static_cast<char>(c));
        }
    }
    if (data) XFree(data);
    return text;
}

bool windowHasProperty(Display* display, Window window, Atom property)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &actualType, &format,
                                       &count, &after, &data) == Success;
    if (data) XFree(data);
    return ok && actualType != None;
}

std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        list.assign(children, children + std::min<std::size_t>(count, X11FrontApp::maxTopLevelWindows));
        if (children) XFree(children);
    }
    return list;
}

} // namespace

X11FrontApp::X11FrontApp(X11Connection& connection, DesktopAppIndex& desktopApps)
    : connection_(connection), desktopApps_(desktopApps), atoms_(std::make_unique<Atoms>())
{
    XInternAtoms(connection_.display(), const_cast<char**>(atomNames), Atoms::count, False, atoms_->atoms.data());
    connection_.addRootEventMask(PropertyChangeMask);
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11FrontApp::~X11FrontApp()
{
    connection_.removeListener(listener_);
}

void X11FrontApp::setActivationHandler(ActivationHandler handler)
{
    activationHandler_ = std::move(handler);
    if (const auto active = activeWindow()) lastActive_ = *active;
}

std::optional<std::uint64_t> X11FrontApp::activeWindow()
{
    X11Connection::ErrorTrap trap(connection_);
    const auto items = readItems(connection_.display(), connection_.root(), (*atoms_)[Atoms::netActiveWindow], XA_WINDOW, 1);
    if (!items) return std::nullopt;
    // Present but empty or zero: the manager says no window is active.
    return items->empty() ? 0 : (*items)[0];
}

std::optional<std::uint64_t> X11FrontApp::focusTopLevel()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection_.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == connection_.root()) return std::nullopt;
    return topLevelOf(focus);
}

std::optional<std::uint64_t> X11FrontApp::topLevelOf(std::uint64_t window)
{
    X11Connection::ErrorTrap trap(connection_);
    Window current = window;
    for (int depth = 0; depth < 64; ++depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(connection_.display(), current, &root, &parent, &children, &count)) return std::nullopt;
        if (children) XFree(children);
        if (parent == root || parent == None) return current;
        current = parent;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> X11FrontApp::clientOf(std::uint64_t topLevel)
{
    Display* display = connection_.display();
    const Atom wmState = (*atoms_)[Atoms::wmState];
    std::deque<std::pair<Window, int>> queue{{topLevel, 0}};
    std::size_t visited = 0;
    while (!queue.empty() && ++visited <= 256) {
        const auto [window, depth] = queue.front();
        queue.pop_front();
        if (windowHasProperty(display, window, wmState)) return window;
        if (depth < maxClientSearchDepth) {
            for (const Window child : childrenOf(display, window)) queue.emplace_back(child, depth + 1);
        }
    }
    // No window manager has set WM_STATE: the top-level is the client when it names a class.
    if (windowHasProperty(display, topLevel, XA_WM_CLASS)) return topLevel;
    return std::nullopt;
}

std::optional<AppWindowInfo> X11FrontApp::describeTopLevel(std::uint64_t topLevel)
{
    Display* display = connection_.display();
    X11Connection::ErrorTrap trap(connection_);
    XWindowAttributes frame{};
    if (!XGetWindowAttributes(display, topLevel, &frame)) return std::nullopt;
    const auto client = clientOf(topLevel);
    if (!client || trap.failed()) return std::nullopt;

    AppWindowInfo info;
    info.window = *client;
    info.x = frame.x;
    info.y = frame.y;
    info.width = frame.width + 2 * frame.border_width;
    info.height = frame.height + 2 * frame.border_width;

    if (const auto wmClass = readText(display, *client, XA_WM_CLASS, AnyPropertyType, true)) {
        const std::size_t split = wmClass->find('\0');
        info.wmClassInstance = wmClass->substr(0, split);
        if (split != std::string::npos) {
            const std::string rest = wmClass->substr(split + 1);
            info.wmClassClass = rest.substr(0, rest.find('\0'));
        }
    }
    const Atom utf8 = (*atoms_)[Atoms::utf8String];
    if (const auto id = readText(display, *client, (*atoms_)[Atoms::gtkApplicationID], utf8)) info.gtkApplicationID = *id;
    if (auto title = readText(display, *client, (*atoms_)[Atoms::netWmName], utf8)) info.title = std::move(*title);
    else if (auto name = readText(display, *client, XA_WM_NAME, AnyPropertyType)) info.title = std::move(*name);
    if (const auto pid = readItems(display, *client, (*atoms_)[Atoms::netWmPid], XA_CARDINAL, 1);
        pid && !pid->empty() && (*pid)[0] > 0 && (*pid)[0] <= static_cast<unsigned long>(INT32_MAX))
        info.pid = static_cast<std::int32_t>((*pid)[0]);

    info.kind = frame.override_redirect ? AppWindowKind::overlay : AppWindowKind::normal;
    if (const auto types = readItems(display, *client, (*atoms_)[Atoms::netWmWindowType], XA_ATOM, maxAtomList);
        types && !types->empty()) {
        // The first type this program knows decides, as the window manager does it.
        info.kind = AppWindowKind::overlay;
        for (const unsigned long type : *types) {
            if (type == (*atoms_)[Atoms::typeNormal] || type == (*atoms_)[Atoms::typeDialog] ||
                type == (*atoms_)[Atoms::typeUtility]) {
                info.kind = AppWindowKind::normal;
                break;
            }
            if (type == (*atoms_)[Atoms::typeDesktop]) { info.kind = AppWindowKind::desktop; break; }
            if (type == (*atoms_)[Atoms::typeDock]) { info.kind = AppWindowKind::dock; break; }
        }
    }
    if (const auto states = readItems(display, *client, (*atoms_)[Atoms::netWmState], XA_ATOM, maxAtomList)) {
        info.skipsTaskbar = std::find(states->begin(), states->end(), (*atoms_)[Atoms::stateSkipTaskbar]) != states->end();
    }
    // Compositors read the opacity from the frame, where managers copy it; a client may set it too.
    for (const Window window : {static_cast<Window>(topLevel), static_cast<Window>(*client)}) {
        const auto opacity = readItems(display, window, (*atoms_)[Atoms::netWmWindowOpacity], XA_CARDINAL, 1);
        if (opacity && !opacity->empty()) {
            info.opacity = static_cast<double>((*opacity)[0] & 0xFFFFFFFFul) / 4294967295.0;
            break;
        }
    }
    if (trap.failed()) return std::nullopt; // the window went away while we read it

    const DesktopAppIndex::WindowNames names{info.gtkApplicationID, info.wmClassClass, info.wmClassInstance};
    if (auto id = desktopApps_.match(names)) info.desktopFileID = std::move(*id);
    if (!info.desktopFileID.empty()) info.bundleIdentifier = info.desktopFileID;
    else if (!info.gtkApplicationID.empty()) info.bundleIdentifier = info.gtkApplicationID;
    else if (!info.wmClassClass.empty()) info.bundleIdentifier = info.wmClassClass;
    else info.bundleIdentifier = info.wmClassInstance;
    return info;
}

std::optional<AppWindowInfo> X11FrontApp::frontApp()
{
    std::optional<std::uint64_t> topLevel;
    if (const auto active = activeWindow()) {
        if (*active == 0) return std::nullopt;
        topLevel = topLevelOf(*active);
    } else {
        topLevel = focusTopLevel();
    }
    if (!topLevel) return std::nullopt;
    return describeTopLevel(*topLevel);
}

std::vector<AppWindowInfo> X11FrontApp::windowsUnderPointer()
{
    Display* display = connection_.display();
    std::vector<AppWindowInfo> found;
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, connection_.root(), &rootReturn, &child, &x, &y, &winX, &winY, &mask)) return found;
    std::vector<Window> stack;
    {
        X11Connection::ErrorTrap trap(connection_);
        stack = childrenOf(display, connection_.root()); // bottom to top
    }
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        XWindowAttributes attributes{};
        {
            X11Connection::ErrorTrap trap(connection_);
            if (!XGetWindowAttributes(display, *it, &attributes) || trap.failed()) continue;
        }
        if (attributes.map_state != IsViewable || attributes.c_class != InputOutput) continue;
        const int width = attributes.width + 2 * attributes.border_width;
        const int height = attributes.height + 2 * attributes.border_width;
        if (x < attributes.x || y < attributes.y || x >= attributes.x + width || y >= attributes.y + height) continue;
        if (auto info = describeTopLevel(*it)) found.push_back(std::move(*info));
    }
    return found;
}

void X11FrontApp::onEvent(const _XEvent& anyEvent)
{
    const XEvent& event = anyEvent;
    if (event.type != PropertyNotify || event.xproperty.window != connection_.root() ||
        event.xproperty.atom != (*atoms_)[Atoms::netActiveWindow] || !activationHandler_)
        return;
    const auto active = activeWindow();
    if (!active || *active == lastActive_) return;
    lastActive_ = *active;
    if (*active == 0) return;
    if (const auto topLevel = topLevelOf(*active)) {
        if (auto info = describeTopLevel(*topLevel)) activationHandler_(*info);
    }
}

} // namespace vorn
