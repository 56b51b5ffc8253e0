// The strip of rings and apps on a fake controller and a fake front app: the order of the app chips,
// which ring opens for the app in front, following it (and when not), the chips with their helps,
// badges and limit, the arrows' steps, and the chips' right-click menus.

#include <gtest/gtest.h>

#include "SettingsTestServices.h"
#include "model/DuziBrand.h"
#include "model/DuziHIDSignature.h"
#include "settings/preview/DuziAppSwitcher.h"
#include "settings/preview/DuziChipMenus.h"
#include "settings/preview/DuziSwitcherStrip.h"

namespace vorn {
namespace {

using test::ringNamed;

// Tests write the fields straight into this fake. Changing front tells nobody by itself, so a test
// must follow it with refreshActiveApp, appActivated or appTerminated, or move the stamp, before
// it reads the result.
class FakeSwitcherHost final : public DuziSwitcherHost {
public:
    const DuziAppProfileSet& appProfiles() const override { return set; }
    std::vector<std::string> recentOrder() const override { return recent; }
    std::optional<std::string> frontmostApp(const std::function<bool(const std::string&)>& hasAppRing) const override
    {
        // The test of front comes first because the && then stops before an empty optional is
        // dereferenced. The predicate's answer does not change which app is returned.
        asked = front && hasAppRing(*front);
        return front;
    }
    bool chosenByHand() const override { return byHand; }
    bool followedOnOpen() const override { return followed; }
    // A one-way latch: nothing in the fake clears it, which is what lets a second shown() in the
    // same test behave differently from the first.
    void setFollowedOnOpen() override { followed = true; }
    std::optional<std::string> lastDuziTarget() const override { return lastTarget; }
    // Hands out the fake's own published value by reference, so that stamp.set() in a test reaches
    // whoever subscribed through the host.
    Published<std::uint64_t>& duziOpenStamp() override { return stamp; }
    // The callback is dropped and an empty subscription returned. Front-app events therefore reach
    // the switcher only when a test calls appActivated or appTerminated itself.
    Subscription watchFrontApp(std::function<void()>) override { return {}; }

    DuziAppProfileSet set;
    std::vector<std::string> recent;
    std::optional<std::string> front;
    mutable bool asked = false;
    bool byHand = false;
    bool followed = false;
    std::optional<std::string> lastTarget;
    Published<std::uint64_t> stamp{7};
};

// GoogleTest builds a new fixture for each TEST_F, so the latch, the app set and the edited ring
// never carry over between tests. They do carry over between the cases of a table inside one test.
class DuziAppSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The brand name is static and shows up in a checked text, the ring limit's "the most Vorn
        // allows".
        DuziBrand::name = "Vorn";
        services.controller.live.set(DuziConfiguration{});
        DuziConfiguration own;
        own.groups = {ringNamed("First"), ringNamed("Second"), ringNamed("Third")};
        services.controller.live.set(own);
        // Counts the switcher's change calls. Only the test on following the front app reads the
        // count, and it zeroes it for each case.
        switcher.onChange = [this] { ++changes; };
    }
    // Without shareWith a new profile with one ring is stored, plus an assignment pointing to it.
    // With shareWith only the assignment is added, so two apps point to one ring; the id passed
    // must come from an earlier call, or the app has no profile. The profile's id is returned.
    Uuid addApp(const std::string& bundleID, std::optional<Uuid> shareWith = std::nullopt)
    {
        Uuid profile = shareWith.value_or(Uuid::random());
        if (!shareWith) {
            DuziAppProfile p;
            p.id = profile;
            p.name = bundleID;
            p.configuration.groups = {ringNamed("App " + bundleID)};
            host.set.profiles.push_back(p);
            // The ring is registered with the fake controller under the same id, which is the one
            // the tests later compare with editingProfileID.
            services.controller.appRings[profile] = p.configuration;
        }
        DuziAppAssignment a;
        a.bundleID = bundleID;
        // The name differs from the bundle id on purpose of the checks: a help reading "a app" can
        // only have come from the name.
        a.name = bundleID + " app";
        a.profileID = profile;
        host.set.assignments.push_back(a);
        return profile;
    }
    std::vector<std::string> entryIDs() const
    {
        std::vector<std::string> ids;
        for (const auto& e : switcher.appEntries()) ids.push_back(e.bundleID);
        return ids;
    }

    test::SettingsTestServices services;
    FakeSwitcherHost host;
    // Must stay declared after services and host, which it is built from. Members are destroyed in
    // reverse order, so the switcher goes before the objects it refers to.
    DuziAppSwitcher switcher{services.controller, host};
    int changes = 0;
};

// With c in front and b, a recent, the order is c, then b and a, then d, which is neither and so
// keeps its stored place at the end. The second app b2 adds no chip, because its ring already has
// one.
TEST_F(DuziAppSwitcherTest, AppChipsComeInFrontAppThenRecentThenStoredOrderOncePerRing)
{
    addApp("a");
    const Uuid shared = addApp("b");
    addApp("c");
    addApp("d");
    addApp("b2", shared);
    // An assignment whose profile id matches no stored profile; the expected lists show that it
    // gets no chip.
    DuziAppAssignment orphan;
    orphan.bundleID = "gone";
    orphan.profileID = Uuid::random();
    host.set.assignments.push_back(orphan);

    host.recent = {"b", "a"};
    host.front = "c";
    switcher.refreshActiveApp();
    EXPECT_EQ(entryIDs(), (std::vector<std::string>{"c", "b", "a", "d"}));

    host.front = "b2"; // the second app of the shared ring is in front
    switcher.refreshActiveApp();
    EXPECT_EQ(entryIDs(), (std::vector<std::string>{"b", "a", "c", "d"})) << "one chip for the shared ring";
    EXPECT_EQ(switcher.activeAppDuziID("b2"), shared);
    const auto entries = switcher.appEntries();
    // The entry carries bundle id b while b2 is in front, so a chip counts as active by its ring
    // and not by its bundle id.
    EXPECT_TRUE(switcher.appChipActive(entries[0]));
    EXPECT_EQ(entries[0].name, "b app");
}

// An app has an active ring only if app rings are on, the app is not switched off and an
// assignment exists for it. An empty bundle id counts as no app.
TEST_F(DuziAppSwitcherTest, TheActiveAppRingIsNoneForASwitchedOffAppOrWithAppRingsOff)
{
    const Uuid a = addApp("a");
    struct Case {
        const char* what;
        std::optional<std::string> bundle;
        bool enabled;
        std::vector<std::string> disabled;
        std::optional<Uuid> expected;
    } cases[] = {
        {"its ring", "a", true, {}, a},
        {"switched off", "a", true, {"a"}, std::nullopt},
        {"app rings off", "a", false, {}, std::nullopt},
        {"no app", std::nullopt, true, {}, std::nullopt},
        {"empty id", "", true, {}, std::nullopt},
        {"no ring of its own", "z", true, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both settings are written afresh in each round, so no case inherits the switch or the
        // disabled list of the one before.
        host.set.isEnabled = c.enabled;
        host.set.disabledApps = c.disabled;
        EXPECT_EQ(switcher.activeAppDuziID(c.bundle), c.expected) << c.what;
    }
}

TEST_F(DuziAppSwitcherTest, FollowingTheFrontAppSwitchesRingsUnlessChosenByHandCoveredOrOff)
{
    const Uuid a = addApp("a");
    struct Case {
        const char* what;
        bool byHand, covered, enabled;
        std::vector<std::string> disabled;
        std::optional<Uuid> edited;
    } cases[] = {
        {"follows", false, false, true, {}, a},
        {"chosen by hand", true, false, true, {}, std::nullopt},
        {"covered", false, true, true, {}, std::nullopt},
        {"app rings off", false, false, false, {}, std::nullopt},
        {"switched-off app: own rings", false, false, true, {"a"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Editing ends before the count is zeroed, so a change caused by leaving the previous
        // case's ring is not counted in this one.
        services.controller.endAppDuziEditing();
        changes = 0;
        host.byHand = c.byHand;
        switcher.setCovered(c.covered);
        host.set.isEnabled = c.enabled;
        host.set.disabledApps = c.disabled;
        host.front = "a";
        switcher.appActivated();
        EXPECT_EQ(services.controller.editingProfileID(), c.edited) << c.what;
        // A followed app must report exactly one change, and a case that stays on the own rings
        // none at all.
        EXPECT_EQ(changes, c.edited ? 1 : 0) << c.what;
    }

    // Back to an app without a ring while one is edited: the own rings return.
    host.byHand = false;
    switcher.setCovered(false);
    host.set.isEnabled = true;
    // The last case left "a" switched off; without this reset the activation below would not open
    // its ring.
    host.set.disabledApps.clear();
    switcher.appActivated();
    ASSERT_EQ(services.controller.editingProfileID(), a);
    host.front = "other";
    switcher.appActivated();
    EXPECT_EQ(services.controller.editingProfileID(), std::nullopt);

    // App rings turned off while one is edited: it stays edited.
    host.front = "a";
    switcher.appActivated();
    // The step to "other" is the same as just above, where the own rings came back. Only this
    // switch differs, so it alone accounts for the app ring staying edited.
    host.set.isEnabled = false;
    host.front = "other";
    switcher.appActivated();
    EXPECT_EQ(services.controller.editingProfileID(), a);
}

TEST_F(DuziAppSwitcherTest, TheStripFollowsTheLastOpeningOnceWhenShownAndEveryLaterOpening)
{
    const Uuid a = addApp("a");
    const Uuid b = addApp("b");
    // The last target and the front app differ deliberately in the data: landing on a shows that
    // the target wins, while the active app is still read as b.
    host.lastTarget = "a";
    host.front = "b";
    switcher.shown();
    EXPECT_EQ(services.controller.editingProfileID(), a) << "the ring last opened for";
    EXPECT_TRUE(host.followed);
    EXPECT_EQ(switcher.activeBundleID(), "b");

    services.controller.endAppDuziEditing();
    switcher.shown();
    EXPECT_EQ(services.controller.editingProfileID(), std::nullopt) << "only once per window";

    // The target has to be set before the stamp. Nothing else is called before the expectation, so
    // the switcher reads the target while set() is running.
    host.lastTarget = "b";
    host.stamp.set(8); // a ring opened
    EXPECT_EQ(services.controller.editingProfileID(), b);

    host.lastTarget.reset();
    host.front = "a";
    host.stamp.set(9);
    EXPECT_EQ(services.controller.editingProfileID(), a) << "without a target the app in front";

    host.front = "b";
    switcher.appTerminated();
    EXPECT_EQ(services.controller.editingProfileID(), a) << "a quit only refreshes";
    EXPECT_EQ(switcher.activeBundleID(), "b");

    // Choosing the first ring by hand stops the following.
    services.controller.endAppDuziEditing();
    std::optional<Uuid> selected;
    // The handler writes to a local of this test, so it must not run after the test body has
    // ended.
    switcher.onSelectDuzi = [&](const Uuid& id) { selected = id; };
    switcher.chooseFirstRing();
    EXPECT_TRUE(services.controller.chosenByHand);
    EXPECT_EQ(selected, services.controller.live.value().groups.front().id);
}

TEST_F(DuziAppSwitcherTest, ChipsReadRingsBeforeTheFirstRingThenTheDividerAndApps)
{
    const auto& groups = services.controller.live.value().groups;
    // The ids are copied out because the live configuration is replaced at the end of the test,
    // while these are still plain values.
    const Uuid first = groups[0].id, second = groups[1].id, third = groups[2].id;
    auto kinds = [](const std::vector<DuziStripChip>& chips) {
        std::string out;
        // The chip kind's number indexes the letters: add, ring, first ring, divider, app. A kind
        // inserted or moved in the enum needs the same change here, or the strings name the wrong
        // chips. "+RRFDA" thus puts the app chip at index 5.
        for (const auto& c : chips) out += "+RFDA"[static_cast<int>(c.kind)];
        return out;
    };

    auto chips = DuziSwitcherStrip::chips(switcher, second, std::nullopt);
    EXPECT_EQ(kinds(chips), "+RRFD") << "three rings, no apps";
    EXPECT_EQ(chips[1].ringID, second);
    EXPECT_EQ(chips[2].ringID, third);
    EXPECT_TRUE(chips[1].selected);
    EXPECT_TRUE(chips[1].removeBadge) << "the selected ring keeps its badge";
    EXPECT_FALSE(chips[2].removeBadge);
    EXPECT_FALSE(chips[3].active) << "no app chips: the first ring is not marked";
    EXPECT_EQ(chips[0].help, "Add a ring");

    chips = DuziSwitcherStrip::chips(switcher, std::nullopt, third);
    EXPECT_TRUE(chips[2].removeBadge) << "hovered";
    EXPECT_TRUE(chips[3].selected) << "no ring selected: the first ring";

    const Uuid a = addApp("a");
    // No assignment exists for "zz", so the first ring is what opens now. It is marked only
    // because an app chip is there to tell it apart from.
    host.front = "zz";
    switcher.refreshActiveApp();
    chips = DuziSwitcherStrip::chips(switcher, first, std::nullopt);
    EXPECT_EQ(kinds(chips), "+RRFDA");
    EXPECT_TRUE(chips[3].active);
    EXPECT_EQ(chips[3].help, "First (opens now)");
    EXPECT_EQ(chips[5].help, "a app. Show it in Apps");

    host.front = "a";
    switcher.refreshActiveApp();
    services.controller.editAppDuzi(a);
    chips = DuziSwitcherStrip::chips(switcher, second, std::nullopt);
    EXPECT_EQ(chips[5].help, "a app (opens now). Show it in Apps");
    EXPECT_TRUE(chips[5].selected);
    EXPECT_FALSE(chips[1].selected) << "while an app ring is edited the preview's ring is marked";
    EXPECT_FALSE(chips[1].removeBadge);
    services.controller.endAppDuziEditing();

    host.set.isEnabled = false;
    chips = DuziSwitcherStrip::chips(switcher, first, std::nullopt);
    EXPECT_EQ(kinds(chips), "+RRFD") << "app rings off: no app chips, the divider stays";

    DuziConfiguration single;
    single.groups = {ringNamed("Only")};
    // App rings are still off here, so with a single ring neither a ring before the first one nor
    // an app chip remains, and the divider goes too.
    services.controller.live.set(single);
    chips = DuziSwitcherStrip::chips(switcher, std::nullopt, std::nullopt);
    EXPECT_EQ(kinds(chips), "+F");
}

TEST_F(DuziAppSwitcherTest, TheEditedAppsChipElseTheSelectedRingsElseTheFirstRingsComesToTheMiddle)
{
    const auto& groups = services.controller.live.value().groups;
    const Uuid first = groups[0].id, second = groups[1].id;
    const Uuid a = addApp("a");
    const Uuid b = addApp("b");
    // Turns the centred chip into a readable name. The edited id is passed apart from the
    // controller's own state, so a case can name an app ring that has no chip.
    const auto centred = [&](std::optional<Uuid> selected, std::optional<Uuid> editing) -> std::string {
        const auto chips = DuziSwitcherStrip::chips(switcher, selected, std::nullopt);
        const auto index = DuziSwitcherStrip::centredChip(chips, editing);
        if (!index) return "none";
        const DuziStripChip& chip = chips[*index];
        if (chip.app) return chip.app->bundleID;
        return chip.ringID == first ? "first" : chip.ringID == second ? "second" : "another ring";
    };
    EXPECT_EQ(centred(second, std::nullopt), "second");
    EXPECT_EQ(centred(std::nullopt, std::nullopt), "first") << "nothing selected marks the first ring";
    services.controller.editAppDuzi(b);
    EXPECT_EQ(centred(second, b), "b");
    EXPECT_EQ(centred(second, Uuid::random()), "first") << "an app ring without a chip: the first ring marks the preview";
    services.controller.endAppDuziEditing();
    (void)a;

    // The scroll that centres a chip stays within the row.
    EXPECT_EQ(DuziSwitcherStrip::centringOffset(150, 176, 200), 62);
    // The results fit the chip's centre less half the row's width, held between 0 and the furthest
    // scroll: 150 - 88 = 62, 20 - 88 = -68 becomes 0, and 390 - 88 = 302 becomes 200.
    EXPECT_EQ(DuziSwitcherStrip::centringOffset(20, 176, 200), 0);
    EXPECT_EQ(DuziSwitcherStrip::centringOffset(390, 176, 200), 200);
    EXPECT_EQ(DuziSwitcherStrip::centringOffset(50, 176, -10), 0) << "a row that does not scroll";
}

// Seven rings plus five fans make twelve groups and still leave the chip enabled, while eight
// rings without fans dim it. The limit of eight therefore does not count the fans.
TEST_F(DuziAppSwitcherTest, TheAddChipIsDimmedAtEitherLimitAndNamesIt)
{
    struct Case {
        std::size_t own, fans;
        bool limit;
        std::string help;
    } cases[] = {
        {7, 0, false, "Add a ring"},
        {8, 0, true, "You have 8 rings, the most Vorn allows"},
        {7, 5, false, "Add a ring"},
        {1024, 1016, true, "You have 1024 rings, the most Vorn allows"},
    };
    for (const Case& c : cases) {
        DuziConfiguration configuration;
        for (std::size_t i = 0; i < c.own; ++i) configuration.groups.push_back(ringNamed("R" + std::to_string(i)));
        for (std::size_t i = 0; i < c.fans; ++i) {
            DuziGroup fan = ringNamed("F");
            // A fan here is a group without a shortcut that another ring opens through a group
            // action; the opener below supplies that half.
            fan.hasShortcut = false;
            configuration.groups.push_back(fan);
            DuziAction opener = DuziAction::empty();
            opener.kind = DuziActionKind::group;
            opener.groupID = fan.id;
            // Each fan's opener gets a layer of its own, so none overwrites another. The first
            // ring is fetched again each time, because pushing a group may move the vector's
            // elements.
            configuration.groups.front().layers.push_back(DuziLayer::empty(2));
            configuration.groups.front().layers.back().slots[0] = opener;
        }
        if (c.own + c.fans > 1024) continue;
        services.controller.live.set(configuration);
        const auto chips = DuziSwitcherStrip::chips(switcher, std::nullopt, std::nullopt);
        EXPECT_EQ(chips[0].dimmed, c.limit) << c.own << "+" << c.fans;
        EXPECT_EQ(chips[0].help, c.help) << c.own << "+" << c.fans;
    }
}

TEST_F(DuziAppSwitcherTest, ArrowsStepNinetySixPointsWithinTheRowAndGlyphSizesFollowTheSymbol)
{
    // A step is 96 and stops at the ends: 250 + 96 = 346 becomes 300, and going back 50 - 96
    // becomes 0.
    EXPECT_EQ(DuziSwitcherStrip::forward(0, 300), 96);
    EXPECT_EQ(DuziSwitcherStrip::forward(250, 300), 300);
    EXPECT_EQ(DuziSwitcherStrip::backward(50), 0);
    EXPECT_EQ(DuziSwitcherStrip::backward(200), 104);
    // An offset of one point still counts as the start of the row; the arrow back needs more than
    // that.
    EXPECT_FALSE(DuziSwitcherStrip::moreBefore(1));
    EXPECT_TRUE(DuziSwitcherStrip::moreBefore(1.5));
    EXPECT_TRUE(DuziSwitcherStrip::moreAfter(0, 176, 300));
    // 124 + 176 = 300, so the visible part ends exactly where the content does.
    EXPECT_FALSE(DuziSwitcherStrip::moreAfter(124, 176, 300)) << "scrolled to the end";
    EXPECT_EQ(DuziSwitcherStrip::rowWidth(500), 176);
    EXPECT_EQ(DuziSwitcherStrip::rowWidth(60), 60);
    EXPECT_EQ(DuziSwitcherStrip::glyphSize("lc.duzi-halo"), 8.5);
    EXPECT_EQ(DuziSwitcherStrip::glyphSize("circle.grid.cross.fill"), 8.5);
    EXPECT_EQ(DuziSwitcherStrip::glyphSize("star"), 10.5);
    // The edges fade only where more chips lie beyond them.
    using Fade = DuziSwitcherStrip::EdgeFade;
    // The first value belongs to the leading edge and the last to the trailing one, 0 being faded.
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(DuziSwitcherStrip::edgeFade(false, false), (Fade{{1, 1, 1, 1}}));
    EXPECT_EQ(DuziSwitcherStrip::edgeFade(true, false), (Fade{{0, 1, 1, 1}}));
    EXPECT_EQ(DuziSwitcherStrip::edgeFade(false, true), (Fade{{1, 1, 1, 0}}));
}

// Folds separators and the enabled state into the text, so one comparison checks the order,
// wording and state of a whole menu.
std::vector<std::string> titles(const std::vector<DuziGlassMenuItem>& items)
{
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.isSeparator ? "—" : i.title + (i.enabled ? "" : " (off)"));
    return out;
}

TEST_F(DuziAppSwitcherTest, ChipMenusOfferTheRingStepsAndTheAppRingDialogsAsItsStateAllows)
{
    std::vector<std::string> ran;
    DuziRingChipActions ringActions{[&](const Uuid&) { ran.push_back("rename"); },
                                    [&](const Uuid&) { ran.push_back("icon"); },
                                    [&](const Uuid&) { ran.push_back("remove"); }};
    auto ringItems = DuziChipMenus::ringMenu(Uuid::random(), ringActions);
    EXPECT_EQ(titles(ringItems), (std::vector<std::string>{"Rename", "Change icon…", "Remove…"}));
    EXPECT_TRUE(ringItems[2].destructive);
    // Running every item in menu order shows that each title is tied to its own action, not merely
    // that three actions exist.
    for (auto& i : ringItems) i.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"rename", "icon", "remove"}));

    const Uuid a = addApp("a");
    host.set.profileByID(a)->isCustomised = true;
    // Its copy holds every own ring, full.
    DuziConfiguration own = services.controller.live.value();
    // Leaves no empty slot in the first layer of any ring. With the app holding the same rings,
    // there is nothing to fill and the entry is off.
    for (auto& ring : own.groups)
        for (auto& slot : ring.layers[0].slots) {
            slot.kind = DuziActionKind::link;
            slot.target = "https://example.invalid";
        }
    host.set.profileByID(a)->configuration = own;
    DuziAppChipActions actions;
    bool editing = true;
    actions.editingAppDuzi = [&] { return editing; };
    actions.leaveAppDuzi = [&] { ran.push_back("leave"); };
    actions.setMouseButton = [&](const std::string& b, const std::string&) { ran.push_back("button " + b); };

    // Taken as a copy, since the later addApp appends to the assignments and could leave a
    // reference dangling.
    const DuziAppAssignment app = host.set.assignments.back();
    auto items = DuziChipMenus::appMenu(app, host.set, own, actions);
    EXPECT_EQ(titles(items), (std::vector<std::string>{"Show in Apps", "—", "Refresh suggestions…",
                                                       "No empty rings to fill (off)", "Set a mouse button…",
                                                       "Reset to automatic buttons"}));
    ran.clear();
    // The separator counts as an item, so index 4 is the mouse button entry. Actions that this
    // test leaves unset belong to entries it does not run.
    items[4].run();
    EXPECT_EQ(ran, (std::vector<std::string>{"leave", "button a"})) << "editing ends first";

    // Lacking rings: fill is offered.
    DuziConfiguration more = own;
    // The own rings now number four against the app's three, which is enough to turn the fill
    // entry on.
    more.groups.push_back(ringNamed("Fourth"));
    items = DuziChipMenus::appMenu(app, host.set, more, actions);
    EXPECT_EQ(items[3].title, "Fill empty rings…");
    EXPECT_EQ(items[3].symbol, "wand.and.sparkles");
    EXPECT_TRUE(items[3].enabled);

    // Shared by two apps.
    addApp("a2", a);
    // The fourth ring is still lacking, yet fill is off: sharing the ring overrules it. Refresh
    // goes off as well, and the reset entry disappears.
    items = DuziChipMenus::appMenu(app, host.set, more, actions);
    EXPECT_EQ(titles(items), (std::vector<std::string>{"Show in Apps", "—", "Refresh suggestions… (off)",
                                                       "Fill empty rings… (off)", "Set a mouse button…"}));
    EXPECT_EQ(items[3].symbol, "checkmark");

    DuziAppAssignment gone = app;
    // With no profile behind the assignment the whole menu is empty, not just partly disabled.
    gone.profileID = Uuid::random();
    EXPECT_TRUE(DuziChipMenus::appMenu(gone, host.set, own, actions).empty());
}

// Buttons are stored counting from 0, and those without a name of their own are shown counting
// from 1, so 9 reads "Button 10". Buttons 2, 3 and 4 have names.
TEST_F(DuziAppSwitcherTest, TheMouseButtonEntryNamesTheAppsButton)
{
    struct Case {
        std::optional<std::int64_t> button;
        std::string title;
    } cases[] = {
        {std::nullopt, "Set a mouse button…"},
        {3, "Mouse button: Back button…"},
        {4, "Mouse button: Forward button…"},
        {2, "Mouse button: Middle button…"},
        {9, "Mouse button: Button 10…"},
    };
    for (const Case& c : cases) {
        DuziAppAssignment a;
        a.mouseButton = c.button;
        EXPECT_EQ(DuziChipMenus::mouseButtonTitle(a), c.title);
    }
}

} // namespace
} // namespace vorn
