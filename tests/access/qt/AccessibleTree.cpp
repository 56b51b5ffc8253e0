#include "AccessibleTree.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace vorn::test {

namespace {

constexpr int kMaxApps = 200;
constexpr std::size_t kMaxChildren = 400;
constexpr int kMaxDepth = 40;
constexpr std::size_t kMaxNodes = 5000;
constexpr std::size_t kMaxText = 160;
constexpr std::size_t kMaxActions = 16;
// A call into a stuck program must not hold the test. The program answers a batch's calls one after
// another, so the last waits for all before it: a batch gets libatspi's time for a slow call plus its
// time for a call for each call in it, bounded.
void answer(BusCallBatch& calls)
{
    calls.run(static_cast<int>(std::min<std::size_t>(4000 + 2000 * calls.size(), 60000)));
}
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// Where libatspi's element is asked over the bus.
BusObject where(AtspiAccessible* accessible)
{
    const AtspiObject* object = accessible ? ATSPI_OBJECT(accessible) : nullptr;
    if (!object || !object->app || !object->app->bus_name || !object->path) return {};
    return {object->app->bus_name, object->path};
}

BusObject lastFocused;
// Pop-up windows (the tray card) are no child of the application: a screen reader meets them when
// they show. The elements shown last, newest last, a bounded few.
constexpr std::size_t kMaxShown = 64;
std::vector<BusObject> lastShown;
// Events since the test last cleared them: the type, detail and where the source is, read later
// (asking the program from inside the event handler would nest calls into it).
constexpr std::size_t kMaxEvents = 256;
struct HeldEvent {
    std::string type;
    int detail1 = 0;
    BusObject source;
};
std::vector<HeldEvent> heldEvents;

std::string printable(const char* text)
{
    std::string out;
    for (const char* c = text; c && *c && out.size() < kMaxText; ++c) out.push_back(static_cast<unsigned char>(*c) < ' ' ? ' ' : *c);
    return out;
}

std::string printable(const std::optional<std::string>& text)
{
    return text ? printable(text->c_str()) : std::string();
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
    lastFocused = where(event->source);
}

void onAnyEvent(const AtspiEvent* event)
{
    if (!event || !event->source || !event->type) return;
    // Only what a screen reader speaks on: the many showing and enabled changes of a page are not kept.
    const std::string type = event->type;
    static const char* const kept[] = {"object:state-changed:checked", "object:state-changed:selected", "object:state-changed:focused",
                                       "object:state-changed:expanded", "object:property-change:accessible-value", "focus:"};
    if (std::none_of(std::begin(kept), std::end(kept), [&](const char* k) { return type.starts_with(k); })) return;
    if (heldEvents.size() >= kMaxEvents) heldEvents.erase(heldEvents.begin());
    heldEvents.push_back({printable(event->type), event->detail1, where(event->source)});
}

void onShown(const AtspiEvent* event)
{
    if (!event || !event->source || event->detail1 == 0) return;
    if (lastShown.size() >= kMaxShown) lastShown.erase(lastShown.begin());
    lastShown.push_back(where(event->source));
}

bool hasValue(const std::string& role)
{
    return role == "spin button" || role == "slider";
}

// The calls that read one element, queued in a batch: their answers' indices, for what was asked.
struct Asked {
    std::optional<std::size_t> role, name, states, actions, children, valueText, valueNumber, extents;
};

// What a walk keeps of every element. The program answers each question about a painted part by
// looking the part up again (dearly, for some), so what depends on the answers (a value, the
// children) is asked in a second batch, only of what has one to tell.
Asked ask(BusCallBatch& calls, const BusObject& object, bool placed)
{
    Asked asked;
    asked.role = calls.add(object, kAccessible, "GetRole");
    asked.name = calls.addProperty(object, kAccessible, "Name");
    asked.states = calls.add(object, kAccessible, "GetState");
    // Every action at once, named as screen readers name them; none for what offers no action.
    asked.actions = calls.add(object, "org.a11y.atspi.Action", "GetActions");
    if (placed) asked.extents = calls.add(object, "org.a11y.atspi.Component", "GetExtents", {std::uint32_t{ATSPI_COORD_TYPE_SCREEN}});
    return asked;
}

// The second batch for one element: its value when its role has one, its children when `children`.
// True when anything was asked.
bool askAfter(BusCallBatch& calls, const AccessibleNode& node, bool children, Asked& asked)
{
    asked = {};
    if (hasValue(node.role)) {
        asked.valueText = calls.addProperty(node.object, "org.a11y.atspi.Value", "Text");
        asked.valueNumber = calls.addProperty(node.object, "org.a11y.atspi.Value", "CurrentValue");
    }
    if (children) asked.children = calls.add(node.object, kAccessible, "GetChildren");
    return asked.valueText || asked.children;
}

void fill(AccessibleNode& node, const BusCallBatch& calls, const Asked& asked)
{
    if (const auto role = asked.role ? calls.number(*asked.role) : std::nullopt; role && *role >= 0 && *role < ATSPI_ROLE_COUNT && *role != ATSPI_ROLE_EXTENDED) {
        gchar* name = atspi_role_get_name(static_cast<AtspiRole>(*role));
        node.role = printable(name);
        g_free(name);
    }
    if (asked.name) node.name = printable(calls.text(*asked.name));
    if (const auto bits = asked.states ? calls.bits(*asked.states) : std::nullopt) {
        // The enumeration's nick is the name screen readers show ("checked", "showing").
        GEnumClass* type = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
        for (int state = 0; state < 64; ++state)
            if (*bits >> state & 1u)
                if (GEnumValue* value = g_enum_get_value(type, state)) node.states.push_back(value->value_nick);
        g_type_class_unref(type);
    }
    if (const auto actions = asked.actions ? calls.firstTexts(*asked.actions, kMaxActions) : std::nullopt)
        for (const std::string& action : *actions) node.actions.push_back(printable(action.c_str()));
    if (asked.valueText && hasValue(node.role)) {
        node.value = printable(calls.text(*asked.valueText));
        if (node.value.empty()) node.value = std::to_string(calls.real(*asked.valueNumber).value_or(0.0));
    }
    if (asked.extents)
        if (const auto box = calls.fourNumbers(*asked.extents)) {
            node.x = (*box)[0];
            node.y = (*box)[1];
            node.width = (*box)[2];
            node.height = (*box)[3];
        }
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
    std::string failure;
    if (!calls_.connect(busAddress, failure)) return false;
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
    if (listener_) g_object_unref(static_cast<AtspiEventListener*>(listener_));
    if (shownListener_) g_object_unref(static_cast<AtspiEventListener*>(shownListener_));
    if (eventListener_) g_object_unref(static_cast<AtspiEventListener*>(eventListener_));
    heldEvents.clear();
    lastFocused = {};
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
                    application_ = where(app);
                g_object_unref(app);
            }
            g_object_unref(desktop);
        }
        if (application_) return true;
        pump(std::chrono::milliseconds(300));
    }
    return false;
}

AccessibleNode AccessibleTree::read(const BusObject& object, int depth, bool placed)
{
    AccessibleNode node;
    node.object = object;
    node.depth = depth;
    calls_.clear();
    const Asked asked = ask(calls_, object, placed);
    answer(calls_);
    fill(node, calls_, asked);
    calls_.clear();
    Asked value;
    if (askAfter(calls_, node, false, value)) {
        answer(calls_);
        fill(node, calls_, value);
        calls_.clear();
    }
    return node;
}

std::vector<AccessibleNode> AccessibleTree::walkFrom(const BusObject& top)
{
    // Each level of the tree is read in two batches (the elements, then their values and children):
    // a walk costs two waits for the program per level, not several per element.
    struct Element {
        AccessibleNode node;
        std::vector<std::size_t> children;
    };
    std::vector<Element> all(1);
    all.front().node.object = top;
    std::vector<std::size_t> level{0};
    for (int depth = 0; !level.empty() && depth <= kMaxDepth; ++depth) {
        calls_.clear();
        std::vector<Asked> asked;
        for (const std::size_t at : level) asked.push_back(ask(calls_, all[at].node.object, false));
        answer(calls_);
        for (std::size_t i = 0; i < level.size(); ++i) fill(all[level[i]].node, calls_, asked[i]);
        calls_.clear();
        // Children of hidden elements are not read.
        for (std::size_t i = 0; i < level.size(); ++i) {
            const AccessibleNode& node = all[level[i]].node;
            askAfter(calls_, node, depth < kMaxDepth && (depth == 0 || node.has("showing")), asked[i]);
        }
        answer(calls_);
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            fill(all[level[i]].node, calls_, asked[i]);
            if (!asked[i].children) continue;
            const std::string parentName = all[level[i]].node.name; // `all` grows below
            const std::size_t room = kMaxNodes > all.size() ? kMaxNodes - all.size() : 0;
            for (const BusObject& child : calls_.objects(*asked[i].children, std::min(room, kMaxChildren))) {
                Element element;
                element.node.object = child;
                element.node.depth = depth + 1;
                element.node.parentName = parentName;
                all[level[i]].children.push_back(all.size());
                next.push_back(all.size());
                all.push_back(std::move(element));
            }
        }
        level = std::move(next);
    }
    calls_.clear();
    // In the order a person reading down the tree meets it: each element, then what is inside it.
    std::vector<AccessibleNode> nodes;
    std::vector<std::size_t> stack{0};
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        nodes.push_back(std::move(all[at].node));
        stack.insert(stack.end(), all[at].children.rbegin(), all[at].children.rend());
    }
    return nodes;
}

std::vector<AccessibleNode> AccessibleTree::walk()
{
    if (!application_) return {};
    return walkFrom(application_);
}

std::vector<AccessibleNode> AccessibleTree::walkShownPopup()
{
    // The roles of every element shown lately in one batch; the newest pop-up menu still shown is walked.
    calls_.clear();
    std::vector<std::size_t> roles;
    for (const BusObject& shown : lastShown) roles.push_back(calls_.add(shown, kAccessible, "GetRole"));
    answer(calls_);
    std::vector<BusObject> popups;
    for (std::size_t i = lastShown.size(); i-- > 0;)
        if (calls_.number(roles[i]) == ATSPI_ROLE_POPUP_MENU) popups.push_back(lastShown[i]);
    calls_.clear();
    for (const BusObject& popup : popups) {
        std::vector<AccessibleNode> nodes = walkFrom(popup);
        if (!nodes.empty() && nodes.front().has("showing")) return nodes;
    }
    return {};
}

std::vector<AccessibleNode> AccessibleTree::waitFor(const std::function<bool(const AccessibleNode&)>& wanted,
                                                    std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<AccessibleNode> nodes = walk();
        for (const AccessibleNode& node : nodes)
            if (node.has("showing") && wanted(node)) return nodes;
        if (std::chrono::steady_clock::now() >= until) return {};
        pump(std::chrono::milliseconds(300));
    }
}

AccessibleNode AccessibleTree::reread(const AccessibleNode& node)
{
    AccessibleNode again = read(node.object, node.depth, true);
    again.parentName = node.parentName;
    return again;
}

bool AccessibleTree::doAction(const AccessibleNode& node, const std::string& wanted)
{
    const auto at = std::find(node.actions.begin(), node.actions.end(), wanted);
    if (at == node.actions.end()) return false;
    calls_.clear();
    const std::size_t call = calls_.add(node.object, "org.a11y.atspi.Action", "DoAction", {static_cast<std::int32_t>(at - node.actions.begin())});
    answer(calls_);
    const bool done = calls_.truth(call).value_or(false);
    calls_.clear();
    return done;
}

AccessibleNode AccessibleTree::focused()
{
    if (!lastFocused) return {};
    return read(lastFocused, 0, false);
}

void AccessibleTree::clearEvents()
{
    pump(std::chrono::milliseconds(50)); // what was already sent belongs to before
    heldEvents.clear();
}

std::optional<AccessibleEvent> AccessibleTree::waitForEvent(const std::function<bool(const AccessibleEvent&)>& wanted,
                                                            std::chrono::milliseconds timeout, std::vector<AccessibleEvent>* seen)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::size_t read = 0;
    for (;;) {
        // The sources of the events that came since the last look, read in one batch.
        const std::size_t from = read;
        calls_.clear();
        std::vector<Asked> asked;
        for (std::size_t i = from; i < heldEvents.size(); ++i) {
            asked.emplace_back();
            asked.back().role = calls_.add(heldEvents[i].source, kAccessible, "GetRole");
            asked.back().name = calls_.addProperty(heldEvents[i].source, kAccessible, "Name");
        }
        if (!asked.empty()) answer(calls_);
        for (; read < from + asked.size(); ++read) {
            AccessibleNode source;
            fill(source, calls_, asked[read - from]);
            const AccessibleEvent event{heldEvents[read].type, heldEvents[read].detail1, source.role, source.name};
            if (seen && seen->size() < kMaxEvents) seen->push_back(event);
            if (wanted(event)) {
                calls_.clear();
                return event;
            }
        }
        calls_.clear();
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        pump(std::chrono::milliseconds(100));
    }
}

} // namespace vorn::test
