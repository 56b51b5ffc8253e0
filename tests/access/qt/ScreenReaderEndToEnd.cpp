// The real program on the test desktop as a person who cannot see the screen meets it: a screen
// reader's view of it over the desktop's accessibility bus, read from this process with libatspi, and
// the keyboard alone. Every page and sub-tab of the settings window, a glass dialog, the tour and the
// tray card are opened through the bus; every element that can be clicked must say what it is, be
// named and offer an action; doing a switch's, a chip's, a stepper's and a tray row's action through
// the bus changes what it names, the ring menu opens the menu naming its ring and a disclosure row
// opens and closes; and Tab reaches every switch of the General and the Vorn page, where Space flips
// it, and every seat of the preview's ring, each told to the bus as the focus. The symbol sheet is
// reached as a person reaches it, from a ring slot in the preview through the slot editor, and a
// symbol chosen in it through the bus becomes the ring's. The events a screen reader speaks on (a
// value, a checked state, the keyboard's place in the tray card) are checked as they arrive over the
// bus. The trees are kept as text beside the screenshots.
#include "AccessibleTree.h"
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

// Xlib last: its macros break the headers above.
#include "DesktopConnection.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

const std::set<std::string> kPlainRoles = {"panel", "filler", "unknown", "invalid", "redundant object"};

// The tray icon: the program's smallest shown window docked inside the tray's panel, in root coordinates.
std::optional<QRect> dockedIcon(Display* display, Window under, int depth = 0)
{
    std::optional<QRect> best;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (depth > 6 || !XQueryTree(display, under, &root, &parent, &children, &count)) return best;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        XClassHint hint{};
        bool ours = false;
        if (XGetClassHint(display, children[i], &hint)) {
            ours = hint.res_class && std::string(hint.res_class) == "Vorn";
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        if (ours && attributes.width > 4 && attributes.width < 40 && attributes.height < 40) {
            Window child = 0;
            int x = 0, y = 0;
            XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
            const QRect here(x, y, attributes.width, attributes.height);
            if (!best || here.width() * here.height() < best->width() * best->height()) best = here;
        }
        if (const auto inner = dockedIcon(display, children[i], depth + 1);
            inner && (!best || inner->width() * inner->height() < best->width() * best->height()))
            best = inner;
    }
    if (children) XFree(children);
    return best;
}

struct Program {
    std::filesystem::path log;
    std::optional<RunningVorn> running;
};

// A seat of the ring in the preview: the ring view reads as the brand and the ring's name.
bool isSeat(const AccessibleNode& node)
{
    return node.role == "push button" && node.parentName.starts_with("Vorn, ") && node.name != "Close the ring";
}

bool isSubTab(const AccessibleNode& node)
{
    return node.role == "page tab" && node.parentName == "Sub-tabs" && node.clickable();
}

bool isPageTab(const AccessibleNode& node)
{
    return node.role == "page tab" && node.parentName != "Sub-tabs" && node.clickable();
}

std::string treeText(const std::vector<AccessibleNode>& nodes)
{
    std::ostringstream text;
    for (const AccessibleNode& node : nodes) text << node.line() << "\n";
    return text.str();
}

std::string eventsText(const std::vector<AccessibleEvent>& events)
{
    std::ostringstream text;
    for (const AccessibleEvent& e : events) text << "\n  " << e.type << " " << e.detail1 << " [" << e.role << "] \"" << e.name << "\"";
    return events.empty() ? std::string("none") : text.str();
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop_ = std::make_unique<TestDesktop>(TestDesktopOptions{.name = "screen-reader", .tray = true});
        VORN_E2E_REQUIRE(desktop_->ready(), "the test desktop did not start: " << desktop_->lastFailure());
        VORN_E2E_REQUIRE(tree_.connect(desktop_->accessibilityBusAddress()), "no accessibility bus at "
                                                                                 << desktop_->accessibilityBusAddress());
        artifacts_ = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "access";
        std::filesystem::create_directories(artifacts_);
        std::filesystem::remove(artifacts_ / "timings.txt");
    }

    void start()
    {
        auto environment = desktop_->environment();
        std::filesystem::path config;
        for (const auto& entry : environment) {
            if (entry.starts_with("XDG_STATE_HOME=")) program_.log = std::filesystem::path(entry.substr(15)) / "vorn" / "Vorn.log";
            if (entry.starts_with("XDG_CONFIG_HOME=")) config = std::filesystem::path(entry.substr(16)) / "vorn";
        }
        // The tour is opened on purpose below; it does not start by itself.
        std::filesystem::create_directories(config);
        std::ofstream(config / "defaults.json") << R"({"vorn.hasSeenIntroduction": true})";
        environment.push_back("QT_QPA_PLATFORM=xcb");
        // As with a screen reader running: Qt joins the accessibility bus whatever the desktop's switch says.
        environment.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1");
        environment.push_back(vornLeakSuppressions());
        program_.running.emplace(RunningVorn::Start{environment, {}, desktop_->folder() / "vorn-output.txt", program_.log});
    }

    // Keeps the tree and a screenshot under `name`, and checks every clickable element in it.
    void look(const std::string& name, std::vector<AccessibleNode>& nodes)
    {
        std::ofstream(artifacts_ / (name + ".txt")) << treeText(nodes);
        desktop_->keep(desktop_->screenshot(), name);
        for (const AccessibleNode& node : nodes) {
            if (!node.clickable()) continue;
            ++checked_;
            EXPECT_EQ(kPlainRoles.count(node.role), 0u) << name << ": a plain element takes clicks: " << node.line();
            EXPECT_FALSE(node.name.empty()) << name << ": an unnamed control: " << node.line();
            EXPECT_FALSE(node.actions.front().empty()) << name << ": no default action: " << node.line();
        }
    }

    std::vector<AccessibleNode> waitFor(const std::function<bool(const AccessibleNode&)>& wanted, std::chrono::milliseconds timeout = 20s)
    {
        return tree_.waitFor(wanted, timeout);
    }

    static const AccessibleNode* find(const std::vector<AccessibleNode>& nodes, const std::function<bool(const AccessibleNode&)>& wanted)
    {
        for (const AccessibleNode& node : nodes)
            if (node.has("showing") && wanted(node)) return &node;
        return nullptr;
    }

    // Presses the first shown element `target` matches and waits until `then` shows.
    bool press(const std::function<bool(const AccessibleNode&)>& target, const std::function<bool(const AccessibleNode&)>& then,
               const std::string& what)
    {
        return !pressAndRead(target, then, what).empty();
    }
    // The same, giving the walk in which `then` showed (empty when it did not): a walk is the dearest
    // thing a step does, so the one that saw the result is read again by nobody.
    std::vector<AccessibleNode> pressAndRead(const std::function<bool(const AccessibleNode&)>& target,
                                             const std::function<bool(const AccessibleNode&)>& then, const std::string& what)
    {
        auto wanted = [&](const AccessibleNode& n) { return n.clickable() && target(n); };
        auto nodes = waitFor(wanted);
        const AccessibleNode* found = find(nodes, wanted);
        if (!found) {
            auto shown = tree_.walk();
            ADD_FAILURE() << "nothing to press for " << what << "\n" << treeText(shown);
            return {};
        }
        const bool done = tree_.doAction(*found, found->actions.front());
        if (!done) return {};
        return waitFor(then);
    }
    // Chooses the tab `tab` picks out of `shown` (a walk; replaced by the walk after the choice) and
    // waits, bounded, until a walk shows it selected. The settings window may remake its elements
    // between walks, so a tab that cannot be pressed is looked for again in a fresh walk. The bound
    // is twenty seconds and at least four fresh walks: on a busy machine one walk of a page with the
    // ring preview takes seconds, and the tab bar may still be filling in during the first.
    bool chooseIn(std::vector<AccessibleNode>& shown, const std::function<bool(const AccessibleNode&, int&)>& tab)
    {
        const auto pick = [&]() -> const AccessibleNode* {
            int seen = 0;
            for (const AccessibleNode& node : shown)
                if (node.has("showing") && tab(node, seen)) return &node;
            return nullptr;
        };
        const auto until = std::chrono::steady_clock::now() + 20s;
        std::optional<std::chrono::steady_clock::time_point> pressed; // pressed again if nothing came of it
        for (int walks = 0;; ++walks) {
            const AccessibleNode* found = pick();
            if (found && found->has("selected")) return true;
            const auto now = std::chrono::steady_clock::now();
            if (now >= until && walks >= 4) return false;
            if (found && (!pressed || now - *pressed > 4s) && tree_.doAction(*found, found->actions.front())) {
                pressed = now;
                // Only the pressed tab is read until it says it is chosen: a walk is the dearest thing a
                // step does. The walk after it is what decides.
                const AccessibleNode tab = *found;
                for (int i = 0; i < 40 && !tree_.reread(tab).has("selected") && std::chrono::steady_clock::now() < until; ++i)
                    tree_.pump(100ms);
            }
            tree_.pump(pressed ? 400ms : 200ms);
            shown = tree_.walk();
        }
    }
    bool chooseIn(std::vector<AccessibleNode>& shown, const std::function<bool(const AccessibleNode&)>& tab)
    {
        return chooseIn(shown, [&](const AccessibleNode& n, int&) { return tab(n); });
    }

    // Rereads `node` until `wanted` holds, for at most `timeout`. A control a page made anew in the
    // meantime is followed through the focus, where the keyboard's place moves with it.
    bool readsBack(const AccessibleNode& node, const std::function<bool(const AccessibleNode&)>& wanted,
                   std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            AccessibleNode now = tree_.reread(node);
            if (now.role.empty() || now.has("defunct")) {
                AccessibleNode focus = tree_.focused();
                if (focus.object && focus.role == node.role && focus.name == node.name) now = focus;
            }
            if (wanted(now)) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            tree_.pump(100ms);
        }
    }

    bool press(const std::string& role, const std::string& name, const std::function<bool(const AccessibleNode&)>& then)
    {
        return press([&](const AccessibleNode& n) { return n.role == role && n.name == name; }, then, role + " " + name);
    }
    bool openSubTab(const std::string& name)
    {
        return openTab([&](const AccessibleNode& n) { return isSubTab(n) && n.name == name; }, "the sub-tab " + name);
    }
    bool openPage(const std::string& name)
    {
        return openTab([&](const AccessibleNode& n) { return isPageTab(n) && n.name == name; }, "the page " + name);
    }
    bool openTab(const std::function<bool(const AccessibleNode&)>& tab, const std::string& what)
    {
        auto nodes = tree_.walk();
        const bool chosen = chooseIn(nodes, tab);
        if (!chosen) ADD_FAILURE() << "could not choose " << what << "\n" << treeText(nodes);
        return chosen;
    }

    // Waits, bounded, until `node` is gone or hidden. Only that element is read again, not the tree:
    // a walk is the dearest thing a step does.
    bool goesAway(const AccessibleNode& node)
    {
        for (int i = 0; i < 40; ++i) {
            tree_.pump(150ms);
            const AccessibleNode now = tree_.reread(node);
            if (now.role.empty() || now.has("defunct") || !now.has("showing")) return true;
        }
        return false;
    }

    // Painted controls that do more than their walk shows are tried once, in the walk of the view that
    // shows them: the ring menu opens the menu naming its ring (the ring chosen again closes it), and
    // a disclosure row opens its group and closes it again. The rings are known from the preview.
    void tryPaintedControls(const std::vector<AccessibleNode>& nodes)
    {
        for (const AccessibleNode& node : nodes)
            if (node.name.starts_with("Vorn, ") && node.role != "push button") rings_.insert(node.name.substr(6));
        const auto isRingMenu = [&](const AccessibleNode& n) { return n.role == "push button" && rings_.count(n.name) && n.clickable(); };
        const auto isDisclosure = [](const AccessibleNode& n) { return n.role == "push button" && n.has("expandable") && n.clickable(); };
        // The ring chips of the preview's strip are named by their rings too: the menu is met where
        // there is no preview.
        const bool preview = std::any_of(nodes.begin(), nodes.end(), isSeat);
        if (const AccessibleNode* menu = find(nodes, isRingMenu); menu && !preview && !ringMenuTried_) {
            ringMenuTried_ = true;
            const std::string ring = menu->name;
            ASSERT_TRUE(tree_.doAction(*menu, menu->actions.front()));
            const auto isRingRow = [&](const AccessibleNode& n) { return n.role == "menu item" && n.name == ring && n.clickable(); };
            auto opened = waitFor(isRingRow, 5s);
            const AccessibleNode* row = find(opened, isRingRow);
            ASSERT_NE(row, nullptr) << "the ring menu " << ring << " did not open a menu naming it\n" << treeText(opened);
            EXPECT_TRUE(row->has("checked")) << "the ring being set is not checked in its menu";
            look("ring-menu", opened);
            EXPECT_TRUE(tree_.doAction(*row, row->actions.front()));
            EXPECT_TRUE(goesAway(*row)) << "choosing " << ring << " left the menu open";
        }
        if (const AccessibleNode* row = find(nodes, isDisclosure); row && !disclosureTried_) {
            disclosureTried_ = true;
            const std::string name = row->name;
            const bool wasOpen = row->has("expanded");
            std::vector<AccessibleNode> shown;
            const AccessibleNode* pressed = row;
            for (const bool open : {!wasOpen, wasOpen}) {
                ASSERT_TRUE(tree_.doAction(*pressed, pressed->actions.front())) << name;
                // The page makes its rows anew: the row is looked for again by its name.
                const auto turned = [&](const AccessibleNode& n) { return isDisclosure(n) && n.name == name && n.has("expanded") == open; };
                auto after = waitFor(turned, 10s);
                shown = std::move(after);
                pressed = find(shown, turned);
                ASSERT_NE(pressed, nullptr) << "pressing " << name << " did not " << (open ? "open" : "close") << " it";
            }
        }
    }

    // Keeps how long the step that ended now took, in wall time and in this process's CPU time (the
    // walks are where a screen reader's view costs), in timings.txt beside the trees.
    void lap(const std::string& step)
    {
        const auto now = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        std::ofstream(artifacts_ / "timings.txt", std::ios::app)
            << step << ": " << std::chrono::duration<double>(now - lapWall_).count() << " s, "
            << static_cast<double>(cpu - lapCpu_) / CLOCKS_PER_SEC << " s of CPU here\n";
        lapWall_ = now;
        lapCpu_ = cpu;
    }
    std::chrono::steady_clock::time_point lapWall_ = std::chrono::steady_clock::now();
    std::clock_t lapCpu_ = std::clock();

    std::unique_ptr<TestDesktop> desktop_;
    AccessibleTree tree_;
    Program program_;
    std::filesystem::path artifacts_;
    int checked_ = 0;
    std::set<std::string> rings_;
    bool ringMenuTried_ = false;
    bool disclosureTried_ = false;
};

TEST_F(ScreenReader, EveryControlIsNamedAndWorksThroughTheBusAndTheKeyboard)
{
    start();
    ASSERT_TRUE(program_.running->waitUntilStarted()) << program_.running->logSinceStart();
    ASSERT_TRUE(tree_.findApplication(program_.running->pid(), 90s)) << "the program never joined the accessibility bus";
    // The settings window opens on a standard start.
    auto first = waitFor(isPageTab, 90s);
    ASSERT_FALSE(first.empty()) << "no page tabs in the settings window";
    std::vector<std::string> pages;
    for (const AccessibleNode& node : first)
        if (isPageTab(node) && !node.name.empty() && std::find(pages.begin(), pages.end(), node.name) == pages.end())
            pages.push_back(node.name);
    ASSERT_GE(pages.size(), 4u);

    // Every page, and every sub-tab of it, chosen through the bus: the walk that shows one view is the
    // one the next tab is found in, so each view costs one walk.
    for (const std::string& page : pages) {
        auto nodes = tree_.walk();
        ASSERT_TRUE(chooseIn(nodes, [&](const AccessibleNode& n) { return isPageTab(n) && n.name == page; })) << "the page " << page;
        look("page-" + page, nodes);
        tryPaintedControls(nodes);
        const auto subTabs = std::count_if(nodes.begin(), nodes.end(), isSubTab);
        for (int sub = 1; sub < static_cast<int>(subTabs); ++sub) {
            ASSERT_TRUE(chooseIn(nodes, [sub](const AccessibleNode& n, int& seen) { return isSubTab(n) && seen++ == sub; }))
                << page << ": sub-tab " << sub << " was not chosen\n" << treeText(nodes);
            look("page-" + page + "-tab-" + std::to_string(sub), nodes);
            tryPaintedControls(nodes);
        }
    }
    EXPECT_GT(checked_, 40) << "too few controls were read to trust the walk";
    EXPECT_TRUE(ringMenuTried_) << "no ring menu was met on any page";
    EXPECT_TRUE(disclosureTried_) << "no disclosure row was met on any page";

    lap("pages and sub-tabs");
    // A switch, through the bus: its checked state follows, and so does what the screen shows.
    ASSERT_TRUE(openPage("General"));
    ASSERT_TRUE(openSubTab("Behaviour"));
    {
        auto nodes = waitFor([](const AccessibleNode& n) { return n.role == "check box" && n.clickable(); });
        const AccessibleNode* toggle = find(nodes, [](const AccessibleNode& n) { return n.role == "check box" && n.clickable(); });
        ASSERT_NE(toggle, nullptr);
        const bool before = toggle->has("checked");
        AccessibleNode placed = tree_.reread(*toggle);
        const QRect area(placed.x, placed.y, placed.width, placed.height);
        const QImage shownBefore = desktop_->screenshot(area);
        ASSERT_TRUE(tree_.doAction(*toggle, toggle->actions.front())) << toggle->line();
        bool flipped = false;
        for (int i = 0; i < 30 && !flipped; ++i) {
            tree_.pump(100ms);
            AccessibleNode now = tree_.reread(*toggle);
            flipped = now.has("checked") != before;
        }
        EXPECT_TRUE(flipped) << "the switch " << toggle->name << " did not change";
        tree_.pump(700ms); // the knob's spring settles
        EXPECT_NE(desktop_->screenshot(area), shownBefore) << "the switch " << toggle->name << " looks the same";
    }

    lap("a switch");
    // A glass dialog: named, its buttons pressable through the bus; its cancelling button closes it.
    ASSERT_TRUE(openSubTab("Your setup"));
    ASSERT_TRUE(press("push button", "Hard Reset", [](const AccessibleNode& n) { return n.role == "dialog" && n.name == "Reset everything?"; }));
    {
        auto nodes = tree_.walk();
        look("glass-dialog", nodes);
        const AccessibleNode* cancel = find(nodes, [](const AccessibleNode& n) {
            return n.role == "push button" && n.clickable() && n.name != "Reset Everything" && n.name != "Hard Reset" && n.depth > 3
                && (n.name == "Cancel" || n.name == "Keep");
        });
        ASSERT_NE(cancel, nullptr) << treeText(nodes);
        EXPECT_TRUE(tree_.doAction(*cancel, cancel->actions.front()));
        tree_.pump(800ms);
        auto after = tree_.walk();
        EXPECT_EQ(find(after, [](const AccessibleNode& n) { return n.role == "dialog" && n.name == "Reset everything?"; }), nullptr);
    }

    lap("the glass dialog");
    // The keyboard alone, on the General and the Vorn page: Tab reaches every switch, Space flips it.
    for (const auto& [page, tab] : {std::pair<std::string, std::string>{"General", "Behaviour"}, {pages.front(), "Layout"}}) {
        ASSERT_TRUE(openPage(page)) << page;
        ASSERT_TRUE(openSubTab(tab)) << page << " " << tab;
        tree_.pump(600ms);
        auto nodes = tree_.walk();
        std::set<std::string> switches;
        std::set<std::string> seats; // the preview ring's seats, where the page has the preview (empty ones share a name)
        std::size_t seatCount = 0;
        for (const AccessibleNode& node : nodes) {
            if (node.role == "check box" && node.clickable()) switches.insert(node.name);
            if (isSeat(node) && node.clickable()) {
                seats.insert(node.name);
                ++seatCount;
            }
        }
        std::set<std::string> reached;
        std::vector<std::string> seatsInTurn;
        std::set<std::string> flipped;
        std::ofstream walkLog(artifacts_ / ("keyboard-" + page + ".txt"));
        // The element the walk started on, known again as the same element or, when it is named, by
        // what it says: a page that remakes its controls after a switch gives the same control a new
        // element. Unnamed elements (a scroll area) are many, so only the element itself counts.
        std::string firstSeen;
        BusObject firstElement;
        for (int i = 0; i < 120; ++i) {
            desktop_->typeKeys({XK_Tab});
            tree_.pump(250ms);
            const AccessibleNode on = tree_.focused();
            walkLog << on.line() << "\n";
            const std::string key = on.role + "|" + on.name;
            const bool roundOnce = on.object && firstElement && (on.object == firstElement || (!on.name.empty() && key == firstSeen));
            if (roundOnce) break;
            if (!firstElement && on.object) {
                firstSeen = key;
                firstElement = on.object;
            }
            // Tab stops at each seat of the preview's ring, told to the bus as the seat itself.
            if (on.role == "push button" && seats.count(on.name)) seatsInTurn.push_back(on.name);
            if (on.role == "check box" && on.object) {
                reached.insert(on.name);
                if (!flipped.count(on.name)) {
                    // Space flips it, and Space again puts it back; each is read back before the next
                    // key, as a switch may remake the rows around it.
                    const bool before = on.has("checked");
                    desktop_->typeKeys({XK_space});
                    EXPECT_TRUE(readsBack(on, [before](const AccessibleNode& n) { return n.has("checked") != before; }, 5s))
                        << page << ": Space did not flip " << on.name;
                    desktop_->typeKeys({XK_space});
                    EXPECT_TRUE(readsBack(on, [before](const AccessibleNode& n) { return n.has("checked") == before; }, 5s))
                        << page << ": Space did not put " << on.name << " back";
                    flipped.insert(on.name);
                }
            }
        }
        for (const std::string& name : switches) EXPECT_TRUE(reached.count(name)) << page << ": Tab never reached the switch " << name;
        walkLog << reached.size() << " of " << switches.size() << " switches reached\n";
        EXPECT_FALSE(switches.empty()) << page << " has no switches";
        // Every seat once.
        const std::set<std::string> seatsReached(seatsInTurn.begin(), seatsInTurn.end());
        EXPECT_EQ(seatsReached, seats) << page << ": Tab did not stop at every seat of the preview's ring";
        EXPECT_EQ(seatsInTurn.size(), seatCount) << page << ": a seat was reached twice or missed";
        walkLog << seatsInTurn.size() << " of " << seatCount << " seats reached\n";
        if (page == pages.front()) {
            EXPECT_FALSE(seats.empty()) << page << " shows no ring to walk";
        }
    }

    lap("the keyboard walks");
    // A stepper and a chip through the bus: the ring's slot count and the way a slot is chosen.
    {
        ASSERT_TRUE(openPage(pages.front()));
        ASSERT_TRUE(openSubTab(pages.front()));
        auto nodes = waitFor([](const AccessibleNode& n) { return n.role == "spin button" && n.name == "Slots"; });
        const AccessibleNode* spin = find(nodes, [](const AccessibleNode& n) { return n.role == "spin button" && n.name == "Slots"; });
        ASSERT_NE(spin, nullptr);
        const std::string before = tree_.reread(*spin).value;
        tree_.clearEvents();
        for (const char* way : {"Increase", "Decrease"}) {
            ASSERT_TRUE(tree_.doAction(*spin, way)) << way;
            bool moved = false;
            for (int i = 0; i < 20 && !moved; ++i) {
                tree_.pump(100ms);
                AccessibleNode now = tree_.reread(*spin);
                moved = now.value != before;
            }
            if (moved) break; // at the upper bound Increase leaves it; Decrease then moves it
            EXPECT_STREQ(way, "Increase") << "neither way moved the stepper";
        }
        // A screen reader speaks the new value because the program says it changed.
        std::vector<AccessibleEvent> seen;
        EXPECT_TRUE(tree_.waitForEvent(
                             [](const AccessibleEvent& e) {
                                 return e.type.starts_with("object:property-change:accessible-value") && e.name == "Slots";
                             },
                             3s, &seen)
                        .has_value())
            << "no value event from the stepper; events: " << eventsText(seen);
        lap("the stepper");

        // The symbol sheet, as a person opens it from the page the stepper is on: a slot of the ring
        // in the preview, the slot editor's symbol button, the sheet. A symbol pressed through the bus
        // becomes the ring's: the sheet opened again has it chosen.
        {
            const auto isSymbolButton = [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Symbol"; };
            const auto isDone = [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Done editing this slot"; };
            const auto isGrid = [](const AccessibleNode& n) { return n.role == "list" && n.name == "Symbols"; };
            // The shown element `wanted` picks in `nodes`, kept on its own.
            const auto hold = [&](const std::vector<AccessibleNode>& nodes, const std::function<bool(const AccessibleNode&)>& wanted) {
                std::vector<AccessibleNode> held;
                if (const AccessibleNode* found = find(nodes, wanted)) held.push_back(*found);
                return held;
            };
            // The symbol button is pressed from the walk that found it, as often as needed.
            std::vector<AccessibleNode> symbolButton;
            {
                auto editor = pressAndRead(isSeat, isSymbolButton, "a slot of the ring in the preview");
                const bool opened = find(editor, isDone) != nullptr;
                symbolButton = hold(editor, isSymbolButton);
                ASSERT_TRUE(opened) << "the slot editor did not open";
                ASSERT_FALSE(symbolButton.empty());
            }
            const auto openSheet = [&]() -> std::vector<AccessibleNode> {
                // A button the editor made anew meanwhile is looked for again.
                if (!tree_.doAction(symbolButton.front(), symbolButton.front().actions.front()))
                    return pressAndRead(isSymbolButton, isGrid, "the slot editor's symbol button");
                return waitFor(isGrid);
            };
            auto sheet = openSheet();
            ASSERT_FALSE(sheet.empty()) << "the symbol sheet did not open";
            tree_.pump(400ms); // the sheet's entrance settles before its picture is taken
            look("symbol-sheet", sheet);
            const auto isTile = [](const AccessibleNode& n) { return n.role == "list item" && n.parentName == "Symbols" && n.clickable(); };
            EXPECT_GE(std::count_if(sheet.begin(), sheet.end(), isTile), 10) << treeText(sheet);
            EXPECT_NE(find(sheet, [](const AccessibleNode& n) { return n.name == "Search symbols"; }), nullptr) << treeText(sheet);
            EXPECT_NE(find(sheet, [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Cancel"; }), nullptr);
            const AccessibleNode* tile = find(sheet, [&](const AccessibleNode& n) { return isTile(n) && !n.has("selected"); });
            ASSERT_NE(tile, nullptr) << treeText(sheet);
            const std::string symbol = tile->name;
            std::vector<AccessibleNode> grid = hold(sheet, isGrid);
            ASSERT_FALSE(grid.empty());
            ASSERT_TRUE(tree_.doAction(*tile, tile->actions.front()));
            EXPECT_TRUE(goesAway(grid.front())) << "choosing " << symbol << " left the sheet open";
            auto again = openSheet();
            ASSERT_FALSE(again.empty()) << "the symbol sheet did not open again";
            const AccessibleNode* chosen = find(again, [&](const AccessibleNode& n) { return isTile(n) && n.has("selected"); });
            EXPECT_TRUE(chosen && chosen->name == symbol) << symbol << " was chosen through the bus, the sheet shows "
                                                          << (chosen ? chosen->name : std::string("none")) << "\n" << treeText(again);
            const AccessibleNode* cancel = find(again, [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Cancel"; });
            ASSERT_NE(cancel, nullptr);
            grid = hold(again, isGrid);
            std::vector<AccessibleNode> done = hold(again, isDone); // the editor shows under the sheet
            ASSERT_FALSE(grid.empty());
            EXPECT_TRUE(tree_.doAction(*cancel, cancel->actions.front()));
            EXPECT_TRUE(goesAway(grid.front())) << "Cancel left the sheet open";
            // The slot editor closes again, so what follows meets the page as it was.
            if (done.empty()) {
                auto editor = waitFor(isDone, 5s);
                done = hold(editor, isDone);
            }
            ASSERT_FALSE(done.empty()) << "the slot editor closed with the sheet";
            EXPECT_TRUE(tree_.doAction(done.front(), done.front().actions.front()));
            EXPECT_TRUE(goesAway(done.front())) << "Done left the slot editor open";
        }

        lap("the symbol sheet");

        ASSERT_TRUE(openPage("General"));
        ASSERT_TRUE(openSubTab("Behaviour"));
        auto chips = waitFor([](const AccessibleNode& n) { return n.role == "radio button" && n.clickable() && !n.has("checked"); });
        const AccessibleNode* chip = find(chips, [](const AccessibleNode& n) { return n.role == "radio button" && n.clickable() && !n.has("checked"); });
        ASSERT_NE(chip, nullptr);
        tree_.clearEvents();
        ASSERT_TRUE(tree_.doAction(*chip, chip->actions.front()));
        bool on = false;
        for (int i = 0; i < 20 && !on; ++i) {
            tree_.pump(100ms);
            AccessibleNode after = tree_.reread(*chip);
            on = after.has("checked");
        }
        EXPECT_TRUE(on) << "choosing did not check " << chip->line();
        std::vector<AccessibleEvent> chipEvents;
        const std::string chipName = chip->name;
        EXPECT_TRUE(tree_.waitForEvent(
            [&](const AccessibleEvent& e) {
                return e.type.starts_with("object:state-changed:checked") && e.detail1 == 1 && e.name == chipName;
            },
            3s, &chipEvents).has_value())
            << "no checked event from " << chipName << "; events: " << eventsText(chipEvents);
    }

    lap("the chip");
    // The tour, from the About page's Help & tour tab: its card is read, and Skip ends it.
    {
        ASSERT_TRUE(openPage("About"));
        ASSERT_TRUE(openSubTab("Help & tour"));
        if (press("push button", "Replay the tour", [](const AccessibleNode& n) { return n.role == "dialog" && !n.name.empty() && n.depth > 1; })) {
            tree_.pump(1500ms);
            auto tour = tree_.walk();
            look("tour", tour);
            EXPECT_NE(find(tour, [](const AccessibleNode& n) { return n.name.starts_with("Step 1 of"); }), nullptr) << treeText(tour);
            const AccessibleNode* skip = find(tour, [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Skip"; });
            ASSERT_NE(skip, nullptr);
            EXPECT_TRUE(tree_.doAction(*skip, skip->actions.front()));
            bool ended = false;
            for (int i = 0; i < 20 && !ended; ++i) {
                tree_.pump(300ms);
                auto after = tree_.walk();
                ended = !find(after, [](const AccessibleNode& n) { return n.role == "dialog" && n.depth > 1; });
            }
            EXPECT_TRUE(ended) << "Skip did not end the tour";
        } else {
            ADD_FAILURE() << "the tour did not open through the bus";
        }
    }

    lap("the tour");
    // The tray card: a click on the tray icon drops it; its rows are named buttons, and Settings
    // through the bus does what it says.
    {
        const auto panel = desktop_->waitForWindow({.wmClass = "trayer", .titleContains = {}}, 20s);
        ASSERT_TRUE(panel) << "no tray panel";
        std::optional<QRect> icon;
        vorn::test::waitFor([&] { return (icon = dockedIcon(desktop_->x().display(), *panel)).has_value(); }, 20s);
        ASSERT_TRUE(icon) << "no tray icon in the tray";
        desktop_->clickAt(icon->center());
        // The card is a pop-up window: no child of the application, met when it shows.
        const auto isCardRow = [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Show the ring"; };
        std::vector<AccessibleNode> card;
        for (int i = 0; i < 60 && !find(card, isCardRow); ++i) {
            tree_.pump(300ms);
            card = tree_.walkShownPopup();
        }
        if (!find(card, isCardRow)) desktop_->keep(desktop_->screenshot(), "tray-card-missing");
        ASSERT_TRUE(find(card, isCardRow)) << "the tray card was not read after a click at " << icon->center().x() << ","
                                           << icon->center().y() << "\n" << treeText(card);
        look("tray-card", card);
        for (const char* row : {"Show the ring", "Settings", "Check for Updates", "Search settings", "Dark", "Liquid"})
            EXPECT_NE(find(card, [row](const AccessibleNode& n) { return n.name == row && n.clickable(); }), nullptr) << row;
        // The keyboard in the card: the row Down highlights is where a screen reader is told the focus went.
        {
            std::set<std::string> rows;
            for (const AccessibleNode& node : card)
                if (node.role == "push button") rows.insert(node.name);
            tree_.clearEvents();
            desktop_->typeKeys({XK_Down});
            std::vector<AccessibleEvent> seen;
            const auto focus = tree_.waitForEvent(
                [&](const AccessibleEvent& e) {
                    return (e.type.starts_with("focus:") || (e.type.starts_with("object:state-changed:focused") && e.detail1 == 1))
                        && rows.count(e.name);
                },
                5s, &seen);
            EXPECT_TRUE(focus.has_value()) << "Down in the tray card told no row as focused; events: " << eventsText(seen);
        }
        const AccessibleNode* settings = find(card, [](const AccessibleNode& n) { return n.role == "push button" && n.name == "Settings" && n.clickable(); });
        ASSERT_NE(settings, nullptr) << treeText(card);
        // Settings, pressed through the bus, closes the card and shows the settings window.
        EXPECT_TRUE(tree_.doAction(*settings, settings->actions.front()));
        auto shown = waitFor(isPageTab);
        EXPECT_FALSE(shown.empty()) << "Settings did not show the settings window";
        bool closed = false;
        for (int i = 0; i < 30 && !closed; ++i) {
            tree_.pump(300ms);
            auto still = tree_.walkShownPopup();
            closed = !find(still, isCardRow);
        }
        EXPECT_TRUE(closed) << "the tray card stayed open after Settings";
    }
    lap("the tray card");
    std::ofstream(artifacts_ / "checked.txt") << checked_ << " clickable elements checked\n";
}

} // namespace
} // namespace vorn::test
