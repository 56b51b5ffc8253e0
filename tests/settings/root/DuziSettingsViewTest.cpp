/*
 * Pins down how the settings window chooses what it edits and shows, using the in-memory
 * controller from the test services. The first tests call the tab functions directly: clamping,
 * titles and the tab for a search section. The rest make a view, act on it or set a controller
 * value, then read the outcome from both sides, since the two share the configuration and the
 * state of app-ring editing. Requests set on the controller reach the view at once, while the
 * welcome tour and the tour's second rescan wait for the scheduler.
 */
#include "SettingsTestServices.h"

#include "model/DuziBrand.h"
#include "settings/root/DuziSettingsSubTabs.h"
#include "ShownBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::ringNamed;
using test::SettingsTestServices;

using vorn::test::brandSet;

// Motion has two tabs, so a stored 8 reads as 1 and -3 as 0, and a page with nothing stored reads
// as 0. The map must come out unchanged, as reading is not allowed to write the clamped value
// back.
TEST(DuziSettingsSubTabs, ReadingClampsTheStoredIndexAndLeavesItStored)
{
    ASSERT_TRUE(brandSet);
    struct Case {
        DuziSettingsPage page;
        std::optional<int> stored;
        int reads;
    };
    for (const Case& c : {Case{DuziSettingsPage::motion, 8, 1}, Case{DuziSettingsPage::motion, -3, 0},
                          Case{DuziSettingsPage::general, std::nullopt, 0}, Case{DuziSettingsPage::rings, 8, 8},
                          Case{DuziSettingsPage::rings, 9, 8}, Case{DuziSettingsPage::about, 1, 1}}) {
        std::map<DuziSettingsPage, int> subTabs;
        if (c.stored) subTabs[c.page] = *c.stored;
        EXPECT_EQ(selectedSubTab(subTabs, c.page), c.reads);
        if (c.stored) {
            EXPECT_EQ(subTabs[c.page], *c.stored);
        }
    }
}

TEST(DuziSettingsSubTabs, NamesTheFirstRingsTabAfterTheRing)
{
    // Exactly 28 characters, the longest name shown whole. One more and the title keeps 27
    // characters plus an ellipsis, which makes 28 again.
    const std::string name28 = "abcdefghijklmnopqrstuvwxyz12";
    struct Case {
        std::string name;
        std::string title;
    };
    // The blank case has 31 characters: the first 27 are 25 letters and two blanks, and both
    // blanks go. The accented case has 30 characters in 31 bytes of UTF-8; cutting by bytes would
    // keep one e too few.
    for (const Case& c : {Case{"", "Vorn"}, Case{name28, name28}, Case{name28 + "3", name28.substr(0, 27) + "\u2026"},
                          // the 27th character is a blank: it goes before the ellipsis
                          Case{"abcdefghijklmnopqrstuvwxy  tail", "abcdefghijklmnopqrstuvwxy\u2026"},
                          // characters, not bytes
                          Case{std::string(30, 'e').replace(0, 1, "\u00E9"), "\u00E9" + std::string(26, 'e') + "\u2026"}}) {
        const auto titles = subTabTitles(DuziSettingsPage::rings, c.name);
        ASSERT_EQ(titles.size(), 9u);
        EXPECT_EQ(titles.front(), c.title) << c.name;
        EXPECT_EQ(titles.back(), "Apps");
    }
    EXPECT_EQ(subTabTitles(DuziSettingsPage::general, "Main"),
              (std::vector<std::string>{"Permissions", "Behaviour", "Appearance", "Your setup"}));
}

TEST(DuziSettingsSubTabs, ASearchSectionPicksTheTabThatShowsIt)
{
    using P = DuziSettingsPage;
    struct Case {
        P page;
        const char* section;
        const char* title;
        int tab;
    };
    // The title x stands for one without a rule of its own, where the section decides. Some
    // sections split by title, as The body does with Size on tab 2 and Glass on tab 1. The page
    // counts too: Support is tab 3 on general and tab 1 on about.
    for (const Case& c :
         {Case{P::rings, "App rings", "x", 8}, Case{P::rings, "Animation", "x", 5},
          Case{P::rings, "How a ring opens", "Mouse button", 7}, Case{P::rings, "How a ring opens", "Global shortcut", 6},
          Case{P::rings, "How a ring opens", "Open with the shortcut", 6}, Case{P::rings, "This ring", "x", 0},
          Case{P::rings, "This ring", "Opens with", 6},
          Case{P::appearance, "Look", "x", 0}, Case{P::appearance, "Surface", "x", 1},
          Case{P::appearance, "The body", "Size", 2}, Case{P::appearance, "The body", "Glass", 1},
          Case{P::appearance, "Caption", "x", 2}, Case{P::appearance, "Groups", "x", 3},
          Case{P::appearance, "Light", "x", 4}, Case{P::motion, "Sound", "x", 1}, Case{P::motion, "What moves", "x", 0},
          Case{P::general, "The ring", "x", 1}, Case{P::general, "Vorn interface", "x", 2},
          Case{P::general, "Support", "x", 3}, Case{P::general, "Permissions", "x", 0},
          Case{P::about, "Support", "x", 1}, Case{P::about, "About", "Welcome tour", 1}, Case{P::about, "About", "About", 0}})
        EXPECT_EQ(sectionSubTab(c.page, c.section, c.title), c.tab) << c.section << " / " << c.title;
}

// A request made before the window exists is taken while the view is built and then cleared, so it
// cannot steer the next window.
TEST(DuziSettingsView, OpensOnARequestedPageAndUsesTheRequestUp)
{
    SettingsTestServices services;
    services.controller.page.set(DuziSettingsPage::general);
    auto view = services.makeView();
    EXPECT_EQ(view->page(), DuziSettingsPage::general);
    EXPECT_FALSE(services.controller.page.value());
    view.reset();
    // A later window opens on the rings page.
    EXPECT_EQ(services.makeView()->page(), DuziSettingsPage::rings);
}

// The selection is an id that may no longer name a ring, so each step takes away a little more:
// first the selected ring, then every ring, and the view still has one to edit.
TEST(DuziSettingsView, EditedRingFallsBackToTheFirstRingThenTheBuiltIn)
{
    SettingsTestServices services;
    auto view = services.makeView();
    const auto rings = services.controller.live.value().groups;
    EXPECT_EQ(view->selectedDuzi().name, "Main");
    view->selectGroup(rings[1].id);
    EXPECT_EQ(view->selectedDuzi().name, "Second");
    EXPECT_EQ(view->subTabTitles().front(), "Second");
    view->selectGroup(Uuid::random()); // a ring that was removed
    EXPECT_EQ(view->selectedDuzi().name, "Main");
    services.controller.live.set(DuziConfiguration{});
    EXPECT_EQ(view->selectedDuzi().name, "Essentials");
    // A ring's own look wins over the configuration's.
    DuziConfiguration configuration;
    DuziGroup ring = ringNamed("Own look");
    ring.appearanceOverride = DuziAppearance{};
    ring.appearanceOverride->glass = 0.9;
    configuration.groups = {ring};
    services.controller.live.set(configuration);
    EXPECT_DOUBLE_EQ(view->effectiveAppearance().glass, 0.9);
    EXPECT_DOUBLE_EQ(view->previewDuzi().second.glass, 0.9);
}

// main is copied while the fixture is built, before SetUp starts app-ring editing and live turns
// into the app ring's configuration. Tests therefore use main for the main rings' ids and live for
// whatever is being edited.
struct AppRingFixture : testing::Test {
    SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    Uuid profile = Uuid::random();
    std::vector<DuziGroup> main = services.controller.live.value().groups;

    void SetUp() override
    {
        DuziConfiguration appRing;
        appRing.groups = {ringNamed("App first"), ringNamed("App second")};
        services.controller.appRings[profile] = appRing;
        services.controller.appRingNames[profile] = "Editor";
        view->editAppDuzi(profile);
        // Set after editAppDuzi, so each test starts from the second main ring whatever that call
        // left here. By position it stands for App second.
        services.controller.shownFor = main[1].id;
    }
};

// The main ring shown is second in its list, so the app ring's second ring is picked although the
// editor has just selected the first. Without a main ring the editor's own choice, App first,
// comes through.
TEST_F(AppRingFixture, AnEditedAppRingIsShownForItsMainRing)
{
    EXPECT_TRUE(services.controller.chosenByHand);
    EXPECT_EQ(view->page(), DuziSettingsPage::rings);
    view->selectGroup(services.controller.live.value().groups[0].id);
    // The main ring decides, whatever the editor chose.
    EXPECT_EQ(view->selectedDuzi().name, "App second");
    EXPECT_EQ(view->previewDuzi().first.name, "App second");
    // The fake gives its preview look a glass of 0.25, so this value shows that the look came from
    // appRingPreview.
    EXPECT_DOUBLE_EQ(view->previewDuzi().second.glass, 0.25);
    // Without a main ring the editor's choice counts.
    services.controller.shownFor.reset();
    EXPECT_EQ(view->selectedDuzi().name, "App first");
    // An app ring without rings is edited as the built-in ring.
    services.controller.shownFor = main[1].id;
    // Empties the app ring being edited, not the main rings, which sit in the fake's stash.
    services.controller.live.set(DuziConfiguration{});
    EXPECT_EQ(view->selectedDuzi().name, "Essentials");
}

// Walks one view through the tabs, each step building on the last. The shortcut tab puts the main
// rings back and remembers the app ring; the mouse tab leaves that as it is; tab 1 brings the app
// ring back along with its main ring; the Apps tab ends editing and clears the slot.
TEST_F(AppRingFixture, ShortcutSuspendsDesignResumesAppsEnds)
{
    view->selectSubTab(DuziSubTab::ringsShortcut, DuziSettingsPage::rings);
    EXPECT_FALSE(services.controller.editing);
    EXPECT_EQ(services.controller.suspended, profile);
    EXPECT_EQ(view->selectedGroupID(), main[1].id); // the editor stays on the main ring
    EXPECT_EQ(view->selectedDuzi().name, "Second");

    view->selectSubTab(DuziSubTab::ringsMouse, DuziSettingsPage::rings); // only the stored tab changes
    EXPECT_EQ(services.controller.suspended, profile);
    EXPECT_EQ(view->subTabs().at(DuziSettingsPage::rings), DuziSubTab::ringsMouse);

    view->selectSubTab(1, DuziSettingsPage::rings);
    EXPECT_EQ(services.controller.editing, profile);
    EXPECT_EQ(services.controller.shownFor, main[1].id);
    EXPECT_EQ(view->selectedGroupID(), services.controller.live.value().groups[0].id);

    view->selectSlot(DuziSlotIndex{0, 1});
    view->selectSubTab(DuziSubTab::ringsApps, DuziSettingsPage::rings);
    EXPECT_FALSE(services.controller.editing);
    EXPECT_FALSE(view->selectedSlot());
    // Ending goes back to the first main ring, whereas suspending kept the second, the one shown.
    EXPECT_EQ(view->selectedGroupID(), main[0].id);

    // On the main rings "Apps" only stores the tab, and other pages never touch app-ring editing.
    const int before = services.controller.edits;
    view->selectSubTab(DuziSubTab::ringsApps, DuziSettingsPage::rings);
    view->selectSubTab(1, DuziSettingsPage::general);
    EXPECT_EQ(services.controller.edits, before);
}

// Suspending leaves just a profile id to go by. When its entry is gone, resuming must not make a
// new one, and the editor falls back to the first main ring.
TEST_F(AppRingFixture, ADeletedSuspendedAppRingIsNotResumed)
{
    view->selectSubTab(DuziSubTab::ringsShortcut, DuziSettingsPage::rings);
    services.controller.appRings.erase(profile);
    view->selectSubTab(2, DuziSettingsPage::rings);
    EXPECT_FALSE(services.controller.editing);
    EXPECT_EQ(view->selectedGroupID(), main[0].id);
}

TEST_F(AppRingFixture, RenamingTheFirstRingRenamesTheAppRing)
{
    view->selectGroup(services.controller.live.value().groups[1].id);
    // Otherwise the main ring would decide which ring is renamed, not the selection above.
    services.controller.shownFor.reset();
    view->renameSelectedDuzi("Second of it");
    EXPECT_EQ(services.controller.appRingNames[profile], "Editor");
    view->selectGroup(services.controller.live.value().groups[0].id);
    // The first ring's name doubles as the app ring's name, so both get the trimmed text; renaming
    // App second above left Editor alone.
    view->renameSelectedDuzi("  Browser  ");
    EXPECT_EQ(services.controller.live.value().groups[0].name, "Browser");
    EXPECT_EQ(services.controller.appRingNames[profile], "Browser");
}

// A name is trimmed and cut to 28 characters, here from 40. One that trims to nothing is ignored
// and the old name stays. While the main rings are edited, renaming the first one does not reach
// the app ring names.
TEST(DuziSettingsView, RenameTrimsLimitsAndIgnoresBlanks)
{
    SettingsTestServices services;
    auto view = services.makeView();
    view->renameSelectedDuzi(std::string(40, 'x'));
    EXPECT_EQ(services.controller.live.value().groups[0].name, std::string(28, 'x'));
    view->renameSelectedDuzi(" \t\n ");
    EXPECT_EQ(services.controller.live.value().groups[0].name, std::string(28, 'x'));
    EXPECT_TRUE(services.controller.appRingNames.empty());
}

// Each setting first gets a value other than its default, or the checks after the reset would
// prove nothing. The introduction key has to survive, since a window that does not find it starts
// the welcome tour.
TEST(DuziSettingsView, ResetEverythingPutsEveryStoredSettingBack)
{
    SettingsTestServices services;
    auto view = services.makeView();
    services.interface.setScheme(VornScheme::light);
    services.interface.setMaterial(VornMaterial::liquid);
    services.interface.setLiquidTransparency(0.1);
    for (const char* key : {"vorn.gestureMiddleClick", "vorn.wheelRatchet", "vorn.smoothScrolling",
                            "vorn.hasSeenIntroduction", "Vorn.pendingWhatsNewVersion"})
        ASSERT_TRUE(services.defaults.setBool(key, true));
    view->selectSlot(DuziSlotIndex{0, 2});
    view->resetEverything();
    // Compared as a list, so the order of the calls counts as well as their presence.
    EXPECT_EQ(services.controller.calls, (std::vector<std::string>{"unlockKeyboard", "resetAppRings",
                                                                     "resetConfiguration", "clearMouseSettings"}));
    EXPECT_EQ(services.interface.scheme().value(), VornScheme::dark);
    EXPECT_EQ(services.interface.material().value(), VornMaterial::plain);
    EXPECT_DOUBLE_EQ(services.interface.liquidTransparency().value(), 0.5);
    for (const char* key : {"vorn.gestureMiddleClick", "vorn.wheelRatchet", "vorn.smoothScrolling"})
        EXPECT_FALSE(services.defaults.contains(key)) << key;
    EXPECT_TRUE(services.defaults.contains("vorn.hasSeenIntroduction"));
    EXPECT_TRUE(services.defaults.contains("Vorn.pendingWhatsNewVersion"));
    // The fake's reset puts in a ring with a new id; the selection has to move to it, since the
    // old id no longer names a ring.
    EXPECT_EQ(view->selectedGroupID(), services.controller.live.value().groups[0].id);
    EXPECT_FALSE(view->selectedSlot());
}

TEST(DuziSettingsView, ShowTheRingOpensTheEditedRing)
{
    SettingsTestServices services;
    auto view = services.makeView();
    const auto second = services.controller.live.value().groups[1].id;
    view->selectGroup(second);
    view->setPage(DuziSettingsPage::about);
    view->showTheRing();
    EXPECT_EQ(services.controller.opened, std::vector<Uuid>{second});
}

// Toggling opens or closes, a focus request leaves an open overlay open, and a real page change
// closes it. Asking for the page already shown is no change, so the overlay stays.
TEST(DuziSettingsView, TheSearchOverlayOpensOnFocusAndClosesWithThePage)
{
    SettingsTestServices services;
    auto view = services.makeView();
    view->toggleSearch();
    EXPECT_TRUE(view->showsSearch());
    view->focusSearchPosted(); // not a toggle
    EXPECT_TRUE(view->showsSearch());
    view->setPage(DuziSettingsPage::general);
    EXPECT_FALSE(view->showsSearch());
    view->toggleSearch();
    view->setPage(DuziSettingsPage::general); // the same page: nothing changes
    EXPECT_TRUE(view->showsSearch());
    view->toggleSearch();
    EXPECT_FALSE(view->showsSearch());
}

// An Appearance tab is brought into range and then translated: 2 and 3 both land on rings tab 3, 7
// ends on 4 and -2 on 1. With nothing stored the rings page keeps its own tab, here 5. The
// Appearance entry is removed once used, so it cannot override a later choice.
TEST(DuziSettingsView, TheAppearancePageShowsAsTheRingsLookTabs)
{
    struct Case {
        std::optional<int> appearanceTab;
        int ringsTab;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{7, 4}, Case{-2, 1}, Case{std::nullopt, 5}}) {
        SettingsTestServices services;
        auto view = services.makeView();
        // Leaves the rings page first, because there a stored Appearance tab would move over at
        // once, as the end of the test shows.
        view->setPage(DuziSettingsPage::general);
        view->storeSubTab(DuziSettingsPage::rings, 5);
        if (c.appearanceTab) view->storeSubTab(DuziSettingsPage::appearance, *c.appearanceTab);
        // On another page the Appearance entry stays as it is.
        EXPECT_EQ(view->subTabs().contains(DuziSettingsPage::appearance), c.appearanceTab.has_value());
        view->setPage(DuziSettingsPage::appearance);
        EXPECT_EQ(view->page(), DuziSettingsPage::rings);
        EXPECT_EQ(view->selectedSubTab(), c.ringsTab);
        EXPECT_FALSE(view->subTabs().contains(DuziSettingsPage::appearance));
    }
    // While the rings page shows, an Appearance tab change moves over at once.
    SettingsTestServices services;
    auto view = services.makeView();
    view->storeSubTab(DuziSettingsPage::appearance, 3);
    EXPECT_EQ(view->selectedSubTab(), 3);
    EXPECT_FALSE(view->subTabs().contains(DuziSettingsPage::appearance));
}

// A request is cleared even when it changes nothing, as with the page already shown or a slot id
// nobody holds, so it does not linger for a later window.
TEST(DuziSettingsView, RequestsAreUsedUpOnce)
{
    SettingsTestServices services;
    auto view = services.makeView();
    const auto rings = services.controller.live.value().groups;
    // Tab 4 is stored so that the 0 read further down shows the slot request choosing the tab
    // itself.
    view->storeSubTab(DuziSettingsPage::rings, 4);
    view->setPage(DuziSettingsPage::about);

    services.controller.page.set(DuziSettingsPage::about); // the page already shown
    EXPECT_FALSE(services.controller.page.value());

    services.controller.slot.set(rings[1].layers[0].slots[2].id);
    EXPECT_FALSE(services.controller.slot.value());
    EXPECT_EQ(view->page(), DuziSettingsPage::rings);
    EXPECT_EQ(view->selectedGroupID(), rings[1].id);
    ASSERT_TRUE(view->selectedSlot());
    EXPECT_EQ(view->selectedSlot()->layer, 0);
    EXPECT_EQ(view->selectedSlot()->slot, 2);
    EXPECT_EQ(view->selectedSubTab(), 0); // the only tab with the slot card

    // A slot nobody holds: the request goes, nothing else changes.
    view->setPage(DuziSettingsPage::general);
    services.controller.slot.set(Uuid::random());
    EXPECT_FALSE(services.controller.slot.value());
    EXPECT_EQ(view->page(), DuziSettingsPage::general);
    EXPECT_EQ(view->selectedGroupID(), rings[1].id);
}

// The key is written inside appeared, while the tour waits for the scheduler. Closing the window
// in between therefore counts as seen: the pending call must do nothing once the view is gone, and
// the next window shows what is new instead.
TEST(DuziSettingsView, FirstAppearanceWritesTheIntroductionKeyBeforeTheTour)
{
    SettingsTestServices services;
    auto view = services.makeView();
    view->appeared();
    EXPECT_TRUE(services.defaults.flag(DuziSettingsView::kSeenIntroductionKey));
    EXPECT_FALSE(view->showsWelcomeTour());
    EXPECT_EQ(services.controller.refreshes, 1);
    // Closing before the tour showed: the next window does not start it again.
    view.reset();
    services.scheduler.runPending();
    ASSERT_TRUE(services.defaults.setString(DuziModalLayer::kPendingVersionKey, "2.3.1"));
    view = services.makeView();
    view->appeared();
    services.scheduler.runPending();
    EXPECT_FALSE(view->showsWelcomeTour());
    ASSERT_TRUE(view->modal().whatsNew());
    EXPECT_EQ(view->modal().whatsNew()->context.title(), "Now installed");
    EXPECT_FALSE(services.defaults.contains(DuziModalLayer::kPendingVersionKey));
}

// The app ring is already being edited when appeared runs, so the tour has to end that itself
// before it can show the main rings.
TEST(DuziSettingsView, TheTourStartsOnTheMainRings)
{
    SettingsTestServices services;
    auto view = services.makeView();
    const Uuid profile = Uuid::random();
    DuziConfiguration appRing;
    appRing.groups = {ringNamed("App")};
    services.controller.appRings[profile] = appRing;
    view->editAppDuzi(profile);
    view->appeared();
    services.scheduler.runPending();
    EXPECT_TRUE(view->showsWelcomeTour());
    EXPECT_FALSE(services.controller.editing);
    EXPECT_EQ(view->selectedDuzi().name, "Main");
}

// A rescan posted without the tour is dropped, not saved up: the count is still 0 after a full
// second. While the tour runs, a post counts once at once and once more 0.12 s later, giving 2.
TEST(DuziSettingsView, TourRescanCountsOnlyWhileTheTourRuns)
{
    SettingsTestServices services;
    auto view = services.makeView();
    view->tourRescanPosted();
    services.scheduler.advance(1);
    EXPECT_EQ(view->tourRescan(), 0);
    view->setShowsWelcomeTour(true);
    view->tourRescanPosted();
    EXPECT_EQ(view->tourRescan(), 1);
    services.scheduler.advance(0.12);
    EXPECT_EQ(view->tourRescan(), 2);
}

// Two conditions are kept apart, the application being active and the window being visible, and
// either one failing pauses drawing. The application becomes active again before the window is
// covered, so the second pause comes from the window alone.
TEST(DuziSettingsView, DrawingPausesInTheBackgroundOrWhenCovered)
{
    SettingsTestServices services;
    auto view = services.makeView();
    EXPECT_FALSE(view->metalPaused());
    view->applicationResignedActive();
    EXPECT_TRUE(view->metalPaused());
    view->applicationBecameActive();
    view->windowVisibilityChanged(false);
    EXPECT_TRUE(view->metalPaused());
    view->windowVisibilityChanged(true);
    EXPECT_FALSE(view->metalPaused());
}

// The first call succeeds and reports nothing. With loginRefusal set the fake hands back the
// message and leaves the entry alone, so the view must show the status it reads back and not the
// value asked for.
TEST(DuziSettingsView, ARefusedLoginChangeShowsTheRealStatus)
{
    SettingsTestServices services;
    auto view = services.makeView();
    std::vector<std::string> reports;
    const auto report = [&](const std::string& message) { reports.push_back(message); };
    view->setOpensAtLogin(true, report);
    EXPECT_TRUE(view->opensAtLogin());
    EXPECT_TRUE(reports.empty());
    services.controller.loginRefusal = "The autostart folder cannot be written.";
    view->setOpensAtLogin(false, report);
    EXPECT_TRUE(view->opensAtLogin()); // still on: the entry is still there
    EXPECT_EQ(reports, std::vector<std::string>{"The autostart folder cannot be written."});
}

} // namespace
} // namespace vorn
