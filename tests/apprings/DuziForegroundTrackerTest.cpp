// The app a ring opens for: the front app and the app under the pointer, with this program, shell
// windows and non-ordinary windows left out, the remembered last app, and the recent apps.

#include <gtest/gtest.h>

#include "apprings/DuziForegroundTracker.h"
#include "base/Json.h"
#include "platform/fake/FakeFrontAppSource.h"
#include "platform/fake/MemoryDefaults.h"

#include <set>

namespace vorn {
namespace {

AppWindowInfo window(std::string bundle, std::int32_t pid, AppWindowKind kind = AppWindowKind::normal)
{
    AppWindowInfo info;
    info.window = static_cast<std::uint64_t>(pid) * 10;
    info.bundleIdentifier = std::move(bundle);
    info.pid = pid;
    info.kind = kind;
    return info;
}

AppWindowInfo accessory(std::string bundle, std::int32_t pid)
{
    auto info = window(std::move(bundle), pid);
    info.skipsTaskbar = true;
    return info;
}

constexpr std::int32_t selfPid = 99;

class ForegroundTracker : public ::testing::Test {
protected:
    ForegroundTracker()
        : recent(defaults),
          tracker(source, recent, {"vorn", selfPid}, [this](std::int32_t pid) { return !ended.contains(pid); })
    {
    }

    std::optional<std::string> front(const std::set<std::string>& withRings = {})
    {
        const auto app = tracker.frontmostApp([&](std::string_view b) { return withRings.contains(std::string(b)); });
        return app ? std::optional(app->bundleIdentifier) : std::nullopt;
    }
    std::optional<std::string> underPointer(const std::set<std::string>& withRings = {})
    {
        const auto app = tracker.appUnderPointer([&](std::string_view b) { return withRings.contains(std::string(b)); });
        return app ? std::optional(app->bundleIdentifier) : std::nullopt;
    }

    MemoryDefaults defaults;
    FakeFrontAppSource source;
    DuziRecentApps recent;
    std::set<std::int32_t> ended;
    DuziForegroundTracker tracker;
};

TEST_F(ForegroundTracker, TheFrontAppFallsBackToTheLastOrdinaryApp)
{
    source.front = window("org.editor", 10);
    tracker.start();
    source.activate(window("org.mail", 11));
    ASSERT_EQ(tracker.lastExternalApp()->bundleIdentifier, "org.mail");

    struct Case {
        const char* name;
        std::optional<AppWindowInfo> front;
        std::set<std::string> withRings;
        std::optional<std::string> answer;
    };
    AppWindowInfo noBundle = window("", 12);
    const std::vector<Case> cases = {
        {"an ordinary app in front", window("org.browser", 13), {}, "org.browser"},
        {"this program in front", window("vorn", 14), {}, "org.mail"},
        {"this process in front under another name", window("other", selfPid), {}, "org.mail"},
        {"nothing in front", std::nullopt, {}, "org.mail"},
        {"a window without an identifier", noBundle, {}, "org.mail"},
        {"an accessory app without an app ring", accessory("org.tray", 15), {}, "org.mail"},
        {"an accessory app with an app ring", accessory("org.tray", 15), {"org.tray"}, "org.tray"},
        {"a shell program is never the answer", accessory("plasmashell", 16), {"plasmashell"}, std::nullopt},
        {"a shell program without a ring falls back", accessory("plasmashell", 16), {}, "org.mail"},
        {"the desktop background in front", window("org.files", 17, AppWindowKind::desktop), {}, std::nullopt},
        {"a front app that has ended", window("org.gone", 18), {}, "org.mail"},
    };
    ended.insert(18);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.front = c.front;
        EXPECT_EQ(front(c.withRings), c.answer);
    }

    ended.insert(11); // the remembered app quits too
    source.front = window("vorn", 14);
    EXPECT_EQ(front(), std::nullopt);
}

TEST_F(ForegroundTracker, ActivationsOfOrdinaryAppsAreRememberedAndNotedAsRecent)
{
    source.front = window("vorn", selfPid);
    tracker.start();
    EXPECT_FALSE(tracker.lastExternalApp());
    source.activate(window("org.mail", 11));
    source.activate(accessory("org.tray", 12));
    source.activate(window("vorn", selfPid));
    source.activate(window("", 13));
    source.activate(window("org.editor", 14));
    EXPECT_EQ(tracker.lastExternalApp()->bundleIdentifier, "org.editor");
    EXPECT_EQ(recent.order.value(), (std::vector<std::string>{"org.editor", "org.mail"}));

    // A second start takes nothing again.
    source.front = window("org.browser", 15);
    tracker.start();
    EXPECT_EQ(tracker.lastExternalApp()->bundleIdentifier, "org.editor");
}

TEST_F(ForegroundTracker, TheAppUnderThePointerIsTheFirstWindowThatCounts)
{
    source.front = window("org.front", 20);
    tracker.start();
    auto faded = window("org.faded", 21);
    faded.opacity = 0.01;
    auto faint = window("org.faint", 22);
    faint.opacity = 0.02;
    struct Case {
        const char* name;
        std::vector<AppWindowInfo> windows;
        std::set<std::string> withRings;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"empty desktop: the front app", {}, {}, "org.front"},
        {"the top window's app", {window("org.top", 23), window("org.back", 24)}, {}, "org.top"},
        {"an invisible window is looked through", {faded, window("org.back", 24)}, {}, "org.back"},
        {"a faint window still counts", {faint, window("org.back", 24)}, {}, "org.faint"},
        {"a panel or menu is looked through",
         {window("org.dock", 25, AppWindowKind::dock), window("org.menu", 26, AppWindowKind::overlay), window("org.back", 24)},
         {},
         "org.back"},
        {"a shell program's window is looked through", {window("plasmashell", 27), window("org.back", 24)}, {}, "org.back"},
        {"this program's own panel stops the walk", {window("vorn", selfPid), window("org.back", 24)}, {}, "org.front"},
        {"an accessory without an app ring is looked through", {accessory("org.tray", 28), window("org.back", 24)}, {}, "org.back"},
        {"an accessory with an app ring", {accessory("org.tray", 28), window("org.back", 24)}, {"org.tray"}, "org.tray"},
        {"an ended app's window is looked through", {window("org.gone", 29), window("org.back", 24)}, {}, "org.back"},
        {"only the desktop under the pointer", {window("org.files", 30, AppWindowKind::desktop)}, {}, "org.front"},
    };
    ended.insert(29);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source.underPointer = c.windows;
        EXPECT_EQ(underPointer(c.withRings), c.answer);
    }
}

TEST(RecentApps, NoteMovesAnAppFirstAndKeepsForty)
{
    MemoryDefaults defaults;
    DuziRecentApps recent(defaults);
    recent.note("");
    EXPECT_FALSE(defaults.contains(DuziRecentApps::defaultsKey));
    for (int i = 0; i < 40; ++i) recent.note("app." + std::to_string(i));
    ASSERT_EQ(recent.order.value().size(), 40u);
    recent.note("app.new");
    EXPECT_EQ(recent.order.value().size(), 40u);
    EXPECT_EQ(recent.order.value().front(), "app.new");
    EXPECT_EQ(recent.order.value().back(), "app.1"); // the oldest went

    recent.note("app.20");
    EXPECT_EQ(recent.order.value().size(), 40u);
    EXPECT_EQ(recent.order.value().front(), "app.20");
    EXPECT_EQ(std::count(recent.order.value().begin(), recent.order.value().end(), "app.20"), 1);

    // The first entry again writes nothing.
    ASSERT_TRUE(defaults.setRawValue(DuziRecentApps::defaultsKey, Json::array({"marker"})));
    recent.note("app.20");
    EXPECT_EQ(defaults.rawValue(DuziRecentApps::defaultsKey), Json::array({"marker"}));

    recent.note("app.5");
    DuziRecentApps reread(defaults);
    EXPECT_EQ(reread.order.value(), recent.order.value());
}

TEST(RecentApps, StoredValuesThatAreNotAListOfTextsStartEmpty)
{
    const std::vector<Json> stored = {Json("org.mail"), Json::array({"org.mail", 3}), Json::object({{"a", "b"}}), Json(nullptr)};
    for (const auto& value : stored) {
        MemoryDefaults defaults;
        ASSERT_TRUE(defaults.setRawValue(DuziRecentApps::defaultsKey, value));
        EXPECT_TRUE(DuziRecentApps(defaults).order.value().empty()) << value.dump();
    }
    MemoryDefaults defaults;
    Json many = Json::array();
    for (int i = 0; i < 60; ++i) many.push_back("app." + std::to_string(i % 50));
    many.push_back(std::string(5000, 'x'));
    ASSERT_TRUE(defaults.setRawValue(DuziRecentApps::defaultsKey, many));
    const auto order = DuziRecentApps(defaults).order.value();
    EXPECT_EQ(order.size(), 40u);
    EXPECT_EQ(order.front(), "app.0");
}

} // namespace
} // namespace vorn
