// The service over the memory tree: requests go through its queue, captures come back on the main
// scheduler and are cached, and a bus that does not answer in time is treated as a slow app.

#include "MenuTestSupport.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeRunningApps.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
    service.saveMenuCache(*captured);
    EXPECT_TRUE(std::filesystem::exists(*service.menuCacheURL("org.example.Writer")));
    EXPECT_EQ(service.loadMenuCache("org.example.Writer", std::nullopt), captured);

    EXPECT_EQ(service.runningAppMenuCommands("org.example.Writer").size(), 0u); // pid 41 is listed first, not on the bus
    EXPECT_EQ(service.readMenuCommands(*service.runningApp("org.example.Writer")).size(), 3u);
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
