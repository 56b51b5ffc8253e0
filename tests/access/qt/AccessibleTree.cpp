#include "AccessibleTree.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace vorn::test {

namespace {

constexpr int kMaxApps = 200;
constexpr int kMaxChildren = 400;
constexpr int kMaxDepth = 40;
constexpr int kMaxNodes = 5000;
constexpr std::size_t kMaxText = 160;

AtspiAccessible* lastFocused = nullptr;
// Pop-up windows (the tray card) are no child of the application: a screen reader meets them when
// they show. The elements shown last, newest last, a bounded few.
constexpr std::size_t kMaxShown = 64;
std::vector<AtspiAccessible*> lastShown;
// Events since the test last cleared them: the type, detail and a reference to the source, read later
// (asking the program from inside the event handler would nest calls into it).
constexpr std::size_t kMaxEvents = 256;
struct HeldEvent {
    std::string type;
    int detail1 = 0;
    AtspiAccessible* source = nullptr;
};
std::vector<HeldEvent> heldEvents;

void dropHeldEvents()
{
    for (HeldEvent& event : heldEvents)
        if (event.source) g_object_unref(event.source);
    heldEvents.clear();
}

std::string printable(const char* text)
{
    std::string out;
    for (const char* c = text; c && *c && out.size() < kMaxText; ++c) out.push_back(static_cast<unsigned char>(*c) < ' ' ? ' ' : *c);
    return out;
}

// Runs `call` with an error slot and drops whatever error it left.
template <typename Call>
auto guarded(Call call)
{
    GError* error = nullptr;
    auto result = call(&error);
    if (error) g_error_free(error);
    return result;
}

void onFocus(const AtspiEvent* event)
{
    if (!event || !event->source) return;
    // "object:state-changed:focused" comes for losing the focus too; only gaining it counts.
    if (event->type && std::string(event->type).find("state-changed") != std::string::npos && event->detail1 == 0) return;
    if (lastFocused) g_object_unref(lastFocused);
    lastFocused = static_cast<AtspiAccessible*>(g_object_ref(event->source));
}

void onAnyEvent(const AtspiEvent* event)
{
    if (!event || !event->source || !event->type) return;
    // Only what a screen reader speaks on: the many showing and enabled changes of a page are not kept.
    const std::string type = event->type;
    static const char* const kept[] = {"object:state-changed:checked", "object:state-changed:selected", "object:state-changed:focused",
                                       "object:state-changed:expanded", "object:property-change:accessible-value", "focus:"};
    if (std::none_of(std::begin(kept), std::end(kept), [&](const char* k) { return type.starts_with(k); })) return;
    if (heldEvents.size() >= kMaxEvents) {
        g_object_unref(heldEvents.front().source);
        heldEvents.erase(heldEvents.begin());
    }
    heldEvents.push_back({printable(event->type), event->detail1, static_cast<AtspiAccessible*>(g_object_ref(event->source))});
}

void onShown(const AtspiEvent* event)
{
    if (!event || !event->source || event->detail1 == 0) return;
    if (lastShown.size() >= kMaxShown) {
        g_object_unref(lastShown.front());
        lastShown.erase(lastShown.begin());
    }
    lastShown.push_back(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
}

} // namespace

bool AccessibleNode::has(const std::string& state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool AccessibleNode::clickable() const
{
    if (!has("showing")) return false;
    return std::any_of(actions.begin(), actions.end(), [](const std::string& a) { return a != "SetFocus" && !a.empty(); });
}

std::string AccessibleNode::line() const
{
    std::string text(static_cast<std::size_t>(depth) * 2, ' ');
    text += "[" + role + "] \"" + name + "\"";
    if (!value.empty()) text += " value=\"" + value + "\"";
    std::string marks;
    for (const char* wanted : {"checked", "selected", "expanded", "focused", "enabled", "focusable"})
        if (has(wanted)) marks += std::string(marks.empty() ? "" : ",") + wanted;
    if (!marks.empty()) text += " {" + marks + "}";
    if (!actions.empty()) {
        text += " actions:";
        for (const auto& action : actions) text += " " + action;
    }
    if (width > 0) text += " @" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
    return text;
}

bool AccessibleTree::connect(const std::string& busAddress)
{
    // libatspi reads the bus's address from the environment once, when it starts.
    ::setenv("AT_SPI_BUS_ADDRESS", busAddress.c_str(), 1);
    if (atspi_init() > 1) return false;
    // A call into a stuck program must not hold the test: two seconds, four for the slow ones.
    atspi_set_timeout(2000, 4000);
    auto* listener = atspi_event_listener_new_simple(onFocus, nullptr);
    guarded([&](GError** e) { return atspi_event_listener_register(listener, "object:state-changed:focused", e); });
    guarded([&](GError** e) { return atspi_event_listener_register(listener, "focus:", e); });
    listener_ = listener;
    auto* shown = atspi_event_listener_new_simple(onShown, nullptr);
    guarded([&](GError** e) { return atspi_event_listener_register(shown, "object:state-changed:showing", e); });
    shownListener_ = shown;
    auto* any = atspi_event_listener_new_simple(onAnyEvent, nullptr);
    for (const char* kind : {"object:state-changed", "object:property-change:accessible-value", "focus:"})
        guarded([&](GError** e) { return atspi_event_listener_register(any, kind, e); });
    eventListener_ = any;
    return true;
}

AccessibleTree::~AccessibleTree()
{
    if (application_) g_object_unref(application_);
    if (listener_) g_object_unref(static_cast<AtspiEventListener*>(listener_));
    if (shownListener_) g_object_unref(static_cast<AtspiEventListener*>(shownListener_));
    if (eventListener_) g_object_unref(static_cast<AtspiEventListener*>(eventListener_));
    dropHeldEvents();
    if (lastFocused) g_object_unref(lastFocused);
    lastFocused = nullptr;
    for (AtspiAccessible* element : lastShown) g_object_unref(element);
    lastShown.clear();
}

void AccessibleTree::pump(std::chrono::milliseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    do {
        for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
}

bool AccessibleTree::findApplication(int pid, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (desktop) {
            atspi_accessible_clear_cache(desktop);
            const int count = std::min(guarded([&](GError** e) { return atspi_accessible_get_child_count(desktop, e); }), kMaxApps);
            for (int i = 0; i < count && !application_; ++i) {
                AtspiAccessible* app = guarded([&](GError** e) { return atspi_accessible_get_child_at_index(desktop, i, e); });
                if (!app) continue;
                if (static_cast<int>(guarded([&](GError** e) { return atspi_accessible_get_process_id(app, e); })) == pid)
                    application_ = static_cast<AtspiAccessible*>(g_object_ref(app));
                g_object_unref(app);
            }
            g_object_unref(desktop);
        }
        if (application_) return true;
        pump(std::chrono::milliseconds(300));
    }
    return false;
}

AccessibleNode AccessibleTree::read(AtspiAccessible* object, int depth, bool placed)
{
    AccessibleNode node;
    node.object = static_cast<AtspiAccessible*>(g_object_ref(object));
    node.depth = depth;
    gchar* role = guarded([&](GError** e) { return atspi_accessible_get_role_name(object, e); });
    node.role = printable(role);
    g_free(role);
    gchar* name = guarded([&](GError** e) { return atspi_accessible_get_name(object, e); });
    node.name = printable(name);
    g_free(name);
    if (AtspiStateSet* states = atspi_accessible_get_state_set(object)) {
        if (GArray* all = atspi_state_set_get_states(states)) {
            for (guint i = 0; i < all->len; ++i) {
                const auto state = g_array_index(all, AtspiStateType, i);
                // The enumeration's nick is the name screen readers show ("checked", "showing").
                GEnumClass* type = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
                if (GEnumValue* value = g_enum_get_value(type, state)) node.states.push_back(value->value_nick);
                g_type_class_unref(type);
            }
            g_array_free(all, TRUE);
        }
        g_object_unref(states);
    }
    if (AtspiAction* action = atspi_accessible_get_action_iface(object)) {
        const int count = std::min(guarded([&](GError** e) { return atspi_action_get_n_actions(action, e); }), 16);
        for (int i = 0; i < count; ++i) {
            gchar* actionName = guarded([&](GError** e) { return atspi_action_get_action_name(action, i, e); });
            node.actions.push_back(printable(actionName));
            g_free(actionName);
        }
        g_object_unref(action);
    }
    // Each question is a round trip to the program: the value is asked of what has one to tell.
    AtspiValue* value = node.role == "spin button" || node.role == "slider" ? atspi_accessible_get_value_iface(object) : nullptr;
    if (value) {
        gchar* text = guarded([&](GError** e) { return atspi_value_get_text(value, e); });
        node.value = printable(text);
        g_free(text);
        if (node.value.empty()) node.value = std::to_string(guarded([&](GError** e) { return atspi_value_get_current_value(value, e); }));
        g_object_unref(value);
    }
    if (AtspiComponent* component = placed ? atspi_accessible_get_component_iface(object) : nullptr) {
        if (AtspiRect* box = guarded([&](GError** e) { return atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, e); })) {
            node.x = box->x;
            node.y = box->y;
            node.width = box->width;
            node.height = box->height;
            g_free(box);
        }
        g_object_unref(component);
    }
    return node;
}

void AccessibleTree::walkFrom(AtspiAccessible* object, int depth, std::vector<AccessibleNode>& into, int& budget,
                              const std::string& parentName)
{
    if (--budget <= 0 || depth > kMaxDepth) return;
    AccessibleNode node = read(object, depth, false);
    node.parentName = parentName;
    const bool shown = depth == 0 || node.has("showing");
    into.push_back(node);
    if (!shown) return;
    const int count = std::min(guarded([&](GError** e) { return atspi_accessible_get_child_count(object, e); }), kMaxChildren);
    for (int i = 0; i < count && budget > 0; ++i) {
        AtspiAccessible* child = guarded([&](GError** e) { return atspi_accessible_get_child_at_index(object, i, e); });
        if (!child) continue;
        walkFrom(child, depth + 1, into, budget, node.name);
        g_object_unref(child);
    }
}

std::vector<AccessibleNode> AccessibleTree::walk()
{
    std::vector<AccessibleNode> nodes;
    if (!application_) return nodes;
    // What the program changed since the last walk is read afresh, not from libatspi's cache.
    atspi_accessible_clear_cache(application_);
    int budget = kMaxNodes;
    walkFrom(application_, 0, nodes, budget, {});
    return nodes;
}

std::vector<AccessibleNode> AccessibleTree::walkShownPopup()
{
    std::vector<AccessibleNode> nodes;
    for (auto at = lastShown.rbegin(); at != lastShown.rend() && nodes.empty(); ++at) {
        atspi_accessible_clear_cache(*at);
        gchar* role = guarded([&](GError** e) { return atspi_accessible_get_role_name(*at, e); });
        const bool popup = role && std::string(role) == "popup menu";
        g_free(role);
        if (!popup) continue;
        int budget = kMaxNodes;
        walkFrom(*at, 0, nodes, budget, {});
        if (!nodes.empty() && !nodes.front().has("showing")) releaseNodes(nodes);
    }
    return nodes;
}

std::vector<AccessibleNode> AccessibleTree::waitFor(const std::function<bool(const AccessibleNode&)>& wanted,
                                                    std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<AccessibleNode> nodes = walk();
        for (const AccessibleNode& node : nodes)
            if (node.has("showing") && wanted(node)) return nodes;
        releaseNodes(nodes);
        if (std::chrono::steady_clock::now() >= until) return {};
        pump(std::chrono::milliseconds(300));
    }
}

AccessibleNode AccessibleTree::reread(const AccessibleNode& node)
{
    atspi_accessible_clear_cache(node.object);
    AccessibleNode again = read(node.object, node.depth, true);
    again.parentName = node.parentName;
    return again;
}

bool AccessibleTree::doAction(const AccessibleNode& node, const std::string& wanted)
{
    AtspiAction* action = atspi_accessible_get_action_iface(node.object);
    if (!action) return false;
    bool done = false;
    for (std::size_t i = 0; i < node.actions.size(); ++i)
        if (node.actions[i] == wanted) {
            done = guarded([&](GError** e) { return atspi_action_do_action(action, static_cast<int>(i), e); });
            break;
        }
    g_object_unref(action);
    return done;
}

AccessibleNode AccessibleTree::focused()
{
    if (!lastFocused) return {};
    atspi_accessible_clear_cache(lastFocused);
    return read(lastFocused, 0, false);
}

void AccessibleTree::clearEvents()
{
    pump(std::chrono::milliseconds(50)); // what was already sent belongs to before
    dropHeldEvents();
}

std::optional<AccessibleEvent> AccessibleTree::waitForEvent(const std::function<bool(const AccessibleEvent&)>& wanted,
                                                            std::chrono::milliseconds timeout, std::vector<AccessibleEvent>* seen)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::size_t read = 0;
    for (;;) {
        for (; read < heldEvents.size(); ++read) {
            AccessibleEvent event{heldEvents[read].type, heldEvents[read].detail1, {}, {}};
            AtspiAccessible* source = heldEvents[read].source;
            gchar* role = guarded([&](GError** e) { return atspi_accessible_get_role_name(source, e); });
            event.role = printable(role);
            g_free(role);
            gchar* name = guarded([&](GError** e) { return atspi_accessible_get_name(source, e); });
            event.name = printable(name);
            g_free(name);
            if (seen && seen->size() < kMaxEvents) seen->push_back(event);
            if (wanted(event)) return event;
        }
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        pump(std::chrono::milliseconds(100));
    }
}

void releaseNodes(std::vector<AccessibleNode>& nodes)
{
    for (AccessibleNode& node : nodes)
        if (node.object) g_object_unref(node.object);
    nodes.clear();
}

} // namespace vorn::test
