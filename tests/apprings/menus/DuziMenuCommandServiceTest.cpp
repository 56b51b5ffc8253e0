// The service over the memory tree: requests go through its queue, captures come back on the main
// scheduler and are cached, and a bus that does not answer in time is treated as a slow app.

#include "MenuTestSupport.h"
#include "apprings/menus/DuziMenuCommandReader.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeRunningApps.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

using namespace vorn;
using namespace vorn::testing;

namespace {

struct ServiceFixture : ::testing::Test {
    ServiceFixture()
    {
        tree.apps[42] = writerMenuBar();
        apps.apps = {RunningApp{.bundleID = "org.example.Writer", .name = "Writer", .pid = 41, .active = false},
                     RunningApp{.bundleID = "org.example.Writer", .name = "Writer", .pid = 42, .active = true},
                     RunningApp{.bundleID = "org.gone", .name = "Gone", .pid = 9, .terminated = true}};
    }
    FakeScheduler main;
    MemoryMenuTree tree;
    FakeRunningApps apps;
    test::TempFolder temp;
    std::atomic<bool> release = true; // a blocked bus holds its requests until this is set
    DuziMenuCommandService service{{main, tree, apps, temp.path() / "MenuCache", std::string("en-US"), {}}};
};

TEST_F(ServiceFixture, PressesTheActiveInstanceAndNamesApps)
{
    EXPECT_TRUE(service.accessibilityAvailable());
    EXPECT_EQ(service.runningAppName("org.example.Writer"), "Writer");
    EXPECT_EQ(service.runningAppName("org.gone"), std::nullopt);
    EXPECT_EQ(service.runningApp("org.example.Writer")->pid, 42);
    const DuziMenuCommandDescriptor save{.bundleID = "org.example.Writer", .path = {"File", "Save"}};
    EXPECT_EQ(service.pressMenuItem(save, 1.0), DuziMenuPressOutcome::pressed);
    EXPECT_EQ(tree.pressed, std::vector<std::string>{"Save"});
    EXPECT_EQ(service.pressMenuItem({.bundleID = "org.gone", .path = {"File"}}, 1.0), DuziMenuPressOutcome::notRunning);
    tree.answers = false;
    EXPECT_FALSE(service.accessibilityAvailable());
    EXPECT_EQ(service.pressMenuItem(save, 1.0), DuziMenuPressOutcome::noAccessibility);
}

TEST_F(ServiceFixture, CapturesComeBackOnTheMainThreadAndAreCached)
{
    std::optional<DuziMenuSnapshot> captured;
    service.captureMenus(*service.runningApp("org.example.Writer"), 4.0, [&](DuziMenuSnapshot s) { captured = std::move(s); });
    for (int i = 0; i < 200 && !captured; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        main.runPending();
    }
    ASSERT_TRUE(captured);
    EXPECT_TRUE(captured->complete);
    EXPECT_EQ(captured->locale, "en-US");
    EXPECT_EQ(joinedPaths(captured->items),
              (std::vector<std::string>{"File>Save", "File>Export>PDF\u2026", "File>Quit", "Edit>Copy", "Edit>Disabled Item"}));
    EXPECT_EQ(service.runningAppMenuCommands("org.example.Writer").size(), 0u); // pid 41 is listed first, not on the bus
    EXPECT_EQ(service.readMenuCommands(*service.runningApp("org.example.Writer")).size(), 3u);

    service.saveMenuCache(*captured);
    EXPECT_TRUE(std::filesystem::exists(*service.menuCacheURL("org.example.Writer")));
    EXPECT_EQ(service.loadMenuCache("org.example.Writer", std::nullopt), captured);
}

std::vector<std::string> titlesOf(const std::vector<DuziDiscoveredCommand>& commands)
{
    std::vector<std::string> titles;
    for (const auto& command : commands) titles.push_back(command.title);
    return titles;
}

TEST(MenuCacheAcrossStarts, ASecondStartShowsTheMenusTheFirstReadWithoutAskingTheApp)
{
    test::TempFolder temp;
    const auto program = temp.path() / "writer";
    const auto entry = temp.path() / "org.example.Writer.desktop";
    { std::ofstream(program) << "#!/bin/sh\n"; }
    { std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Writer\nExec=" << program.string() << "\n"; }
    const RunningApp writer{.bundleID = "org.example.Writer", .name = "Writer", .pid = 42, .active = true, .desktopFile = entry.string()};
    const auto folder = temp.path() / "MenuCache";
    const auto readOnce = [&](MemoryMenuTree& tree) {
        FakeScheduler main;
        FakeRunningApps apps;
        apps.apps = {writer};
        DuziMenuCommandService service{{main, tree, apps, folder, std::string("en-US"), {}}};
        auto commands = service.readMenuCommands(writer);
        // The whole capture behind the read comes back on the main thread and is kept.
        for (int i = 0; i < 400 && !std::filesystem::exists(*service.menuCacheURL(writer.bundleID)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            main.runPending();
        }
        return commands;
    };

    MemoryMenuTree first;
    first.apps[42] = writerMenuBar();
    const auto read = readOnce(first);
    EXPECT_EQ(titlesOf(read), (std::vector<std::string>{"Save", "Quit", "Copy"}));
    ASSERT_TRUE(std::filesystem::exists(folder / "org.example.Writer.json"));

    // The next start: the app does not answer at all, and its menus are there all the same.
    MemoryMenuTree silent;
    silent.answers = false;
    const auto again = readOnce(silent);
    EXPECT_EQ(again, read);
    EXPECT_EQ(silent.requests, 0u);

    // Another build of the program: its old menus are not trusted, the app is asked.
    { std::ofstream(program, std::ios::app) << "# updated\n"; }
    MemoryMenuTree updated;
    updated.apps[42] = MemoryMenuTree::bar({MemoryMenuTree::menu("File", {MemoryMenuTree::item("Print", "P", 12)})});
    EXPECT_EQ(titlesOf(readOnce(updated)), (std::vector<std::string>{"Print"}));
    EXPECT_GT(updated.requests, 0u);
}

TEST_F(ServiceFixture, ABusThatDoesNotAnswerInTimeCountsAsASlowApp)
{
    DuziGroup ring;
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = "Off";
    slot.smart = DuziSmartCommand{{.bundleID = "org.example.Writer", .path = {"Edit", "Disabled Item"}}, DuziSmartOrigin::manual, {}};
    ring.layers.push_back(DuziLayer{{slot}});
    EXPECT_EQ(service.checkAvailability(ring, "org.example.Writer").layers[0].slots[0].title, "Off, not available");
    EXPECT_EQ(service.checkAvailability(ring, "org.other"), ring);

    release = false;
    tree.onRequest = [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // A command with no answer read before must wait for the bus.
    ring.layers[0].slots[0].smart->descriptor.path = {"Edit", "Nope"};
    EXPECT_EQ(service.checkAvailability(ring, "org.example.Writer"), ring);
    const auto result = service.press({.bundleID = "org.example.Writer", .path = {"File", "Save"}}, 0.05);
    EXPECT_EQ(result.outcome, DuziMenuPressOutcome::missing);
    EXPECT_EQ(result.reason, "The menu could not be read in time.");
    release = true;
}

// A read that gives up tells the planner the menus are still to come, so that the ring planned from
// it is planned again once the capture behind it has kept them; an app that keeps not answering
// counts as one without menus after a few tries, so its rings stop waiting for it.
TEST_F(ServiceFixture, AReadThatGivesUpSaysTheMenusAreStillComing)
{
    const RunningApp writer = *service.runningApp("org.example.Writer");
    release = false;
    tree.onRequest = [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int late = 1; late <= DuziMenuCommandService::mostLateAnswers; ++late) {
        const DuziMenuRead read = service.readMenus(writer);
        EXPECT_TRUE(read.commands.empty()) << late;
        EXPECT_TRUE(read.stillComing) << late;
    }
    EXPECT_EQ(service.readMenus(writer), DuziMenuRead{}) << "an app that never answers has no menus to wait for";

    // The app answers again, and so do the reads.
    release = true;
    const DuziMenuRead answered = service.readMenus(writer);
    EXPECT_EQ(answered.commands.size(), 3u);
    EXPECT_FALSE(answered.stillComing);
}

class NoticeLog final : public DuziLog {
public:
    void info(std::string_view) override {}
    void notice(std::string_view line) override
    {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    }
    void error(std::string_view) override {}
    void debug(std::string_view) override {}
    std::vector<std::string> taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// The library behind the bus may only ever be entered from one thread; an app that stops answering
// costs each caller its budget and no more, and the log says the read gave up.
TEST(MenuServiceOwner, EveryRequestRunsOnOneThreadAndAHungAppCostsOnlyItsBudget)
{
    FakeScheduler main;
    MemoryMenuTree tree;
    tree.apps[42] = writerMenuBar();
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "org.example.Writer", .name = "Writer", .pid = 42, .active = true}};
    NoticeLog log;
    std::mutex seenMutex;
    std::set<std::thread::id> seen;
    std::atomic<bool> hung = false;
    tree.onRequest = [&] {
        {
            std::lock_guard lock(seenMutex);
            seen.insert(std::this_thread::get_id());
        }
        while (hung) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    DuziMenuCommandService service{{.main = main, .bus = tree, .apps = apps, .cacheFolder = std::nullopt,
                                    .locale = std::nullopt, .now = {}, .log = &log}};
    const RunningApp writer = apps.apps[0];
    DuziGroup ring;
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.smart = DuziSmartCommand{{.bundleID = "org.example.Writer", .path = {"Edit", "Copy"}}, DuziSmartOrigin::manual, {}};
    ring.layers.push_back(DuziLayer{{slot}});

    // Answered: everything runs on the one queue thread, none on the caller's.
    EXPECT_EQ(service.readMenuCommands(writer).size(), 3u);
    EXPECT_EQ(service.checkAvailability(ring, "org.example.Writer"), ring);
    EXPECT_EQ(service.pressMenuItem({.bundleID = "org.example.Writer", .path = {"File", "Save"}}, 1.0),
              DuziMenuPressOutcome::pressed);

    // Hung: each caller gets its answer for a slow app within its budget.
    hung = true;
    struct Case {
        const char* what;
        double budget;
        std::function<void()> call;
        const char* logged;
    };
    ring.layers[0].slots[0].smart->descriptor.path = {"Edit", "Paste"}; // not read before: must ask the bus
    const std::vector<Case> cases = {
        {"availability", DuziMenuCommandService::availabilityBudget,
         [&] { EXPECT_EQ(service.checkAvailability(ring, "org.example.Writer"), ring); }, "checking “Writer”’s menu commands gave up"},
        {"command read", DuziMenuCommandReader::readTime + DuziMenuCommandReader::messagingTimeout,
         [&] { EXPECT_TRUE(service.readMenuCommands(writer).empty()); }, "reading “Writer”’s menu commands gave up"},
        {"press", 0.2,
         [&] {
             EXPECT_EQ(service.pressMenuItem({.bundleID = "org.example.Writer", .path = {"File", "Save"}}, 0.2),
                       DuziMenuPressOutcome::missing);
         },
         nullptr},
        {"bus check", DuziMenuCommandService::busCheckWait, [&] { EXPECT_FALSE(service.accessibilityAvailable()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        c.call();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(took, c.budget * 0.9);
        EXPECT_LT(took, c.budget + 0.25);
        const auto lines = log.taken();
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    hung = false;
    EXPECT_EQ(service.readMenuCommands(writer).size(), 3u);
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen.contains(std::this_thread::get_id()));
}

// A quit must not wait for a slow app: closing, the service ends the read under way at its next look
// at the clock and starts none of the work still queued.
TEST(MenuServiceOwner, ClosingEndsTheReadUnderWayAndDropsQueuedWork)
{
    FakeScheduler main;
    MemoryMenuTree tree;
    tree.apps[42] = writerMenuBar();
    FakeRunningApps apps;
    const RunningApp writer{.bundleID = "org.example.Writer", .name = "Writer", .pid = 42, .active = true};
    apps.apps = {writer};
    std::atomic<int> requests = 0;
    std::atomic<bool> firstStarted = false;
    std::atomic<bool> release = false;
    tree.onRequest = [&] {
        ++requests;
        firstStarted = true;
        // Each request of the first capture takes a while, as a slow app's would.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    int captured = 0;
    auto service = std::make_unique<DuziMenuCommandService>(DuziMenuCommandServiceSetup{main, tree, apps, std::nullopt, std::nullopt, {}});
    // What a whole capture asks.
    release = true;
    service->captureMenus(writer, 60.0, [&](DuziMenuSnapshot) { ++captured; });
    for (int i = 0; i < 400 && !captured; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        main.runPending();
    }
    ASSERT_EQ(captured, 1);
    const int whole = requests.exchange(0);
    captured = 0;
    release = false;
    firstStarted = false;
    service->captureMenus(writer, 60.0, [&](DuziMenuSnapshot) { ++captured; });
    service->captureMenus(writer, 60.0, [&](DuziMenuSnapshot) { ++captured; });
    while (!firstStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    releaser.join();
    // The one request in flight finishes; the walk then sees its deadline passed at the next menu
    // and the second capture never starts.
    EXPECT_LT(requests.load(), whole / 2) << "a whole capture asks " << whole;
    EXPECT_LT(took, 1.0);
    main.runPending();
    EXPECT_LE(captured, 1);
}

TEST(MenuAvailabilityAnswers, RecentAnswersStandInWhileALiveReadRunsBehindThem)
{
    FakeScheduler main;
    MemoryMenuTree tree;
    auto bar = writerMenuBar();
    tree.apps[42] = bar;
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "org.example.Writer", .name = "Writer", .pid = 42, .active = true}};
    double clock = 100;
    DuziMenuCommandService service({main, tree, apps, std::nullopt, std::nullopt, [&] { return clock; }});
    DuziGroup ring;
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = "Off";
    slot.smart = DuziSmartCommand{{.bundleID = "org.example.Writer", .path = {"Edit", "Disabled Item"}}, DuziSmartOrigin::manual, {}};
    ring.layers.push_back(DuziLayer{{slot}});
    const auto title = [&] { return service.checkAvailability(ring, "org.example.Writer").layers[0].slots[0].title; };
    const auto settle = [&] {
        for (int i = 0; i < 400; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            main.runPending();
        }
    };

    EXPECT_EQ(title(), "Off, not available");
    auto& item = MemoryMenuTree::itemsOf(bar->children[1])[1];
    item->enabled = true;
    // The app switched the item on: the recent answer stands in once, the read behind it corrects it.
    EXPECT_EQ(title(), "Off, not available");
    settle();
    EXPECT_EQ(title(), "Off");

    // Older answers are not used.
    settle();
    item->enabled = false;
    clock += DuziMenuCommandService::recentAnswerAge + 1;
    EXPECT_EQ(title(), "Off, not available");

    // Nor after a press, which may have changed what the app offers.
    settle();
    item->enabled = true;
    service.press({.bundleID = "org.example.Writer", .path = {"File", "Save"}}, 1.0);
    EXPECT_EQ(title(), "Off");

    // Nor for another instance of the app.
    settle();
    item->enabled = false;
    tree.apps[43] = bar;
    apps.apps[0].pid = 43;
    EXPECT_EQ(title(), "Off, not available");
}

TEST(MenuLocale, ComesFromTheEnvironment)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"de_CH.UTF-8", "de-CH"}, {"C", std::nullopt}, {"fr_FR@euro", "fr-FR"}, {"pt_BR:en", "pt-BR"},
    };
    const char* saved = std::getenv("LANGUAGE");
    const std::string keep = saved ? saved : "";
    for (const auto& [value, locale] : cases) {
        ::setenv("LANGUAGE", value, 1);
        EXPECT_EQ(preferredMenuLocale(), locale) << value;
    }
    if (saved) ::setenv("LANGUAGE", keep.c_str(), 1);
    else ::unsetenv("LANGUAGE");
}

} // namespace
