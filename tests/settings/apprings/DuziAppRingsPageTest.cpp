/*
 * Drives the app rings page through its methods against a fake host and checks what the host holds
 * afterwards. The page takes the main configuration, the apps and the ring set from the host, puts
 * changed sets back there and asks its questions through the host's prompt center. A test
 * therefore acts, looks at the open dialog, answers it and reads host.set again. File choices are
 * queued in the host before the page asks for them, and time passes when a test advances the
 * host's clock. To prepare a state, a test copies the set, edits the copy and sets it back.
 */
#include "settings/apprings/DuziAppRingsPage.h"

#include "AppRingTestSupport.h"
#include "FakeAppRingsHost.h"
#include "apprings/DuziAppRingFile.h"
#include "settings/apprings/DuziRefreshSuggestions.h"
#include "kit/DuziGlassMenuItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorn {
namespace {

using testing::FakeAppRingsHost;
using testing::linkTo;
using testing::shownTitle;
using testing::simpleAppRing;

// The path is the same for each entry, so in these tests the id is what tells apps apart.
DuziAppRingsEntry entry(std::string id, std::string name)
{
    return {{std::move(id), std::move(name), "/apps/x.desktop"}, true, false};
}

// The folder name holds the process id and the test name, so tests running side by side in
// separate processes do not touch each other's files. Pages are created in the test bodies and
// keep using the host, which as a member of the fixture outlives them.
struct PageFixture : ::testing::Test {
    FakeAppRingsHost host;
    std::filesystem::path folder;
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("apppage-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(PageFixture, StartsWithARescanAndTellsItsState)
{
    DuziAppRingsPage page(host);
    // Building the page is enough to ask the host for a refresh; no call on the page is needed.
    EXPECT_EQ(host.refreshes, 1);
    host.loading.set(true);
    // The flag changed after the page was built, so the status has to follow the host's current
    // value and not one taken at the start.
    EXPECT_EQ(page.status(), DuziAppRingsStatus::loading);
    host.loading.set(false);
    EXPECT_EQ(page.statusText(), "No supported apps found. Search for any app, or browse.");
    page.setQuery("zzz");
    EXPECT_EQ(page.statusText(), "No app matches that.");
    // The name Zed does not contain "zzz" but the id does, and that one match is enough to clear
    // the status.
    host.apps.set({{"zzz-app", "Zed", "/p"}});
    EXPECT_EQ(page.status(), DuziAppRingsStatus::none);

    // Searching backwards from position 0 can match at the very start only, so this fixes how the
    // caption begins and leaves its end open.
    EXPECT_EQ(page.switchCaption().rfind("Each app gets its own copy of your ring the first time you open ", 0), 0u);
    host.setAppRingsEnabled(false);
    EXPECT_EQ(page.switchCaption(), "Off: every app opens your ring. The app rings you have are kept.");
}

TEST_F(PageFixture, FocusRequestsEachClearTheirOwnApp)
{
    host.focused.set("a");
    DuziAppRingsPage page(host);
    EXPECT_EQ(page.hovered(), "a"); // the value held when the page is shown counts
    host.clock.advance(2.0);
    host.focused.set("b");
    EXPECT_EQ(page.hovered(), "b");
    host.clock.advance(1.3); // the first request's time is up: it names "a", so it leaves "b"
    EXPECT_EQ(page.hovered(), "b");
    EXPECT_EQ(host.focused.value(), "b");
    // The clock now stands 1.3 + 2.0 = 3.3 after "b" was set, the same age at which the request
    // for "a" had run out. With no newer request in the way, both the page's highlight and the
    // host's request are emptied.
    host.clock.advance(2.0);
    EXPECT_FALSE(page.hovered());
    EXPECT_FALSE(host.focused.value());
}

TEST_F(PageFixture, SetUpGivesEachKindOfAppItsRing)
{
    DuziAppRingsPage page(host);
    // No ring: an automatic ring planned from the page, named after the app.
    page.setUpApp(entry("writer", "Writer"));
    ASSERT_EQ(host.set.value().profiles.size(), 1u);
    EXPECT_TRUE(host.set.value().profiles[0].isAutomatic);
    EXPECT_EQ(page.tile(entry("writer", "Writer")).badge, "In use");

    // Its own ring: nothing changes.
    const DuziAppProfileSet before = host.set.value();
    page.setUpApp(entry("writer", "Writer"));
    EXPECT_EQ(host.set.value(), before);

    // Shared: a new, non-automatic copy of the main rings without triggers; the others keep the old ring.
    DuziAppProfileSet shared = host.set.value();
    // The id is kept to show at the end that Beta, the second assignment, still points at the ring
    // both apps shared.
    const Uuid old = shared.profiles[0].id;
    shared.assignments.push_back(linkTo(shared.profiles[0], "b", "Beta"));
    host.set.set(shared);
    page.setUpApp(entry("writer", "Writer"));
    ASSERT_EQ(host.set.value().profiles.size(), 2u);
    // This refers into the set held by the host, so it is used only before the set is replaced
    // further down.
    const DuziAppProfile& copy = host.set.value().profiles[1];
    EXPECT_FALSE(copy.isAutomatic);
    EXPECT_FALSE(copy.isCustomised);
    // The shared ring already has the name Writer, so the copy is numbered and becomes "Writer 2".
    EXPECT_EQ(copy.name, "Writer 2");
    EXPECT_EQ(copy.configuration.groups.size(), host.main.value().groups.size());
    EXPECT_EQ(host.set.value().assignments[1].profileID, old);

    // A full set leaves a shared app on its shared ring.
    DuziAppProfileSet full = host.set.value();
    // Gamma is linked to the copy made above, which makes that ring shared, so setting Gamma up
    // would normally add a ring. The filler rings bring the set to its maximum, and the count must
    // not go past it.
    full.assignments.push_back(linkTo(full.profiles[1], "c", "Gamma"));
    while (full.profiles.size() < DuziAppProfileSet::maximumProfiles) full.profiles.push_back(simpleAppRing("Filler"));
    host.set.set(full);
    page.setUpApp(entry("c", "Gamma"));
    EXPECT_EQ(host.set.value().profiles.size(), DuziAppProfileSet::maximumProfiles);
}

TEST_F(PageFixture, SetUpWorksWhileAppRingsAreOffAndSaysWhyWhenItCannot)
{
    DuziAppRingsPage page(host);
    // App rings off, and an app switched off: the user's own request still makes the ring, and the
    // switches stay as the user set them.
    DuziAppProfileSet off = host.set.value();
    off.isEnabled = false;
    off.disabledApps.push_back("writer");
    host.set.set(off);
    page.setUpApp(entry("writer", "Writer"));
    ASSERT_EQ(host.set.value().profiles.size(), 1u);
    EXPECT_TRUE(host.set.value().profileForApp(std::string("writer")));
    EXPECT_FALSE(host.set.value().isEnabled);
    EXPECT_EQ(host.set.value().disabledApps, std::vector<std::string>{"writer"});

    // What cannot be done is said in words and changes nothing.
    const DuziAppProfileSet before = host.set.value();
    page.setUpApp(entry(host.ownBundleID().value_or("vorn"), "Vorn"));
    EXPECT_EQ(host.set.value(), before);
    ASSERT_TRUE(page.notice());
    EXPECT_NE(page.notice()->find("Vorn does not get a ring"), std::string::npos) << *page.notice();

    DuziConfiguration empty = host.main.value();
    // Without a group in the main configuration there is nothing to make a ring from. Comparing
    // the whole set, and not just the number of rings, would also show an assignment left behind
    // for Reader.
    empty.groups.clear();
    host.main.set(empty);
    page.setUpApp(entry("reader", "Reader"));
    EXPECT_EQ(host.set.value(), before);
    ASSERT_TRUE(page.notice());
    EXPECT_NE(page.notice()->find("no ring to copy"), std::string::npos) << *page.notice();
}

TEST_F(PageFixture, SetUpReadsTheRunningAppOnlyWhenTrusted)
{
    int reads = 0;
    for (bool trusted : {true, false}) {
        // Each round has a host of its own; with a shared one, the second round would find the
        // ring made in the first and have nothing to set up.
        FakeAppRingsHost counting;
        counting.reader = [&reads](const RunningApp&) {
            ++reads;
            return std::vector<DuziDiscoveredCommand>{};
        };
        counting.trusted = trusted;
        counting.running["writer"] = RunningApp{"writer", "Writer", 42, true, false, ""};
        DuziAppRingsPage page(counting);
        // Set to zero after the page is built, so that only reads caused by setUpApp are counted.
        reads = 0;
        page.setUpApp(entry("writer", "Writer"));
        EXPECT_EQ(reads > 0, trusted);
        // The ring is made in both rounds: without trust the running app is not read, but the user
        // still gets a ring.
        ASSERT_EQ(counting.set.value().profiles.size(), 1u);
    }
}

TEST_F(PageFixture, BrowseRefusesWhatIsNotAnApp)
{
    DuziAppRingsPage page(host);
    const auto notApp = folder / "notes.txt";
    std::ofstream(notApp) << "hello";
    host.appFiles = {notApp.string()};
    page.chooseApp();
    EXPECT_EQ(shownTitle(host), "That is not an app Vorn can recognise.");
    EXPECT_TRUE(host.set.value().profiles.empty());
    // The message is answered before the next file is chosen, so the second half does not start
    // with the first half's dialog.
    host.promptCenter.confirm("");

    const auto app = folder / "org.example.Editor.desktop";
    std::ofstream(app) << "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n";
    host.appFiles = {app.string()};
    page.chooseApp();
    ASSERT_EQ(host.set.value().assignments.size(), 1u);
    // The id is the file's name without its .desktop ending, while the app's name matches the Name
    // line inside the file.
    EXPECT_EQ(host.set.value().assignments[0].bundleID, "org.example.Editor");
    EXPECT_EQ(host.set.value().assignments[0].name, "Editor");
}

TEST_F(PageFixture, ExportDeleteAndImportAgain)
{
    DuziAppRingsPage page(host);
    page.setUpApp(entry("writer", "Writer"));
    const Uuid id = host.set.value().profiles[0].id;

    // Export: the proposed name and the file; a folder that cannot be written says why in the notice.
    const auto file = folder / "Writer app ring.json";
    // The two paths are used up in order, one for each export. The folder "missing" is never
    // created, so the second write has to fail.
    host.chooser.saves = {file.string(), (folder / "missing" / "x.json").string()};
    page.exportDuzi(id);
    EXPECT_EQ(host.chooser.proposed.back(), "Writer app ring.json");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(page.notice());
    page.exportDuzi(id);
    ASSERT_TRUE(page.notice());
    EXPECT_TRUE(page.notice()->starts_with("Could not write that file: "));

    // Delete asks, with the count, and removes the ring and its app.
    page.askToDelete(id);
    const auto& question = host.promptCenter.dialog().value();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Delete “Writer”?");
    EXPECT_TRUE(question->destructive);
    EXPECT_TRUE(question->message.starts_with("1 app will get a fresh ring"));
    host.promptCenter.confirm("");
    EXPECT_TRUE(host.set.value().profiles.empty());
    EXPECT_TRUE(host.set.value().assignments.empty());

    // Import offers the ring back to its app; confirming gives it.
    host.chooser.opens = {file.string()};
    // The ring was deleted above, so what comes back can only be from the file written by the
    // first export.
    page.importAppDuziFile();
    ASSERT_EQ(host.set.value().profiles.size(), 1u);
    ASSERT_TRUE(page.notice());
    EXPECT_TRUE(page.notice()->starts_with("Added."));
    EXPECT_EQ(shownTitle(host), "Use this ring for Writer?");
    // While the question is open the ring is already in the set but belongs to no app; the
    // assignment is added by confirming.
    EXPECT_TRUE(host.set.value().assignments.empty());
    host.promptCenter.confirm("");
    ASSERT_EQ(host.set.value().assignments.size(), 1u);
    EXPECT_EQ(host.set.value().assignments[0].bundleID, "writer");
}

TEST_F(PageFixture, ImportFailuresChangeNothing)
{
    DuziAppRingsPage page(host);
    const auto other = folder / "other.json";
    std::ofstream(other) << R"({"format":"vorn.setup"})";
    // One answer for each of the three imports: a file that can be read but has another format, a
    // path where no file exists, and a chooser closed without a choice.
    host.chooser.opens = {other.string(), (folder / "absent.json").string(), std::nullopt};
    page.importAppDuziFile();
    ASSERT_TRUE(page.notice());
    EXPECT_TRUE(page.notice()->ends_with("Nothing was changed."));
    page.importAppDuziFile();
    EXPECT_EQ(page.notice(), "Vorn could not open that file. Nothing was changed.");
    page.importAppDuziFile(); // cancelled: the notice stays
    EXPECT_EQ(page.notice(), "Vorn could not open that file. Nothing was changed.");
    // None of the three attempts may leave a ring or a dialog behind; the failures are told in the
    // notice alone.
    EXPECT_TRUE(host.set.value().profiles.empty());
    EXPECT_EQ(shownTitle(host), "(none)");
}

TEST_F(PageFixture, RenameAndRemoveButtons)
{
    DuziAppRingsPage page(host);
    page.setUpApp(entry("writer", "Writer"));
    const Uuid id = host.set.value().profiles[0].id;
    page.askToRename(id);
    EXPECT_EQ(host.promptCenter.dialog().value()->text, "Writer");
    // Spaces around the typed name are cut off before it is stored. The second attempt below
    // consists of spaces only, which leaves no name, so the ring keeps the one it has.
    host.promptCenter.confirm("  Prose  ");
    EXPECT_EQ(host.set.value().profiles[0].name, "Prose");
    page.askToRename(id);
    host.promptCenter.confirm("   ");
    EXPECT_EQ(host.set.value().profiles[0].name, "Prose");

    DuziAppProfileSet withButton = host.set.value();
    // The button is written straight into the set, so the test needs no capture. Removing has to
    // clear both kinds of button while the app's assignment itself stays.
    withButton.assignments[0].hidButton = DuziHIDSignature{0xFF43, 0xC3, "MX"};
    host.set.set(withButton);
    page.removeAppButtons(entry("writer", "Writer"));
    EXPECT_FALSE(host.set.value().assignments[0].hidButton);
    EXPECT_FALSE(host.set.value().assignments[0].mouseButton);
}

TEST_F(PageFixture, ResetAsksUnlessAutomaticAndUntouched)
{
    DuziAppRingsPage page(host);
    page.setUpApp(entry("writer", "Writer"));
    // The question comes when the ring is not automatic or is customised. Only the first row is
    // neither, so there the reset happens at once.
    struct Case {
        bool automatic;
        bool customised;
        bool asks;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        // The same ring goes through all four rounds. Both flags and the group name are written
        // anew each time, so a round does not depend on how the one before it ended.
        DuziAppProfileSet set = host.set.value();
        set.profiles[0].isAutomatic = c.automatic;
        set.profiles[0].isCustomised = c.customised;
        set.profiles[0].configuration.groups[0].name = "Mine";
        host.set.set(set);
        page.run(DuziTileAction::resetToAutomatic, entry("writer", "Writer"));
        EXPECT_EQ(shownTitle(host) == "Reset Writer’s buttons?", c.asks);
        // Asked first: nothing is replaced until the user confirms.
        EXPECT_EQ(host.set.value().profiles[0].isAutomatic, c.automatic || !c.asks);
        if (c.asks) {
            EXPECT_TRUE(host.promptCenter.dialog().value()->destructive);
            host.promptCenter.confirm("");
            EXPECT_TRUE(host.set.value().profiles[0].isAutomatic);
        }
        // With or without a question, the reset also clears the mark for changes by the user;
        // otherwise the next reset would ask again.
        EXPECT_FALSE(host.set.value().profiles[0].isCustomised);
    }
}

TEST_F(PageFixture, FillAsksWithTheRingsOrSaysThereIsNothing)
{
    DuziConfiguration main = host.main.value();
    DuziAppRingsPage page(host);
    page.setUpApp(entry("writer", "Writer"));
    // The app's ring was copied from the main one a moment ago, so it has no group missing and the
    // page says so instead of offering to fill.
    page.run(DuziTileAction::fillEmptyRings, entry("writer", "Writer"));
    EXPECT_EQ(shownTitle(host), "Nothing to fill");
    host.promptCenter.confirm("");

    // The main configuration now has one group more than the app's ring. Confirming brings that
    // group over, which takes the app's ring from one group to two.
    main.groups.push_back(testing::simpleRing("Second", 6));
    host.main.set(main);
    page.run(DuziTileAction::fillEmptyRings, entry("writer", "Writer"));
    EXPECT_EQ(shownTitle(host), "Fill Writer’s ring?");
    host.promptCenter.confirm("");
    EXPECT_EQ(host.set.value().profiles[0].configuration.groups.size(), 2u);
}

TEST_F(PageFixture, TileMenuBecomesAGlassMenu)
{
    DuziAppRingsPage page(host);
    page.setUpApp(entry("writer", "Writer"));
    page.showTileMenu(entry("writer", "Writer"));
    const auto& menu = host.promptCenter.menu().value();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->items.empty());
    EXPECT_TRUE(menu->items.front().isSeparator);
    EXPECT_TRUE(menu->items.back().destructive);
    EXPECT_EQ(menu->items.back().title, "Delete ring…");
    // An item is chosen by its index within the menu with this id. Deleting is the last item,
    // hence size - 1, and choosing it opens the question and does not delete at once.
    host.promptCenter.choose(menu->id, menu->items.size() - 1);
    EXPECT_EQ(shownTitle(host), "Delete “Writer”?");
}

TEST_F(PageFixture, PageGoingAwayEndsItsCapture)
{
    // The page is held by pointer so that the test can end it while the host lives on and can
    // still be looked at.
    auto page = std::make_unique<DuziAppRingsPage>(host);
    page->setUpApp(entry("writer", "Writer"));
    page->run(DuziTileAction::addShortcut, entry("writer", "Writer"));
    // Confirming the shortcut's name starts the key capture, which shows as one installed handler
    // in the host.
    host.promptCenter.confirm("Bold");
    ASSERT_EQ(host.keys.installed(), 1u);
    // Destroying the page has to take its handler out of the host and leave no dialog open; a
    // handler left behind could call into a page that no longer exists.
    page.reset();
    EXPECT_EQ(host.keys.installed(), 0u);
    EXPECT_EQ(shownTitle(host), "(none)");
}

} // namespace
} // namespace vorn
