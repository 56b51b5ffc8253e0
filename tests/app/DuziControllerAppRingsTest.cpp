// The controller's app rings: the set's edit step, editing one app ring in place of the main rings
// (the stash kept in step, saves into the app ring, nothing lost at quit), the preview's choice of
// app ring, and the stored set across starts.
#include "AppCoreFakes.h"
#include "app/DuziMigrations.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn::test {
namespace {

DuziAppearance lookWithFade(double fade)
{
    DuziAppearance look;
    look.edgeFade = fade;
    return look;
}

// Each call draws a fresh random id, so two profiles with the same name are still distinct and the
// tests find a profile again by its id. Fields not set here keep their defaults.
DuziAppProfile appRing(std::string name, std::vector<DuziGroup> rings)
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.configuration.groups = std::move(rings);
    return profile;
}

std::vector<std::string> ringNames(const DuziConfiguration& configuration)
{
    std::vector<std::string> names;
    for (const auto& ring : configuration.groups) names.push_back(ring.name);
    return names;
}

// An absent key and a document that does not decode both come back as nullopt. The set is returned
// by value, so a pointer from profileByID() lasts only as long as the returned set does.
std::optional<DuziAppProfileSet> storedSet(const MemoryDefaults& defaults)
{
    const auto stored = defaults.rawValue("appProfiles");
    if (!stored) return std::nullopt;
    auto decoded = fromJson<DuziAppProfileSet>(*stored);
    if (!decoded) return std::nullopt;
    return *decoded;
}

// Unlike storedSet(), this takes .value() straight away, so it is only for use once a readable
// main configuration has been stored.
DuziConfiguration storedConfiguration(const MemoryDefaults& defaults)
{
    return fromJson<DuziConfiguration>(defaults.rawValue("configuration").value()).value();
}

// Three main rings, each with a look of its own, and two app rings of two rings each.
struct AppRingsWorld {
    // The order matters: the documents and flags are stored first, because the controller takes
    // its state from the defaults when make() starts it. The function returns void because the
    // ASSERT macros leave it with a bare return.
    void build()
    {
        DuziConfiguration main;
        main.groups = {ringOf("Main", {appSlot("a"), appSlot("b"), appSlot("c"), DuziAction::empty()}),
                       ringOf("Second", {appSlot("d")}), ringOf("Third", {appSlot("e")})};
        // The fades come out as 0.1, 0.2 and 0.1 * 3. Distinct values let a test tell which ring's
        // look ended up where.
        for (std::size_t i = 0; i < main.groups.size(); ++i) main.groups[i].appearanceOverride = lookWithFade(0.1 * (i + 1));
        ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(main)));
        // The guards are set before the start so that the tests do not depend on what a migration
        // would do to the stored documents.
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));

        editor = appRing("Editor ring", {ringOf("Editor", {appSlot("save"), appSlot("open")}),
                                         ringOf("Editor two", {appSlot("find")})});
        browser = appRing("Browser ring", {ringOf("Browser", {appSlot("back")}), ringOf("Browser two", {appSlot("tab")})});
        DuziAppProfileSet set;
        set.profiles = {editor, browser};
        // An assignment ties an application's identifier to an app ring through the profile's id.
        // The same identifiers, such as "org.editor", are what switchAppDuziOn() takes.
        set.assignments = {{"org.editor", "Editor", std::nullopt, editor.id, std::nullopt, std::nullopt},
                           {"org.browser", "Browser", std::nullopt, browser.id, std::nullopt, std::nullopt}};
        ASSERT_TRUE(f.defaults.setDocument("appProfiles", toJson(set)));
        // Marks the choice of a starting set as already made. The load tests at the end cover
        // starts without this flag.
        ASSERT_TRUE(f.defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        controller = &f.make();
        // Calls recorded during the start are dropped, so the tests can compare journal counts
        // with absolute numbers, starting from zero.
        f.journal.calls.clear();
    }
    const DuziConfiguration& live() const { return controller->configuration.value(); }

    ControllerFixture f;
    DuziController* controller = nullptr;
    // These are copies from the time of build(). Their ids stay valid for lookups, but their
    // contents do not follow later edits made through the controller.
    DuziAppProfile editor;
    DuziAppProfile browser;
};

// The world is a separate struct rather than part of the fixture so that the table test below can
// build a new one for each case.
class ControllerAppRings : public ::testing::Test, public AppRingsWorld {
protected:
    void SetUp() override { build(); }
};

TEST_F(ControllerAppRings, TransitionsBetweenTheMainRingsAndAppRings)
{
    // Profile ids are random and exist only once a world is built, so the table names the expected
    // app ring with this enum and the loop turns it into an id.
    enum class Editing { none, editor, browser };
    struct Case {
        const char* name;
        std::function<void(AppRingsWorld&)> act;
        Editing editing;
        bool chosenByHand;
        bool suspended;
        std::vector<std::string> firstRings; // the names of the live rings afterwards
    };
    const std::vector<std::string> mainRings{"Main", "Second", "Third"};
    const std::vector<std::string> editorRings{"Editor", "Editor two"};
    const std::vector<std::string> browserRings{"Browser", "Browser two"};
    const std::vector<Case> cases{
        {"edit", [](auto& t) { t.controller->editAppDuzi(t.editor.id); }, Editing::editor, false, false, editorRings},
        {"edit then end",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             t.controller->endAppDuziEditing();
         },
         Editing::none, false, false, mainRings},
        {"edit a missing app ring", [](auto& t) { t.controller->editAppDuzi(Uuid::random()); }, Editing::none, false,
         false, mainRings},
        {"edit another while one is edited",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             // A second editAppDuzi() is ignored while an app ring is being edited: the editor's
             // rings stay live. Moving straight to another one goes through
             // chooseAppDuziForPreview(), as in the next case.
             t.controller->editAppDuzi(t.browser.id);
         },
         Editing::editor, false, false, editorRings},
        {"choose another",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             // Switches from one app ring to the other without ending the editing in between. The
             // stash must still hold the main rings afterwards, not the editor's, which the
             // mainConfiguration() check in the loop covers.
             t.controller->chooseAppDuziForPreview(t.browser.id, t.browser.configuration.groups[1].id);
         },
         Editing::browser, true, false, browserRings},
        {"choose a missing one ends the editing",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             // An unknown id ends the editing and brings the main rings back. It does not count as
             // a choice by hand, unlike the case above.
             t.controller->chooseAppDuziForPreview(Uuid::random(), std::nullopt);
         },
         Editing::none, false, false, mainRings},
        {"suspend",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             // Suspending ends the editing and puts the main rings back, but leaves a suspended
             // entry in the preview selection for a later resume.
             t.controller->suspendAppDuziPreview();
         },
         Editing::none, true, true, mainRings},
        {"suspend then resume",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             t.controller->suspendAppDuziPreview();
             // A successful resume uses up the suspension: the editor's rings are live again and
             // nothing is left to resume.
             EXPECT_TRUE(t.controller->resumeAppDuziPreview());
         },
         Editing::editor, true, false, editorRings},
        {"resume after the app ring was deleted",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             t.controller->suspendAppDuziPreview();
             const Uuid gone = t.editor.id;
             // The deletion happens while the editing is suspended, so no live ring is affected by
             // it; only the suspended entry still refers to the profile.
             t.controller->editAppProfiles([gone](DuziAppProfileSet& set) {
                 std::erase_if(set.profiles, [&](const DuziAppProfile& p) { return p.id == gone; });
             });
             // With its app ring gone the resume fails, yet it still clears the suspension, so a
             // second try would not meet the same dead entry. The choice by hand stays set.
             EXPECT_FALSE(t.controller->resumeAppDuziPreview());
         },
         Editing::none, true, false, mainRings},
        {"resume while editing leaves the suspension",
         [](auto& t) {
             t.controller->editAppDuzi(t.editor.id);
             t.controller->suspendAppDuziPreview();
             // This edit is accepted because the suspension has already ended the first one.
             t.controller->editAppDuzi(t.browser.id);
             // Refused because the browser's ring is being edited. Here the failure keeps the
             // suspended entry, in contrast to the deleted app ring above, where it is dropped.
             EXPECT_FALSE(t.controller->resumeAppDuziPreview());
         },
         Editing::browser, true, true, browserRings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each row keeps the edits, suspensions and deletions of one case
        // out of the next.
        AppRingsWorld t;
        t.build();
        c.act(t);
        const auto& editing = t.controller->editingProfileID.value();
        switch (c.editing) {
        case Editing::none: EXPECT_FALSE(editing); break;
        case Editing::editor: EXPECT_EQ(editing, t.editor.id); break;
        case Editing::browser: EXPECT_EQ(editing, t.browser.id); break;
        }
        // The stash and the editing identity are set together.
        EXPECT_EQ(t.controller->stashedDefault().has_value(), editing.has_value());
        EXPECT_EQ(t.controller->previewSelection.value().chosenByHand, c.chosenByHand);
        EXPECT_EQ(t.controller->previewSelection.value().suspended.has_value(), c.suspended);
        EXPECT_EQ(ringNames(t.live()), c.firstRings);
        // This holds in each row, whether the main rings are live or stashed: mainConfiguration()
        // gives them either way.
        EXPECT_EQ(ringNames(t.controller->mainConfiguration()), mainRings);
    }
}

TEST_F(ControllerAppRings, ChoosingTheAppRingAlreadyEditedOnlyMovesThePreview)
{
    controller->editAppDuzi(editor.id);
    // An undoable edit gives the test something to lose: starting to edit an app ring clears the
    // undo history, so a depth still at 1 afterwards shows that the editing was not started anew.
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups[1].name = "Renamed"; });
    ASSERT_EQ(controller->undoDepth.value(), 1u);
    // Counted after the edit, so that a save caused by the choice itself would show as a
    // difference.
    const std::size_t saves = f.journal.count("apprings.save");
    controller->chooseAppDuziForPreview(editor.id, editor.configuration.groups[1].id);
    EXPECT_EQ(f.journal.count("apprings.save"), saves);
    EXPECT_EQ(controller->undoDepth.value(), 1u);
    EXPECT_EQ(controller->previewSelection.value().appViewDuziID, editor.configuration.groups[1].id);
    EXPECT_TRUE(controller->previewSelection.value().chosenByHand);
}

TEST_F(ControllerAppRings, AnEqualSetPublishesNothingButAnEditedAppRingIsStillSaved)
{
    int published = 0;
    auto token = controller->appProfiles.subscribe([&](const DuziAppProfileSet&) { ++published; });
    // The assignment changes nothing, so the edited set equals the old one. No subscriber is told,
    // the set is not marked as changed and no save is scheduled.
    controller->editAppProfiles([](DuziAppProfileSet& set) { set.isEnabled = set.isEnabled; });
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(controller->appProfilesDirty());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);

    controller->editAppDuzi(editor.id);
    // Lets timers left from starting the editing run out, so they cannot add to the save count
    // taken below.
    f.scheduler.advance(1.0);
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[1].name = "Renamed"; });
    // The rename above is still waiting for its timer at this point. The empty edit that follows
    // must bring exactly one more save, even though it changes nothing in the set itself.
    const std::size_t saves = f.journal.count("apprings.save");
    controller->editAppProfiles([](DuziAppProfileSet&) {});
    EXPECT_EQ(f.journal.count("apprings.save"), saves + 1); // the pending edit went into the app ring first
    EXPECT_EQ(storedSet(f.defaults)->profileByID(editor.id)->configuration.groups[1].name, "Renamed");
}

TEST_F(ControllerAppRings, EditingStartsWithTheEmptyLayerOfTheFirstRingTrimmedAndSavesIntoTheAppRing)
{
    const DuziConfiguration mainBefore = storedConfiguration(f.defaults);
    // A page adds a layer of placeholders to the app ring's first ring (a stored one is compacted at load).
    const Uuid id = editor.id;
    controller->editAppProfiles(
        [id](DuziAppProfileSet& set) { set.profileByID(id)->configuration.groups[0].layers.push_back(DuziLayer::empty(4)); });
    // This edit of the main rings is deliberately left pending, with an undo step behind it, when
    // the editing starts on the next line.
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups[0].name = "Main edited"; });
    controller->editAppDuzi(editor.id);
    // The main ring's edit was written before the swap and the undo history does not cross it.
    EXPECT_EQ(storedConfiguration(f.defaults).groups[0].name, "Main edited");
    EXPECT_EQ(controller->undoDepth.value(), 0u);
    EXPECT_EQ(controller->requestedSettingsPage.value(), DuziSettingsPage::rings);
    // The first ring had its own layer plus the empty one added above, two in total; the empty one
    // is gone once the editing has started.
    EXPECT_EQ(live().groups[0].layers.size(), 1u);

    controller->editConfiguration([](DuziConfiguration& c) { c.groups[1].layers[0].slots[0].title = "find all"; });
    // Moving the fake clock on by 0.3 is enough for the delayed save to run.
    f.scheduler.advance(0.3);
    // The set is kept in a local because the pointer taken from it on the next line points into
    // it.
    const auto stored = storedSet(f.defaults).value();
    const DuziAppProfile* saved = stored.profileByID(editor.id);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->configuration.groups[0].layers.size(), 1u);
    EXPECT_EQ(saved->configuration.groups[1].layers[0].slots[0].title, "find all");
    // appRing() does not set this mark; it is there after the edited rings were saved into the
    // profile.
    EXPECT_TRUE(saved->isCustomised);
    // "configuration" still holds the main rings, not the app ring.
    EXPECT_EQ(ringNames(storedConfiguration(f.defaults)), (std::vector<std::string>{"Main edited", "Second", "Third"}));
    // Guards against a test that proves nothing: the stored name really was a different one
    // before.
    EXPECT_NE(mainBefore.groups[0].name, "Main edited");
}

TEST_F(ControllerAppRings, ALookChangedWhileEditingReachesTheStashedRingsByPosition)
{
    controller->editAppDuzi(editor.id);
    ASSERT_EQ(live().groups.size(), 2u);
    // Two live rings against three stashed ones: the third main ring takes the second live ring's look.
    controller->editConfiguration([](DuziConfiguration& c) {
        c.appearance.edgeFade = 0.5;
        c.groups[1].appearanceOverride = lookWithFade(0.7);
    });
    ASSERT_TRUE(controller->stashedDefault());
    // The stash exists only while an app ring is edited, so this reference must not be read after
    // endAppDuziEditing() below.
    const DuziConfiguration& stash = *controller->stashedDefault();
    EXPECT_TRUE(controller->stashedLookChanged());
    EXPECT_EQ(stash.appearance.edgeFade, 0.5);
    EXPECT_EQ(live().appearance.edgeFade, 0.5);
    ASSERT_EQ(stash.groups.size(), 3u);
    // The first live ring's look was not touched, so the first main ring keeps its 0.1.
    EXPECT_EQ(stash.groups[0].appearanceOverride->edgeFade, 0.1);
    EXPECT_EQ(stash.groups[1].appearanceOverride->edgeFade, 0.7);
    // Index 2 lies past the last live ring, index 1, so that last ring's look is used and 0.7
    // replaces the third ring's own fade.
    EXPECT_EQ(stash.groups[2].appearanceOverride->edgeFade, 0.7);
    EXPECT_EQ(ringNames(stash), (std::vector<std::string>{"Main", "Second", "Third"}));
    EXPECT_EQ(stash.groups[0].layers[0].slots[0].title, "a"); // the stashed rings keep their slots

    controller->endAppDuziEditing();
    EXPECT_FALSE(controller->stashedLookChanged());
    EXPECT_EQ(live().appearance.edgeFade, 0.5);
    // Unlike the app ring's own edits, the changed look of the main rings is written by the
    // delayed save, so the clock has to move before the stored document is read.
    f.scheduler.advance(0.3);
    EXPECT_EQ(storedConfiguration(f.defaults).appearance.edgeFade, 0.5);
}

TEST_F(ControllerAppRings, AnAppRingSharingRingsWithTheMainRingsMatchesThemByIdentity)
{
    // An app ring made from the main rings in another order: ring looks follow identities.
    const DuziConfiguration main = live();
    // The copied rings keep their identities but stand in another order: live ring 0 is main ring
    // 2, and live ring 1 is main ring 0.
    DuziAppProfile copy = appRing("Copy", {main.groups[2], main.groups[0]});
    controller->editAppProfiles([&](DuziAppProfileSet& set) { set.profiles.push_back(copy); });
    controller->editAppDuzi(copy.id);
    EXPECT_EQ(live().groups[0].appearanceOverride->edgeFade, main.groups[2].appearanceOverride->edgeFade);
    // Matching by position would put 0.9 on the stash's first ring. Matching by identity puts it
    // on the third, which is the same ring as live ring 0.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].appearanceOverride = lookWithFade(0.9); });
    const DuziConfiguration& stash = *controller->stashedDefault();
    EXPECT_EQ(stash.groups[2].appearanceOverride->edgeFade, 0.9);
    EXPECT_EQ(stash.groups[0].appearanceOverride->edgeFade, main.groups[0].appearanceOverride->edgeFade);
    // The second main ring is not in the app ring; the live ring at its place kept its look, so
    // nothing is carried over its own.
    EXPECT_EQ(stash.groups[1].appearanceOverride->edgeFade, main.groups[1].appearanceOverride->edgeFade);
}

TEST_F(ControllerAppRings, EndingWithoutALookChangeWritesNoMainConfiguration)
{
    controller->editAppDuzi(editor.id);
    // The app ring has two rings, the main rings three: renaming must not give the third main ring
    // the second app ring's look.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Only the app ring"; });
    EXPECT_FALSE(controller->stashedLookChanged());
    // Written as a product because 0.1 * 3 in doubles is slightly more than 0.3, and the
    // comparison is exact.
    EXPECT_EQ(controller->stashedDefault()->groups[2].appearanceOverride->edgeFade, 0.1 * 3);
    // Ending the editing writes the renamed ring into the stored set at once: the checks below
    // read it without moving the clock. The main configuration has nothing to save and no timer is
    // left.
    controller->endAppDuziEditing();
    EXPECT_FALSE(controller->hasUnsavedChanges());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    EXPECT_EQ(storedSet(f.defaults)->profileByID(editor.id)->configuration.groups[0].name, "Only the app ring");
    EXPECT_EQ(live().groups[0].name, "Main");
}

TEST_F(ControllerAppRings, QuittingWhileAnAppRingIsEditedKeepsBothDocuments)
{
    controller->editAppDuzi(editor.id);
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Edited at quit"; });
    // The look is shared while an app ring is edited, so this one change has to reach both stored
    // documents, while the renamed ring belongs only in the app ring.
    controller->editLook([](DuziAppearance& look) { look.edgeFade = 0.33; });
    // Has to end the editing and write both documents itself, since no later timer would run.
    controller->prepareForQuit(); // before the save timer fires
    EXPECT_FALSE(controller->editingProfileID.value());
    const DuziConfiguration main = storedConfiguration(f.defaults);
    EXPECT_EQ(main.appearance.edgeFade, 0.33);
    EXPECT_EQ(main.groups[0].name, "Main");
    const auto set = storedSet(f.defaults).value();
    EXPECT_EQ(set.profileByID(editor.id)->configuration.groups[0].name, "Edited at quit");
    EXPECT_EQ(set.profileByID(editor.id)->configuration.appearance.edgeFade, 0.33);
}

TEST_F(ControllerAppRings, ClaimsFollowTheSetsTriggersButNeverAnAppRingBeingEdited)
{
    controller->setAppDuziTargeting(DuziAppTargeting::underPointer);
    // The number in the entry tells the two sets of rings apart in this test: the main
    // configuration has three rings, the editor's app ring two. Changing the targeting alone
    // rebuilds nothing.
    EXPECT_EQ(f.journal.count("claims.rebuild 3"), 0u);
    controller->setAppRingsEnabled(false);
    EXPECT_EQ(f.journal.count("claims.rebuild 3"), 1u);
    controller->switchAppDuziOn("org.editor", false);
    EXPECT_EQ(f.journal.count("claims.rebuild 3"), 2u);
    EXPECT_EQ(controller->appProfiles.value().disabledApps, (std::vector<std::string>{"org.editor"}));

    controller->editAppDuzi(editor.id);
    // Gives the app ring a keystroke of its own, so that claims built from the live rings by
    // mistake would differ from those of the main rings.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].keystroke = DuziKeystroke{3, 0x100000}; });
    controller->switchAppDuziOn("org.editor", true);
    EXPECT_EQ(f.journal.count("claims.rebuild 2"), 0u); // never with the app ring's rings
    controller->endAppDuziEditing();
    // The count goes from 2 to 3: switching the app back on and ending the editing bring one more
    // rebuild between them, made with the three main rings.
    EXPECT_EQ(f.journal.count("claims.rebuild 3"), 3u);
}

TEST_F(ControllerAppRings, AChangeOfTheEditedAppRingReachesTheLiveRingsUntilItIsDeleted)
{
    controller->editAppDuzi(editor.id);
    const Uuid id = editor.id;
    // Changes the edited profile through the set rather than through the live configuration; the
    // controller has to carry the change over to the live rings.
    controller->editAppProfiles([id](DuziAppProfileSet& set) { set.profileByID(id)->configuration.groups[1].name = "From the page"; });
    EXPECT_EQ(live().groups[1].name, "From the page");
    controller->editAppProfiles([id](DuziAppProfileSet& set) {
        std::erase_if(set.profiles, [&](const DuziAppProfile& p) { return p.id == id; });
    });
    EXPECT_EQ(live().groups[1].name, "From the page"); // stays until the editing ends
    controller->endAppDuziEditing();
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Main", "Second", "Third"}));
    // Of the two profiles only the browser's is left. Ending the editing must not write the live
    // rings back as a profile that was deleted.
    EXPECT_EQ(storedSet(f.defaults)->profiles.size(), 1u);
}

TEST_F(ControllerAppRings, AStoredSetSurvivesARestart)
{
    controller->setAppDuziTargeting(DuziAppTargeting::underPointer);
    // Writes the new targeting now instead of waiting for the save timer, so that the copied
    // documents contain it.
    controller->saveNow();
    // A second fixture with defaults of its own stands for the next start. Only the three stored
    // values are carried across, so an equal set can only have come from storage.
    ControllerFixture again;
    for (const auto& key : {"configuration", "appProfiles", "vorn.appRingsDecided"})
        ASSERT_TRUE(again.defaults.setRawValue(key, f.defaults.rawValue(key).value()));
    DuziController& restarted = again.make();
    EXPECT_EQ(restarted.appProfiles.value(), controller->appProfiles.value());
    EXPECT_EQ(restarted.appProfiles.value().profiles.size(), 2u);
}

// --- Loading, without the fixture's stored set ------------------------------------------------

TEST(ControllerAppRingsLoad, AnUpgradingUserGetsTheStartingSetOnce)
{
    // A stored configuration without a stored set or the decided flag is what marks an upgrading
    // user here. The new user in the next test has none of the three.
    ControllerFixture f;
    DuziConfiguration mine;
    mine.groups = {ringOf("Mine", {appSlot("a")})};
    ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(mine)));
    DuziController& first = f.make();
    EXPECT_FALSE(first.appProfiles.value().isEnabled);
    EXPECT_TRUE(f.defaults.flag("vorn.appRingsDecided"));
    ASSERT_TRUE(storedSet(f.defaults));
    EXPECT_FALSE(storedSet(f.defaults)->isEnabled);

    // The user switches them on; the next start does not write the starting set again.
    first.setAppRingsEnabled(true);
    first.saveNow();
    // The first controller is destroyed before the second one starts on the same defaults, so the
    // reference `first` must not be used from here on.
    f.controller.reset();
    DuziController& second = f.make();
    // The starting set is switched off, so writing it a second time would show up here as false.
    EXPECT_TRUE(second.appProfiles.value().isEnabled);
    EXPECT_TRUE(storedSet(f.defaults)->isEnabled);
}

TEST(ControllerAppRingsLoad, ANewUserAndANewerSetKeepTheStandardSet)
{
    {
        ControllerFixture f;
        DuziController& controller = f.make();
        EXPECT_EQ(controller.appProfiles.value(), DuziAppProfileSet::defaultSet());
        // A new user's standard set lives only in memory: the start records that the decision was
        // made but stores no set.
        EXPECT_FALSE(f.defaults.contains("appProfiles"));
        EXPECT_TRUE(f.defaults.flag("vorn.appRingsDecided"));
    }
    {
        ControllerFixture f;
        Json newer = toJson(DuziAppProfileSet::defaultSet());
        // Version 3 is taken as a format too new to read, so the controller falls back to the
        // standard set instead of using parts of the document.
        newer["version"] = 3;
        newer["isEnabled"] = false;
        ASSERT_TRUE(f.defaults.setDocument("appProfiles", newer));
        DuziController& controller = f.make();
        EXPECT_EQ(controller.appProfiles.value(), DuziAppProfileSet::defaultSet());
        // The unread document is kept unchanged under a key of its own, and the fallback is not
        // marked for saving.
        EXPECT_EQ(f.defaults.rawValue("appProfiles.unreadable"), newer);
        EXPECT_FALSE(controller.appProfilesDirty());
        EXPECT_NE(f.logText().find("app rings: the stored app rings could not be read"), std::string::npos);
    }
}

} // namespace
} // namespace vorn::test
