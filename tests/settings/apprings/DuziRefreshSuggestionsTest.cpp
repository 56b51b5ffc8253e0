#include "settings/apprings/DuziRefreshSuggestions.h"

#include "AppRingTestSupport.h"
#include "FakeAppRingsHost.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::FakeAppRingsHost;
using testing::shownTitle;

DuziMenuSnapshot writerMenus()
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = "writer";
    snapshot.complete = true;
    const std::vector<std::pair<std::vector<std::string>, std::string>> items{
        {{"Format", "Bold"}, "b"},       {{"Format", "Italic"}, "i"},   {{"Format", "Underline"}, "u"},
        {{"Insert", "Table"}, "t"},      {{"Insert", "Link"}, "k"},     {{"View", "Zoom In"}, "+"},
        {{"Tools", "Word Count"}, "w"},  {{"Edit", "Find"}, "f"},
    };
    for (const auto& [path, key] : items) {
        DuziMenuItemSnapshot item;
        item.descriptor.bundleID = "writer";
        item.descriptor.path = path;
        item.descriptor.keyChar = key;
        item.descriptor.keyModifiers = 0x40000;
        item.isEnabled = true;
        item.canPress = true;
        snapshot.items.push_back(item);
    }
    return snapshot;
}

struct RefreshFixture : ::testing::Test {
    FakeAppRingsHost host;
    DuziAppProfile ring = testing::simpleAppRing("Writer");
    DuziInstalledApp app{"writer", "Writer", "/apps/writer.desktop"};
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    void SetUp() override
    {
        ring.isAutomatic = true;
        DuziAppProfileSet set;
        set.profiles = {ring};
        set.assignments = {testing::linkTo(ring, "writer", "Writer")};
        host.set.set(set);
    }
};

TEST_F(RefreshFixture, NotTrustedSaysSoWhateverTheApp)
{
    host.trusted = false;
    host.running["writer"] = RunningApp{"writer", "Writer", 7, true, false, ""};
    refreshSuggestions(host, app, ring.id, alive);
    EXPECT_EQ(shownTitle(host), "Accessibility is turned off");
    EXPECT_EQ(host.promptCenter.dialog().value()->symbol, "lock.shield");
    EXPECT_FALSE(host.pendingCapture);
    EXPECT_EQ(host.saves, 1); // an app ring being edited is saved first
}

TEST_F(RefreshFixture, RunningAppIsReadThenPlanned)
{
    host.running["writer"] = RunningApp{"writer", "Writer", 7, true, false, ""};
    refreshSuggestions(host, app, ring.id, alive);
    ASSERT_TRUE(host.pendingCapture);
    EXPECT_EQ(shownTitle(host), "(none)"); // nothing until the read comes back

    host.pendingCapture(DuziMenuSnapshot{});
    EXPECT_EQ(shownTitle(host), "Vorn could not read Writer’s menus");
    EXPECT_TRUE(host.cached.empty());
    host.promptCenter.confirm("");

    refreshSuggestions(host, app, ring.id, alive);
    host.pendingCapture(writerMenus());
    ASSERT_EQ(host.cached.size(), 1u);
    EXPECT_EQ(shownTitle(host) == "(none)", false);
    const auto dialog = host.promptCenter.dialog().value();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->confirmTitle, "Apply changes");
    const DuziAppProfileSet before = host.set.value();
    host.promptCenter.confirm("");
    EXPECT_NE(host.set.value(), before);
    EXPECT_TRUE(host.set.value().profiles[0].smart.has_value());
}

TEST_F(RefreshFixture, ClosedAppUsesTheCacheOrAsksToOpenIt)
{
    refreshSuggestions(host, app, ring.id, alive);
    EXPECT_EQ(shownTitle(host), "Open Writer first");
    host.promptCenter.confirm("");

    host.cache["writer"] = writerMenus();
    refreshSuggestions(host, app, ring.id, alive);
    const auto dialog = host.promptCenter.dialog().value();
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->message.find(
                  "Writer is not open, so this is from the last time Vorn read its menus. Open it for the most current list."),
              std::string::npos)
        << dialog->message;
}

TEST_F(RefreshFixture, LateAnswersChangeNothing)
{
    host.running["writer"] = RunningApp{"writer", "Writer", 7, true, false, ""};
    // The ring is deleted while its app's menus are read.
    refreshSuggestions(host, app, ring.id, alive);
    host.set.set(DuziAppProfileSet{});
    host.pendingCapture(writerMenus());
    EXPECT_EQ(shownTitle(host), "(none)");

    // The page went away meanwhile.
    SetUp();
    refreshSuggestions(host, app, ring.id, alive);
    alive.reset();
    host.pendingCapture(writerMenus());
    EXPECT_EQ(shownTitle(host), "(none)");
}

} // namespace
} // namespace vorn
