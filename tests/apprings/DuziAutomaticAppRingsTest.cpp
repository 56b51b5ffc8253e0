#include "apprings/DuziAutomaticAppRings.h"

#include "AppRingTestSupport.h"
#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziRunConfiguration.h"
#include "model/DuziImportChecks.h"
#include "model/DuziText.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleRing;

// Two main rings with triggers of every kind; the first has the given layout.
DuziConfiguration mainRings(std::vector<std::size_t> layout = {8})
{
    DuziConfiguration main;
    DuziGroup first = simpleRing("Main");
    first.layers.clear();
    for (auto seats : layout) first.layers.push_back(DuziLayer::empty(seats));
    first.keystroke = DuziKeystroke{1, DuziKeystroke::controlFlag};
    first.mouseButton = 4;
    first.appHidButton = DuziHIDSignature{9, 5, "Pad"};
    DuziGroup second = simpleRing("Second", 6);
    second.globalMouseButton = 5;
    second.layers[0].slots[0] = DuziAction::empty();
    second.layers[0].slots[0].kind = DuziActionKind::link;
    second.layers[0].slots[0].target = "https://example.org";
    main.groups = {first, second};
    return main;
}

DuziMenuCommandsRead noMenus()
{
    return [] { return std::vector<DuziDiscoveredCommand>{}; };
}

DuziAppRingRequest app(std::string bundleID, std::optional<std::string> name = "Editor")
{
    return {std::move(bundleID), std::move(name), std::string("/apps/editor.desktop"), std::string("vorn")};
}

TEST(DuziAutomaticAppRings, Staleness)
{
    using Layout = std::vector<std::size_t>;
    struct Case {
        const char* what;
        Layout mainLayout;
        std::optional<std::vector<std::int64_t>> recorded;
        std::optional<bool> usedMenus;
        std::int64_t version;
        bool automatic, customised, stale;
        std::optional<bool> menusPending = std::nullopt;
    };
    const Case cases[] = {
        {"no layout recorded, [8], menus used", {8}, std::nullopt, true, 2, true, false, false},
        {"no layout recorded, [8, 8]", {8, 8}, std::nullopt, true, 2, true, false, true},
        {"menus not used, [12]", {12}, std::vector<std::int64_t>{12}, false, 2, true, false, true},
        {"menus not used, [8]", {8}, std::vector<std::int64_t>{8}, false, 2, true, false, false},
        {"menus asked, [12]", {12}, std::vector<std::int64_t>{12}, std::nullopt, 2, true, false, false},
        {"version 1", {8}, std::vector<std::int64_t>{8}, true, 1, true, false, true},
        {"layout count differs", {8, 4}, std::vector<std::int64_t>{8, 5}, true, 2, true, false, true},
        {"customised", {12}, std::nullopt, false, 1, true, true, false},
        {"made by hand", {12}, std::nullopt, false, 1, false, false, false},
        {"menus still coming, [8]", {8}, std::vector<std::int64_t>{8}, std::nullopt, 2, true, false, true, true},
        {"menus still coming after some came", {8}, std::vector<std::int64_t>{8}, true, 2, true, false, true, true},
        {"menus still coming, customised", {8}, std::vector<std::int64_t>{8}, std::nullopt, 2, true, true, false, true},
        {"menus still coming, made by hand", {8}, std::vector<std::int64_t>{8}, std::nullopt, 2, false, false, false, true},
        {"menus came", {8}, std::vector<std::int64_t>{8}, true, 2, true, false, false, false},
    };
    for (const auto& c : cases) {
        DuziAppProfile profile;
        profile.isAutomatic = c.automatic;
        profile.isCustomised = c.customised;
        profile.generated = DuziGeneratedButtons{};
        profile.generated->version = c.version;
        profile.generated->layout = c.recorded;
        profile.generated->usedMenus = c.usedMenus;
        profile.generated->menusPending = c.menusPending;
        EXPECT_EQ(needsGenerating(profile, mainRings(c.mainLayout)), c.stale) << c.what;
    }
    DuziAppProfile unrecorded;
    unrecorded.isAutomatic = true;
    EXPECT_TRUE(needsGenerating(unrecorded, mainRings()));
}

TEST(DuziAutomaticAppRings, ANewRingCopiesTheMainRingsWithoutTriggersAndIsAssigned)
{
    const DuziConfiguration main = mainRings({8});
    DuziAppProfileSet set;
    const auto made = ensureAppDuzi(set, app("org.gnome.TextEditor", "  Text Editor "), main, noMenus());
    ASSERT_TRUE(made);
    ASSERT_EQ(set.profiles.size(), 1u);
    const DuziAppProfile& profile = set.profiles[0];
    EXPECT_EQ(*made, profile);
    EXPECT_EQ(profile.name, "Text Editor");
    EXPECT_TRUE(profile.isAutomatic);
    EXPECT_FALSE(profile.isCustomised);
    const auto& rings = profile.configuration.groups;
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].id, main.groups[0].id);
    EXPECT_EQ(rings[0].name, "Text Editor");
    EXPECT_GT(rings[0].configuredCount(), 0u) << "the first ring is planned";
    EXPECT_EQ(rings[1].id, main.groups[1].id);
    EXPECT_EQ(rings[1].layers, main.groups[1].layers);
    for (const auto& ring : rings) {
        EXPECT_FALSE(ring.hasShortcut);
        EXPECT_FALSE(ring.keystroke || ring.mouseButton || ring.appHidButton || ring.globalMouseButton);
    }
    ASSERT_TRUE(profile.generated);
    EXPECT_EQ(profile.generated->version, 2);
    EXPECT_EQ(profile.generated->layout, (std::vector<std::int64_t>{8}));
    EXPECT_EQ(profile.generated->wanted, std::optional<std::int64_t>(8));
    EXPECT_EQ(profile.generated->usedMenus, std::optional<bool>(false));
    ASSERT_EQ(set.assignments.size(), 1u);
    EXPECT_EQ(set.assignments[0].bundleID, "org.gnome.TextEditor");
    EXPECT_EQ(set.assignments[0].name, "Text Editor");
    EXPECT_EQ(set.assignments[0].path, std::optional<std::string>("/apps/editor.desktop"));
    EXPECT_EQ(set.assignments[0].profileID, profile.id);
    EXPECT_EQ(validationProblem(profile), std::nullopt);
}

TEST(DuziAutomaticAppRings, RefusalsLeaveTheSetUnchanged)
{
    DuziAppProfileSet base;
    base.disabledApps = {"org.off"};
    struct Case {
        const char* what;
        DuziAppRingRequest request;
        bool enabled = true;
        bool noMainRings = false;
    };
    const Case cases[] = {
        {"app rings off", app("org.editor"), false},
        {"switched off", app("org.off")},
        {"no identifier", {std::nullopt, "Editor", std::nullopt, "vorn"}},
        {"empty identifier", app("")},
        {"the program itself", app("vorn")},
        {"no main rings", app("org.editor"), true, true},
    };
    for (const auto& c : cases) {
        DuziAppProfileSet set = base;
        set.isEnabled = c.enabled;
        const DuziAppProfileSet before = set;
        EXPECT_FALSE(ensureAppDuzi(set, c.request, c.noMainRings ? DuziConfiguration{} : mainRings(), noMenus())) << c.what;
        EXPECT_EQ(set, before) << c.what;
    }
}

TEST(DuziAutomaticAppRings, NamesAndTheLimitOfTwoHundredRings)
{
    const DuziConfiguration main = mainRings();
    DuziAppProfileSet set;
    ensureAppDuzi(set, app("org.one", "Editor"), main, noMenus());
    ensureAppDuzi(set, app("org.two", "editor"), main, noMenus());
    ensureAppDuzi(set, app("org.three", " "), main, noMenus());
    ASSERT_EQ(set.profiles.size(), 3u);
    EXPECT_EQ(set.profiles[1].name, "editor 2");
    EXPECT_EQ(set.profiles[2].name, "org.three");
    EXPECT_EQ(set.assignments[2].name, "org.three");

    DuziAppProfileSet full;
    for (int i = 0; i < 200; ++i) full.profiles.push_back(testing::simpleAppRing("Ring " + std::to_string(i)));
    full.assignments.push_back(linkTo(full.profiles[0], "org.gone"));
    full.assignments[0].profileID = Uuid::random(); // a stale assignment to a missing ring
    EXPECT_FALSE(ensureAppDuzi(full, app("org.gone"), main, noMenus()));
    EXPECT_EQ(full.profiles.size(), 200u);
    EXPECT_TRUE(full.assignments.empty());
}

TEST(DuziAutomaticAppRings, AVeryLongAppNameGivesARingThatExportsAndImports)
{
    DuziAppProfileSet set;
    const std::string longName(300, 'x');
    const auto made = ensureAppDuzi(set, app("org.long", longName), mainRings(), noMenus());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->configuration.groups[0].name.size(), DuziAppProfile::maximumNameLength);
    const auto data = exportData(set, made->id);
    ASSERT_TRUE(data);
    DuziAppProfileSet other;
    EXPECT_TRUE(importShared(other, *data).ok());
}

TEST(DuziAutomaticAppRings, ReplanningKeepsNamesAndOtherRingsAndDropsTheLedger)
{
    DuziConfiguration main = mainRings({8});
    DuziAppProfileSet set;
    ASSERT_TRUE(ensureAppDuzi(set, app("org.gnome.TextEditor"), main, noMenus()));
    DuziAppProfile& profile = set.profiles[0];
    profile.configuration.groups[0].name = "Kept";
    profile.configuration.groups[1].layers = {DuziLayer::empty(3)};
    profile.smart = DuziSmartLedger{};
    const auto secondBefore = profile.configuration.groups[1];

    main.groups[0].layers = {DuziLayer::empty(8), DuziLayer::empty(4)};
    regenerateStaleRings(set, main);
    const DuziAppProfile& replanned = set.profiles[0];
    EXPECT_EQ(replanned.configuration.groups[0].name, "Kept");
    EXPECT_EQ(replanned.configuration.groups[1], secondBefore);
    EXPECT_FALSE(replanned.smart);
    EXPECT_EQ(replanned.generated->layout, (std::vector<std::int64_t>{8, 4}));
    EXPECT_EQ(replanned.generated->usedMenus, std::optional<bool>(false));
    EXPECT_TRUE(needsGenerating(replanned, main)) << "twelve seats planned from the tables wait for the menus";

    // A ring shared by two apps, a customised ring and a hand-made ring are never planned again.
    for (int variant = 0; variant < 3; ++variant) {
        DuziAppProfileSet other = set;
        if (variant == 0) other.assignments.push_back(linkTo(other.profiles[0], "org.second"));
        if (variant == 1) other.profiles[0].isCustomised = true;
        if (variant == 2) other.profiles[0].isAutomatic = false;
        const DuziAppProfileSet before = other;
        regenerateStaleRings(other, mainRings({12}));
        EXPECT_EQ(other, before) << variant;
        ensureAppDuzi(other, app("org.gnome.TextEditor"), mainRings({12}), noMenus());
        EXPECT_EQ(other, before) << variant;
    }
}

TEST(DuziAutomaticAppRings, OpeningsOverAnAppWithoutMenusPlanOnce)
{
    const DuziConfiguration main = mainRings({12});
    const RunningApp running{"org.example.Plain", "Plain", 42, true, false, ""};
    int reads = 0;
    const DuziRunningAppMenus menus = [&reads](const RunningApp&) {
        ++reads;
        return std::vector<DuziDiscoveredCommand>{};
    };
    DuziAppProfileSet set;
    ASSERT_TRUE(makeAppDuziOnOpen(set, app("org.example.Plain"), main, running, menus));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(set.profiles[0].generated->usedMenus, std::nullopt);
    const DuziAppProfileSet after = set;
    for (int i = 0; i < 2; ++i) makeAppDuziOnOpen(set, app("org.example.Plain"), main, running, menus);
    EXPECT_EQ(set, after);
    EXPECT_EQ(reads, 1);

    // Menus that give commands are recorded as used.
    DuziAppProfileSet withMenus;
    makeAppDuziOnOpen(withMenus, app("org.example.Menus"), main, running, [](const RunningApp&) {
        return std::vector<DuziDiscoveredCommand>{{"Frobnicate", 3, DuziKeystroke::controlFlag, true}};
    });
    EXPECT_EQ(withMenus.profiles[0].generated->usedMenus, std::optional<bool>(true));
}

// A ring that opens while the app's menus are still on their way opens with what the tables give, and
// the next opening plans it again from the menus that have come meanwhile; a ring the user changed in
// the meantime is theirs and stays as it is.
TEST(DuziAutomaticAppRings, MenusThatComeTooLateFillTheRingAtTheNextOpening)
{
    const DuziConfiguration main = mainRings({8});
    const RunningApp running{"org.example.Slow", "Slow", 42, true, false, ""};
    const std::vector<DuziDiscoveredCommand> menuCommands{{"Save", 1, DuziKeystroke::controlFlag, true},
                                                          {"Select All", 0, DuziKeystroke::controlFlag, true}};
    DuziMenuRead answer = DuziMenuRead::cameTooLate();
    int reads = 0;
    const DuziRunningAppMenus menus = [&](const RunningApp&) {
        ++reads;
        return answer;
    };
    const auto fromMenus = [](const DuziAppProfile& profile) {
        return profile.generated->summary.find("menu") != std::string::npos;
    };

    DuziAppProfileSet set;
    ASSERT_TRUE(makeAppDuziOnOpen(set, app("org.example.Slow"), main, running, menus));
    const DuziAppProfile first = set.profiles[0];
    EXPECT_GT(first.configuration.groups[0].configuredCount(), 0u) << "the ring opens with what the tables give";
    EXPECT_FALSE(fromMenus(first));
    EXPECT_EQ(first.generated->menusPending, std::optional<bool>(true));
    EXPECT_TRUE(needsGenerating(first, main));

    // Loading plans from the tables only: the same layout gives the same ring, and a new layout keeps
    // the menus owed.
    DuziAppProfileSet loaded = set;
    regenerateStaleRings(loaded, main);
    EXPECT_EQ(loaded, set);
    regenerateStaleRings(loaded, mainRings({8, 4}));
    EXPECT_EQ(loaded.profiles[0].generated->layout, (std::vector<std::int64_t>{8, 4}));
    EXPECT_EQ(loaded.profiles[0].generated->menusPending, std::optional<bool>(true));

    // The user changed the ring before the menus came: nothing is planned over it.
    DuziAppProfileSet edited = set;
    edited.profiles[0].isCustomised = true;
    const DuziAppProfileSet editedBefore = edited;
    answer = DuziMenuRead(menuCommands);
    makeAppDuziOnOpen(edited, app("org.example.Slow"), main, running, menus);
    EXPECT_EQ(edited, editedBefore);

    // The menus have come: the next opening fills the ring from them, and then it is settled.
    const auto readsBefore = reads;
    const auto filled = makeAppDuziOnOpen(set, app("org.example.Slow"), main, running, menus);
    ASSERT_TRUE(filled);
    EXPECT_EQ(reads, readsBefore + 1);
    EXPECT_EQ(filled->id, first.id);
    EXPECT_TRUE(fromMenus(*filled)) << filled->generated->summary;
    EXPECT_EQ(filled->generated->usedMenus, std::optional<bool>(true));
    EXPECT_EQ(filled->generated->menusPending, std::nullopt);
    EXPECT_FALSE(needsGenerating(*filled, main));
    const DuziAppProfileSet settled = set;
    makeAppDuziOnOpen(set, app("org.example.Slow"), main, running, menus);
    EXPECT_EQ(set, settled);
    EXPECT_EQ(reads, readsBefore + 1);

    // A read that stopped at its deadline used what it had and still owes the rest.
    DuziAppProfileSet partly;
    answer = DuziMenuRead::cameTooLate({menuCommands[0]});
    makeAppDuziOnOpen(partly, app("org.example.Slow"), main, running, menus);
    EXPECT_TRUE(fromMenus(partly.profiles[0]));
    EXPECT_EQ(partly.profiles[0].generated->usedMenus, std::optional<bool>(true));
    EXPECT_EQ(partly.profiles[0].generated->menusPending, std::optional<bool>(true));
}

TEST(DuziAutomaticAppRings, OfferedButtonsLeaveOutWhatTheRingHolds)
{
    DuziGroup ring = simpleRing("Ring", 2);
    const auto all = previewAppDuziButtons("org.gnome.TextEditor", ring, std::nullopt, {});
    ASSERT_GE(all.size(), 3u);
    ring.layers[0].slots[0] = all[0];
    ring.layers[0].slots[0].title = "Something else"; // same keys, other title
    ring.layers[0].slots[1] = DuziAction::empty();
    ring.layers[0].slots[1].kind = DuziActionKind::link;
    ring.layers[0].slots[1].title = duzi_text::upperCased(all[1].title);
    const auto offered = previewAppDuziButtons("org.gnome.TextEditor", ring, std::nullopt, {});
    EXPECT_EQ(offered.size(), all.size() - 2);
    for (const auto& slot : offered) {
        EXPECT_NE(slot.title, all[0].title);
        EXPECT_NE(slot.title, all[1].title);
    }
}

} // namespace
} // namespace vorn
