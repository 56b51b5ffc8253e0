#include "platform/linux/AtspiMenuAccessibility.h"

#include "platform/MenuKeyBinding.h"
#include "platform/linux/AtspiOwnerContext.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>

namespace vorn {

namespace {

// One element of the bus, holding its reference. `popupOf` marks the popup level inserted under a GTK
// "menu"; `underItem` marks an element reached as the child of a menu item (a popup, whatever its role).
class AtspiElement final : public MenuElementHandle {
public:
    AtspiElement(AtspiAccessible* accessible, bool popupOf, bool underItem)
        : accessible(accessible), popupOf(popupOf), underItem(underItem)
    {
    }
    ~AtspiElement() override
    {
        if (accessible) g_object_unref(accessible);
    }
    AtspiAccessible* accessible;
    bool popupOf;
    bool underItem;
};

const AtspiElement* atspiOf(const MenuElement& element)
{
    return dynamic_cast<const AtspiElement*>(element.get());
}

MenuElement wrap(AtspiAccessible* accessible, bool popupOf = false, bool underItem = false)
{
    if (!accessible) return nullptr;
    return std::make_shared<AtspiElement>(accessible, popupOf, underItem);
}

// Frees a GError and says whether there was one.
bool failed(GError*& error)
{
    if (!error) return false;
    g_error_free(error);
    error = nullptr;
    return true;
}

// Text from another program: valid UTF-8, no control characters, at most `longest` bytes cut at a
// character boundary.
std::string cleanText(const char* raw, std::size_t longest)
{
    if (!raw) return {};
    gchar* valid = g_utf8_make_valid(raw, -1);
    std::string text;
    for (const char* p = valid; *p;) {
        const char* next = g_utf8_next_char(p);
        const auto length = static_cast<std::size_t>(next - p);
        if (text.size() + length > longest) break;
        const auto c = static_cast<unsigned char>(*p);
        if (!(length == 1 && (c < 0x20 || c == 0x7f))) text.append(p, length);
        p = next;
    }
    g_free(valid);
    return text;
}

std::string lower(std::string text)
{
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isPressName(const std::string& name)
{
    const std::string low = lower(name);
    return low == "press" || low == "click";
}

std::vector<AtspiAccessible*> childrenOf(AtspiAccessible* accessible)
{
    std::vector<AtspiAccessible*> children;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(accessible, &error);
    if (failed(error) || count <= 0) return children;
    for (gint i = 0; i < std::min<gint>(count, AtspiMenuAccessibility::mostChildren); ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, &error);
        if (failed(error) || !child) continue;
        children.push_back(child);
    }
    return children;
}

// The element's states as the app sees them now: the kept ones are dropped first.
AtspiStateSet* freshStates(AtspiAccessible* accessible)
{
    atspi_accessible_clear_cache(accessible);
    return atspi_accessible_get_state_set(accessible);
}

// The index of the press action, when the element has one.
std::optional<gint> pressIndex(AtspiAction* action)
{
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    if (failed(error)) return std::nullopt;
    for (gint i = 0; i < std::min<gint>(count, 64); ++i) {
        gchar* name = atspi_action_get_action_name(action, i, &error);
        if (failed(error)) continue;
        const bool press = name && isPressName(name);
        g_free(name);
        if (press) return i;
    }
    return std::nullopt;
}

} // namespace

// The library keeps its connection for the process; only the elements kept here are let go.
AtspiMenuAccessibility::~AtspiMenuAccessibility()
{
    forget();
}

void AtspiMenuAccessibility::forget()
{
    for (AtspiAccessible* held : {known_.application, known_.frame, known_.bar})
        if (held) g_object_unref(held);
    known_ = Known{};
}

bool AtspiMenuAccessibility::connect()
{
    if (connected_) return true;
    if (failed_) return false;
    // Without a session bus the library would have libdbus autolaunch one through the X server, and
    // that launch can block this thread (and so the program's quit, which waits for it) for good. A
    // desktop session always names its bus; without one there are no menus to read.
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!session || !*session) {
        failed_ = true;
        return false;
    }
    // Every connection of the library is dispatched on a context of this thread's own, never on the
    // program's main loop (Qt runs GLib's default context), so no library code runs on two threads:
    // the bus's from the start, and each app's direct connection when it is opened later.
    if (!context_) {
        context_ = g_main_context_new();
        setAtspiOwnerContext(context_);
    }
    // 0: connected now, 1: connected before; anything else: no bus.
    const int result = atspi_init();
    connected_ = result == 0 || result == 1;
    failed_ = !connected_;
    if (connected_) {
        atspi_set_main_context(context_);
        // Until a reader sets its own, no request may wait longer than an app is given to answer;
        // the library's defaults let a request wait seconds, and far longer for an app just started.
        atspi_set_timeout(defaultTimeoutMilliseconds, defaultTimeoutMilliseconds);
    }
    return connected_;
}

void AtspiMenuAccessibility::dispatchPending()
{
    // Messages the bus sent meanwhile (signals the library listens to) are handled here, between
    // requests, so that they do not pile up.
    for (int i = 0; context_ && i < 256 && g_main_context_iteration(context_, FALSE); ++i) {
    }
}

bool AtspiMenuAccessibility::busAnswers()
{
    if (!connect()) return false;
    dispatchPending();
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return false;
    GError* error = nullptr;
    atspi_accessible_get_child_count(desktop, &error);
    g_object_unref(desktop);
    return !failed(error);
}

void AtspiMenuAccessibility::setMessagingTimeout(double seconds)
{
    if (!connect()) return;
    const gint milliseconds = static_cast<gint>(std::clamp(seconds, 0.001, 60.0) * 1000.0);
    atspi_set_timeout(milliseconds, milliseconds);
}

MenuElement AtspiMenuAccessibility::application(std::int32_t pid)
{
    if (!connect() || pid <= 0) return nullptr;
    if (known_.application && known_.pid == pid) {
        // Still on the bus and still that process: one request instead of a walk over every app.
        GError* error = nullptr;
        const guint appPid = atspi_accessible_get_process_id(known_.application, &error);
        if (!failed(error) && appPid == static_cast<guint>(pid)) {
            g_object_ref(known_.application);
            return wrap(known_.application);
        }
        forget();
    }
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return nullptr;
    const auto appWithPid = [&] {
        GError* error = nullptr;
        const gint count = atspi_accessible_get_child_count(desktop, &error);
        AtspiAccessible* found = nullptr;
        if (!failed(error)) {
            for (gint i = 0; i < std::min(count, mostApplications) && !found; ++i) {
                AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
                if (failed(error) || !app) continue;
                const guint appPid = atspi_accessible_get_process_id(app, &error);
                if (!failed(error) && appPid == static_cast<guint>(pid)) found = app;
                else g_object_unref(app);
            }
        }
        return found;
    };
    AtspiAccessible* found = appWithPid();
    if (!found) {
        // The library keeps the list of apps and learns of one that joined from a signal of the
        // registry, which a busy bus may not have delivered yet: an app just started and already in
        // front would read as having no menus. The registry itself is asked once more.
        atspi_accessible_clear_cache(desktop);
        found = appWithPid();
    }
    g_object_unref(desktop);
    // The tree is read afresh on every request: nothing here runs the main loop that would keep a
    // cache of it current. Only states are kept, and each read takes them afresh (freshStates):
    // the library handles an app's list of elements, which comes while it waits for a reply, by
    // asking each element's states, and a request made there, inside the library's own dispatch of
    // the connection, would wait for that dispatch for good.
    if (found) {
        atspi_accessible_set_cache_mask(found, ATSPI_CACHE_STATES);
        forget();
        known_.pid = pid;
        known_.application = found;
        g_object_ref(found);
    }
    return wrap(found);
}

MenuElement AtspiMenuAccessibility::menuBar(const MenuElement& application)
{
    const AtspiElement* app = atspiOf(application);
    if (!app || !connect()) return nullptr;
    const auto isActive = [](AtspiAccessible* frame) {
        AtspiStateSet* states = freshStates(frame);
        const bool active = states && atspi_state_set_contains(states, ATSPI_STATE_ACTIVE);
        if (states) g_object_unref(states);
        return active;
    };
    const bool knownApp = known_.application == app->accessible;
    if (knownApp && known_.bar) {
        // The bar found last time, while its window is still the active one and it still answers.
        GError* error = nullptr;
        const bool stillBar = isActive(known_.frame) && atspi_accessible_get_role(known_.bar, &error) == ATSPI_ROLE_MENU_BAR;
        if (!failed(error) && stillBar) {
            g_object_ref(known_.bar);
            return wrap(known_.bar);
        }
    }
    // Breadth-first under the active frame first, then under the other frames.
    std::vector<AtspiAccessible*> frames = childrenOf(app->accessible);
    std::vector<bool> active;
    for (AtspiAccessible* frame : frames) active.push_back(isActive(frame));
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return active[i]; });
    struct Entry {
        AtspiAccessible* element;
        int depth;
        std::size_t frame;
    };
    std::deque<Entry> queue;
    for (const std::size_t i : order) {
        g_object_ref(frames[i]);
        queue.push_back({frames[i], 1, i});
    }
    AtspiAccessible* found = nullptr;
    std::size_t foundFrame = 0;
    int visited = 0;
    while (!queue.empty()) {
        const Entry entry = queue.front();
        queue.pop_front();
        if (!found && visited++ < menuBarSearchElements) {
            GError* error = nullptr;
            const AtspiRole role = atspi_accessible_get_role(entry.element, &error);
            if (!failed(error) && role == ATSPI_ROLE_MENU_BAR) {
                found = entry.element;
                foundFrame = entry.frame;
                continue;
            }
            if (entry.depth < menuBarSearchDepth && role != ATSPI_ROLE_MENU && role != ATSPI_ROLE_POPUP_MENU)
                for (AtspiAccessible* child : childrenOf(entry.element)) queue.push_back({child, entry.depth + 1, entry.frame});
        }
        g_object_unref(entry.element);
    }
    if (knownApp) {
        for (AtspiAccessible* held : {known_.frame, known_.bar})
            if (held) g_object_unref(held);
        known_.frame = known_.bar = nullptr;
        // Kept only when it came from the active window: that is what the next check asks.
        if (found && active[foundFrame]) {
            known_.frame = frames[foundFrame];
            g_object_ref(known_.frame);
            known_.bar = found;
            g_object_ref(found);
        }
    }
    for (AtspiAccessible* frame : frames) g_object_unref(frame);
    return wrap(found);
}

std::optional<MenuElementAttributes> AtspiMenuAccessibility::attributes(const MenuElement& element)
{
    return read(element, true);
}

std::optional<MenuElementAttributes> AtspiMenuAccessibility::attributesWithoutShortcut(const MenuElement& element)
{
    return read(element, false);
}

std::optional<MenuElementAttributes> AtspiMenuAccessibility::read(const MenuElement& element, bool withShortcut)
{
    const AtspiElement* atspi = atspiOf(element);
    if (!atspi || !connect()) return std::nullopt;
    AtspiAccessible* accessible = atspi->accessible;
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &error);
    if (failed(error)) return std::nullopt; // the element is gone

    MenuElementAttributes attributes;
    const bool gtkMenu = role == ATSPI_ROLE_MENU && !atspi->underItem;
    if (atspi->popupOf) {
        // The popup level a GTK "menu" lacks: it holds that menu's items.
        attributes.role = "AXMenu";
        attributes.title = "";
        attributes.enabled = true;
        for (AtspiAccessible* child : childrenOf(accessible)) attributes.children.push_back(wrap(child));
        return attributes;
    }
    switch (role) {
    case ATSPI_ROLE_MENU_BAR: attributes.role = "AXMenuBar"; break;
    case ATSPI_ROLE_POPUP_MENU: attributes.role = "AXMenu"; break;
    case ATSPI_ROLE_MENU: attributes.role = gtkMenu ? "AXMenuItem" : "AXMenu"; break;
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM: attributes.role = "AXMenuItem"; break;
    case ATSPI_ROLE_SEPARATOR: attributes.role = "AXSeparator"; break;
    default: {
        gchar* name = atspi_accessible_get_role_name(accessible, &error);
        if (!failed(error) && name) attributes.role = cleanText(name, 64);
        g_free(name);
    }
    }

    gchar* title = atspi_accessible_get_name(accessible, &error);
    if (!failed(error) && title) attributes.title = cleanText(title, longestTitle);
    g_free(title);

    if (AtspiStateSet* states = freshStates(accessible)) {
        attributes.enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED)
                          && atspi_state_set_contains(states, ATSPI_STATE_SENSITIVE);
        g_object_unref(states);
    }

    if (AtspiAction* action = withShortcut ? atspi_accessible_get_action_iface(accessible) : nullptr) {
        if (const auto index = pressIndex(action)) {
            gchar* binding = atspi_action_get_key_binding(action, *index, &error);
            if (!failed(error) && binding) {
                if (const auto parsed = parseMenuKeyBinding(cleanText(binding, 256))) {
                    attributes.cmdChar = parsed->key;
                    attributes.cmdModifiers = parsed->modifiers;
                }
            }
            g_free(binding);
        }
        g_object_unref(action);
    }

    const bool item = attributes.role == "AXMenuItem";
    if (gtkMenu) {
        g_object_ref(accessible);
        attributes.children.push_back(wrap(accessible, true));
    } else {
        for (AtspiAccessible* child : childrenOf(accessible)) attributes.children.push_back(wrap(child, false, item));
    }
    return attributes;
}

std::optional<std::vector<std::string>> AtspiMenuAccessibility::actionNames(const MenuElement& element)
{
    const AtspiElement* atspi = atspiOf(element);
    if (!atspi || !connect()) return std::nullopt;
    std::vector<std::string> names;
    if (atspi->popupOf) return names;
    AtspiAction* action = atspi_accessible_get_action_iface(atspi->accessible);
    if (!action) return names;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    if (failed(error)) {
        g_object_unref(action);
        return std::nullopt;
    }
    bool pressSeen = false;
    for (gint i = 0; i < std::min<gint>(count, 64); ++i) {
        gchar* name = atspi_action_get_action_name(action, i, &error);
        if (failed(error) || !name) continue;
        std::string text = cleanText(name, 64);
        g_free(name);
        if (!pressSeen && isPressName(text)) {
            text = pressAction;
            pressSeen = true;
        }
        names.push_back(std::move(text));
    }
    g_object_unref(action);
    return names;
}

bool AtspiMenuAccessibility::press(const MenuElement& element)
{
    const AtspiElement* atspi = atspiOf(element);
    if (!atspi || atspi->popupOf || !connect()) return false;
    AtspiAction* action = atspi_accessible_get_action_iface(atspi->accessible);
    if (!action) return false;
    bool pressed = false;
    if (const auto index = pressIndex(action)) {
        GError* error = nullptr;
        pressed = atspi_action_do_action(action, *index, &error) && !failed(error);
        failed(error);
    }
    g_object_unref(action);
    return pressed;
}

} // namespace vorn
