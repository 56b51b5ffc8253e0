// The capsules over the preview: when the screen-recording hint is due and how its dismissals and
// its allow button are kept, and what the fill offer and the app-ring note say over a small set of
// app rings whose copies are missing, empty, partly filled or complete.

#include <gtest/gtest.h>

#include "SettingsTestServices.h"
#include "settings/preview/DuziFillOffers.h"

namespace vorn {
namespace {

using test::ringNamed;

// Two fixtures share the fake settings services. The first builds views whose permission check,
// request and privacy pane are callbacks into its own fields, so a test can play the system's
// answers and count the calls; each view stands for one window, and only the stored defaults carry
// over between them. The second fills a profile set with app rings copied from the main ones, then
// asks for the offer or note from the view's state and that set. The offer belongs to the main
// rings, the note to an app ring being edited.
class DuziPreviewHintTest : public ::testing::Test {
protected:
    std::unique_ptr<DuziSettingsView> viewWithoutGrant()
    {
        // The callbacks read the fixture's fields when they are called, not when the view is
        // built, so a test can change an answer while the view is open. They capture the fixture,
        // which outlives the views because those are locals of the test body.
        return std::make_unique<DuziSettingsView>(DuziSettingsViewServices{
            services.controller, services.defaults, services.scheduler, services.jump, services.glow,
            services.interface, services.log, [this] { return granted; }, true,
            [this] {
                ++requests;
                return grantOnRequest;
            },
            [this] { ++panesOpened; }});
    }

    test::SettingsTestServices services;
    bool granted = false;
    // What a request returns, kept apart from what the check reports, so a request can be granted
    // while the check still says no.
    bool grantOnRequest = false;
    int requests = 0;
    int panesOpened = 0;
};

TEST_F(DuziPreviewHintTest, DueOnlyWithoutTheGrantOrALiveCaptureOnTheRingsPageWithNothingOver)
{
    auto view = viewWithoutGrant();
    EXPECT_TRUE(view->previewHintVisible(false));
    EXPECT_FALSE(view->previewHintVisible(true)) << "the desktop is captured live already";

    struct Case {
        const char* what;
        std::function<void(DuziSettingsView&)> cover;
        // Each row has to take its cover away again, because the next one starts from a visible
        // hint on the same view.
        std::function<void(DuziSettingsView&)> uncover;
    } cases[] = {
        {"another page", [](DuziSettingsView& v) { v.setPage(DuziSettingsPage::general); },
         [](DuziSettingsView& v) { v.setPage(DuziSettingsPage::rings); }},
        {"the tour", [](DuziSettingsView& v) { v.setShowsWelcomeTour(true); },
         [](DuziSettingsView& v) { v.setShowsWelcomeTour(false); }},
        {"the changelog", [](DuziSettingsView& v) { v.modal().openChangelog(); },
         [](DuziSettingsView& v) { v.modal().dismissAll(); }},
        {"troubleshooting", [](DuziSettingsView& v) { v.modal().openTroubleshooting(); },
         [](DuziSettingsView& v) { v.modal().dismissAll(); }},
        {"what's new", [](DuziSettingsView& v) { v.modal().presentWhatsNew(DuziWhatsNewRequest{"3.0", {}, {}, {}}); },
         [](DuziSettingsView& v) { v.modal().dismissAll(); }},
    };
    for (const Case& c : cases) {
        c.cover(*view);
        EXPECT_FALSE(view->previewHintVisible(false)) << c.what;
        c.uncover(*view);
        EXPECT_TRUE(view->previewHintVisible(false)) << "back after " << c.what;
    }
    // A popout (the symbol picker, the fill sheet) does not hide it.
    view->modal().presentPopout(DuziPopoutRequest{"symbols", {}});
    EXPECT_TRUE(view->previewHintVisible(false));

    granted = true;
    // Changing the field only changes what the callback would answer; the activation call makes
    // the view ask again.
    view->applicationBecameActive();
    EXPECT_FALSE(view->previewHintVisible(false)) << "the grant read again on activation";
}

TEST_F(DuziPreviewHintTest, ThreeDismissalsAcrossWindowsKeepItAwayForGood)
{
    for (int window = 1; window <= 3; ++window) {
        // The view is destroyed at the end of each pass, so the count can reach the next window
        // only through the defaults. It reads 1, 2 and 3 in turn, and a missing key would show as
        // -1.
        auto view = viewWithoutGrant();
        EXPECT_TRUE(view->previewHintVisible(false)) << "window " << window;
        view->dismissPreviewHint();
        EXPECT_FALSE(view->previewHintVisible(false)) << "gone for the rest of window " << window;
        EXPECT_EQ(services.defaults.integer(DuziSettingsView::kPreviewHintKey).value_or(-1), window);
    }
    auto fourth = viewWithoutGrant();
    EXPECT_EQ(fourth->previewHintDismissals(), 3);
    // Hidden from the start, with no dismissal in this window: the stored count of 3 is enough.
    EXPECT_FALSE(fourth->previewHintVisible(false));
}

TEST_F(DuziPreviewHintTest, AllowAsksOnceOpensThePaneOnARefusalAndReadsTheGrantAgain)
{
    auto view = viewWithoutGrant();
    view->allowScreenRecording();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(panesOpened, 1) << "refused: the privacy settings open";
    EXPECT_TRUE(view->previewHintAsked());
    EXPECT_TRUE(view->previewHintVisible(false)) << "it stays, now asking for a reopen";

    // The first view is still open here, so having asked belongs to one view and is not shared
    // through the defaults.
    auto next = viewWithoutGrant();
    EXPECT_FALSE(next->previewHintAsked()) << "a new window offers the button again";

    grantOnRequest = true;
    next->allowScreenRecording();
    // The count runs over both views, so it stays at the 1 left by the earlier refusal.
    EXPECT_EQ(panesOpened, 1) << "granted: no pane";
    granted = true; // the preflight now agrees
    // The request succeeds both times, but only now does the check agree, and the hint goes once
    // the view has read it.
    next->allowScreenRecording();
    EXPECT_FALSE(next->previewHintVisible(false));
}

class DuziFillOffersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DuziConfiguration main;
        main.groups = {ringNamed("Main", 2), ringNamed("Second", 2), ringNamed("Third", 2)};
        services.controller.live.set(main);
        set.isEnabled = true;
    }
    // An app ring whose copy of Second is as given: absent, or with that many of its 2 seats filled.
    Uuid addApp(const std::string& name, std::optional<int> filledSecond, std::optional<int> filledThird = 2)
    {
        const DuziConfiguration& main = services.controller.live.value();
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = name;
        // The copies keep the ids of the main rings they were made from. The first ring is always
        // copied, so an app differs from the main rings only in Second and Third.
        profile.configuration.groups.push_back(main.groups[0]);
        const auto copy = [&](const DuziGroup& ring, std::optional<int> filled) {
            // No value and 0 are different cases: the first leaves the ring out of the profile,
            // the second adds a copy with nothing filled in.
            if (!filled) return;
            DuziGroup ringCopy = ring;
            for (int i = 0; i < *filled; ++i) {
                // The index is not checked, so a count must not exceed the 2 seats these rings are
                // made with.
                DuziAction& slot = ringCopy.layers[0].slots[i];
                slot.kind = DuziActionKind::link;
                slot.target = "https://example.org/" + std::to_string(i);
                slot.title = "Tool " + std::to_string(i);
            }
            profile.configuration.groups.push_back(ringCopy);
        };
        copy(main.groups[1], filledSecond);
        copy(main.groups[2], filledThird);
        // The set takes a copy of the profile, so both rings have to be added before this.
        set.profiles.push_back(profile);
        DuziAppAssignment assignment;
        assignment.bundleID = name + ".desktop";
        assignment.name = name;
        assignment.profileID = profile.id;
        set.assignments.push_back(assignment);
        // The controller gets the same rings under the same id, so that editAppDuzi can open them;
        // the offer and the note are given the set.
        services.controller.appRings[profile.id] = profile.configuration;
        return profile.id;
    }
    void select(std::size_t ring) { view->selectGroup(services.controller.live.value().groups[ring].id); }

    test::SettingsTestServices services;
    // Built before SetUp puts the main rings in place, so a test that needs a ring selected calls
    // select itself.
    std::unique_ptr<DuziSettingsView> view = services.makeView();
    DuziAppProfileSet set;
};

TEST_F(DuziFillOffersTest, TheOfferCountsAppsWhoseCopyIsMissingEmptyOrPartial)
{
    addApp("Complete", 2);
    // The offer is about the selected ring, here Second. Third is complete in each app added, as
    // its count defaults to 2.
    select(1);
    EXPECT_EQ(DuziFillOffers::offer(*view, set), std::nullopt) << "every copy complete";

    addApp("Empty", 0);
    auto offer = DuziFillOffers::offer(*view, set);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->name, "Second");
    EXPECT_EQ(offer->countText(), "1 app to fill");
    EXPECT_EQ(offer->help(), "Some apps have no copy of Second, or an empty one. See which, and fill them.");

    addApp("Missing", std::nullopt);
    addApp("Partial", 1);
    offer = DuziFillOffers::offer(*view, set);
    ASSERT_TRUE(offer);
    // Empty, Missing and Partial count once each; Complete is left out.
    EXPECT_EQ(offer->countText(), "3 apps to fill");
    EXPECT_EQ(offer->duziID, services.controller.live.value().groups[1].id);

    // The names match the assignments' ids, the app name plus ".desktop". With these three
    // disabled only Complete is left, which has nothing to fill.
    set.disabledApps = {"Empty.desktop", "Missing.desktop", "Partial.desktop"};
    EXPECT_EQ(DuziFillOffers::offer(*view, set), std::nullopt) << "apps that cannot be filled do not count";
    set.disabledApps.clear();

    set.isEnabled = false;
    EXPECT_EQ(DuziFillOffers::offer(*view, set), std::nullopt) << "app rings off";
    set.isEnabled = true;

    services.controller.editAppDuzi(set.profiles.front().id);
    EXPECT_EQ(DuziFillOffers::offer(*view, set), std::nullopt) << "no offer while an app ring is edited";
}

TEST_F(DuziFillOffersTest, TheNoteSaysWhatTheEditedAppsCopyLacks)
{
    const Uuid missing = addApp("Mail", std::nullopt);
    const Uuid partial = addApp("Notes", 1);
    const Uuid empty = addApp("Music", 0);
    const Uuid complete = addApp("Maps", 2);
    const auto& main = services.controller.live.value().groups;
    // The ids are copied out before the loop starts switching the controller between app rings.
    const Uuid first = main[0].id, second = main[1].id;

    EXPECT_EQ(DuziFillOffers::note(*view, set), std::nullopt) << "no note over the main rings";

    struct Case {
        Uuid profile;
        Uuid shownFor;
        std::optional<std::string> text;
    } cases[] = {
        {missing, second, "Mail has no Second yet"},
        {partial, second, "Notes has empty seats on Second"},
        {empty, second, "Music has nothing on Second yet"},
        {complete, second, std::nullopt},
        {empty, first, std::nullopt}, // the first main ring opens the app's own ring
    };
    for (const Case& c : cases) {
        services.controller.endAppDuziEditing();
        services.controller.editAppDuzi(c.profile);
        // Names the main ring whose copy the note is about. The same Music profile has a note for
        // Second and none for the first ring.
        services.controller.shownFor = c.shownFor;
        const auto note = DuziFillOffers::note(*view, set);
        ASSERT_EQ(note.has_value(), c.text.has_value()) << c.text.value_or("none");
        // The assertion above has made sure that both sides agree, so past this line the expected
        // text has a value.
        if (!note) continue;
        EXPECT_EQ(note->text, *c.text);
        EXPECT_EQ(note->profileID, c.profile);
    }

    services.controller.endAppDuziEditing();
    services.controller.editAppDuzi(missing);
    services.controller.shownFor = second;
    EXPECT_EQ(DuziFillOffers::note(*view, set)->help, "Until it is filled, Second opens Mail\u2019s own ring, in Second\u2019s look.");
    // Only the assignment goes; the profile, still named Mail, stays in the set. The app's name is
    // therefore taken from the assignment, and the note falls back to "This app" without one.
    std::erase_if(set.assignments, [&](const DuziAppAssignment& a) { return a.profileID == missing; });
    const auto orphan = DuziFillOffers::note(*view, set);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->appName, "This app");
    EXPECT_EQ(orphan->text, "This app has no Second yet");
    EXPECT_EQ(orphan->help, "Until it is filled, Second opens This app\u2019s own ring, in Second\u2019s look.");
}

} // namespace
} // namespace vorn
