// Opening a ring: which ring and configuration each scope shows, the app it opens for, the log line,
// and present versus toggle.

#include <gtest/gtest.h>

#include "TriggerDoubles.h"
#include "TriggerFixtures.h"
#include "app/DuziRingOpener.h"
#include "base/FakeScheduler.h"
#include "model/DuziLayer.h"

namespace vorn {
namespace {

using namespace test::triggers;

// Adds one eight-slot layer for each count and fills that many slots from the front. {8, 4} gives
// a full layer and one with four filled and four empty slots. A count above 8 would write past the
// end of the layer.
DuziGroup filledRing(std::uint8_t n, std::vector<std::size_t> used)
{
    DuziGroup g = ring(n);
    for (const auto count : used) {
        auto layer = DuziLayer::empty(8);
        for (std::size_t i = 0; i < count; ++i) {
            layer.slots[i].kind = DuziActionKind::link;
            layer.slots[i].target = "https://example.org";
        }
        g.layers.push_back(layer);
    }
    return g;
}

// Both configurations hold rings 1 and 2 under the same ids but with different contents. An id
// alone therefore cannot show whether the main or the app's ring was opened; the tests also
// compare the configuration handed to the panel.
class RingOpener : public ::testing::Test {
protected:
    RingOpener()
    {
        main.groups = {filledRing(1, {8, 4}), filledRing(2, {3})};
        appConfig.groups = {filledRing(1, {2}), filledRing(2, {1})};
        appConfig.scale = 0.35;
    }

    // Built on first use, so a test can put its own opener into `opener_` beforehand and `open`
    // will use that one. The two configuration callbacks are asked anew each time: the first gives
    // the main configuration, the second the one being edited. They differ only while `stashed` is
    // set.
    DuziRingOpener& opener()
    {
        if (!opener_)
            opener_ = std::make_unique<DuziRingOpener>(DuziRingOpenerServices{
                kept.log, scheduler, apps, permissions, [this]() -> DuziPanel& { return panel; },
                [this]() -> const DuziConfiguration& { return stashed ? *stashed : main; },
                [this]() -> const DuziConfiguration& { return stashed ? live : main; }, [] { return std::string("42 MB"); }});
        return *opener_;
    }

    // `bundle` names an app explicitly, as an app's own button does; left empty, the app in front
    // counts.
    void open(std::uint8_t ring, DuziOpenScope scope, DuziTriggerKind trigger = DuziTriggerKind::keyboard(0xC0000),
              std::optional<std::string> bundle = {})
    {
        opener().openDuzi({fixedID(ring), trigger, std::nullopt, scope, std::move(bundle)});
    }

    KeptLog kept;
    // The clock starts at 100 and these tests do not advance it, which is why the panel's press
    // time is expected to be 100.0.
    FakeScheduler scheduler{100};
    FakeOpenAppRings apps;
    FixedPermissions permissions;
    RecordingPanel panel;
    DuziConfiguration main;
    DuziConfiguration live;
    // Filled while an app ring is being edited: it then holds the main configuration, and `live`
    // the one under edit.
    std::optional<DuziConfiguration> stashed;
    DuziConfiguration appConfig;
    // Declared last so that it is destroyed first: its services and callbacks refer to the members
    // above.
    std::unique_ptr<DuziRingOpener> opener_;
};

// Even a request that opens nothing is logged, advances the open stamp, and records its target and
// the recent app. Just the panel is left alone, so the first checks run for every row and the
// panel checks are skipped when no ring is expected.
TEST_F(RingOpener, EachScopeShowsItsRingForTheAppInFront)
{
    struct Case {
        const char* name;
        DuziOpenScope scope;
        std::optional<std::string> app;       // in front
        bool appHasRing;
        std::optional<std::uint8_t> shows;    // ring shown; none: nothing opens
        bool showsAppConfiguration;
        const char* logPart;
    };
    const std::vector<Case> cases = {
        {"automatic with an app ring opens the app's ring", DuziOpenScope::automatic, "org.mail", true, 2, true,
         "DUZI-OPEN requested scope=automatic"},
        {"automatic without an app ring opens the main ring", DuziOpenScope::automatic, "org.mail", false, 2, false,
         "appDuzi=none"},
        {"automatic without any app", DuziOpenScope::automatic, std::nullopt, false, 2, false, "appDuzi=none"},
        {"global never opens an app ring", DuziOpenScope::global, "org.mail", true, 2, false, "scope=global"},
        {"appOnly with an app ring", DuziOpenScope::appOnly, "org.mail", true, 2, true, "scope=appOnly"},
        {"appOnly without an assignment opens nothing", DuziOpenScope::appOnly, "org.mail", false, std::nullopt, false,
         "APP-DUZI SHORTCUT: no app ring for the front app (reason=no-assignment); nothing opened"},
        {"appOnly without an app opens nothing", DuziOpenScope::appOnly, std::nullopt, false, std::nullopt, false,
         "(reason=no-app)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture and its opener serve all rows, so what the previous row left in the fakes
        // has to go first.
        panel.calls.clear();
        kept.system.lines.clear();
        apps.recent.clear();
        apps.ready.clear();
        apps.app = c.app ? std::optional(DuziOpenApp{*c.app, "Mail"}) : std::nullopt;
        // `groups[1]` is ring 2, the one asked for below. The app's ring comes together with its
        // whole configuration, since the panel is given both.
        if (c.appHasRing) apps.ready[*c.app] = {appConfig.groups[1], appConfig};
        // Read for each row because the count carries on from row to row.
        const auto stamp = opener().duziOpenStamp.value();

        open(2, c.scope);

        EXPECT_TRUE(kept.systemHas(c.logPart));
        EXPECT_EQ(opener().duziOpenStamp.value(), stamp + 1);
        EXPECT_EQ(opener().lastDuziTarget(), c.app);
        EXPECT_EQ(apps.recent, c.app ? std::vector<std::string>{*c.app} : std::vector<std::string>{});
        if (!c.shows) {
            EXPECT_TRUE(panel.calls.empty());
            continue;
        }
        ASSERT_EQ(panel.calls.size(), 1u);
        EXPECT_EQ(panel.calls[0].ring, fixedID(*c.shows));
        EXPECT_EQ(panel.calls[0].configuration, c.showsAppConfiguration ? appConfig : main);
        // The main ring goes by "default" and an app's ring by its bundle ID. The id of the ring
        // cannot serve here, as both owners may use the same one.
        EXPECT_EQ(opener().shownDuziIdentity(), c.showsAppConfiguration ? *c.app : "default");
        EXPECT_EQ(panel.pressedAt, 100.0);
    }
}

// Marks every ring it is asked about and records the asks.
class MarkingAvailability final : public DuziMenuAvailabilityService {
public:
    std::vector<std::string> asked;
    // Works on a copy and returns it, so the stored ring stays as it was. The ring needs a layer
    // with at least one slot.
    DuziGroup checkAvailability(const DuziGroup& ring, const std::string& bundleID) override
    {
        asked.push_back(bundleID);
        DuziGroup marked = ring;
        marked.layers[0].slots[0].title = "marked";
        return marked;
    }
};

TEST_F(RingOpener, MenuCommandsAreCheckedForTheAppRingShownAndOnlyTheCopyIsMarked)
{
    MarkingAvailability availability;
    // Set before the first `open`, so `opener()` returns this one, which has the availability
    // service as its last entry. Both configuration callbacks return `main`, as nothing is being
    // edited here.
    opener_ = std::make_unique<DuziRingOpener>(DuziRingOpenerServices{
        kept.log, scheduler, apps, permissions, [this]() -> DuziPanel& { return panel; },
        [this]() -> const DuziConfiguration& { return main; }, [this]() -> const DuziConfiguration& { return main; },
        [] { return std::string("42 MB"); }, &availability});
    struct Case {
        const char* name;
        DuziOpenScope scope;
        std::optional<std::string> app;
        bool appHasRing;
        bool checked;
    };
    // The check depends on whose ring is shown, not on which app is in front: the global row has
    // an app with a ring of its own, yet the main ring opens and nothing is asked.
    const Case cases[] = {
        {"an app ring", DuziOpenScope::automatic, "org.mail", true, true},
        {"the main ring of an app with an app ring", DuziOpenScope::global, "org.mail", true, false},
        {"an app without an app ring", DuziOpenScope::automatic, "org.mail", false, false},
        {"no app", DuziOpenScope::automatic, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.calls.clear();
        availability.asked.clear();
        apps.ready.clear();
        apps.app = c.app ? std::optional(DuziOpenApp{*c.app, "Mail"}) : std::nullopt;
        if (c.appHasRing) apps.ready[*c.app] = {appConfig.groups[1], appConfig};
        // Copies taken before the open, to prove afterwards that marking did not reach the stored
        // configurations.
        const DuziConfiguration storedMain = main;
        const DuziConfiguration storedApp = appConfig;

        open(2, c.scope);

        ASSERT_EQ(panel.calls.size(), 1u);
        EXPECT_EQ(availability.asked, c.checked ? std::vector<std::string>{*c.app} : std::vector<std::string>{});
        const auto& shown = panel.calls[0].configuration;
        // Ring 2 sits at index 1. The panel gets a configuration with the marked ring put in its
        // place, while the ring beside it stays as stored.
        EXPECT_EQ(shown.groups[1].layers[0].slots[0].title == "marked", c.checked);
        EXPECT_EQ(shown.groups[0], (c.checked ? appConfig : main).groups[0]); // other rings as stored
        EXPECT_EQ(main, storedMain);
        EXPECT_EQ(appConfig, storedApp);
    }
}

TEST_F(RingOpener, TheLogLineDescribesTheRequest)
{
    // Turns the `inputMonitoring` part of the expected line to true.
    permissions.devices = true;
    open(1, DuziOpenScope::automatic, DuziTriggerKind::mouse(3));
    ASSERT_FALSE(kept.system.lines.empty());
    // The log shows the first eight characters of the id in upper case. The cast to unsigned char
    // is needed because `toupper` is undefined for negative values.
    std::string shortID = fixedID(1).toString().substr(0, 8);
    for (auto& c : shortID) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // `duziNumber` counts from one, so the ring at index 0 is 1. `seats` counts the filled slots
    // of each layer, not the eight each has room for: {8, 4} prints as [8, 4].
    const std::string expected = "DUZI-OPEN requested scope=automatic trigger=mouse(3) duziNumber=1 duziID=" + shortID
                               + " appDuzi=none theme=original glass=0.55 liquid=false scale=1.0 layers=2 seats=[8, 4]"
                                 " placement=pointer accessibility=true inputMonitoring=true memory=42 MB";
    EXPECT_EQ(kept.system.lines.back(), expected);
    // The file gets the same text behind a level prefix, so it is searched for and not compared
    // whole.
    EXPECT_NE(kept.fileText().find("[info] DUZI-OPEN requested scope=automatic trigger=mouse(3)"), std::string::npos);
    // Modifiers are written in hexadecimal with upper-case digits.
    EXPECT_EQ(DuziRingOpener::triggerText(DuziTriggerKind::keyboard(0x1C0000)), "keyboard(0x1C0000)");
    EXPECT_EQ(DuziRingOpener::triggerText(DuziTriggerKind::hid(hid(9, 4, "Pad"))), "hid(page=9 usage=4 device=Pad)");
    EXPECT_EQ(DuziRingOpener::triggerText(DuziTriggerKind::programmatic()), "programmatic");
    // A whole number keeps its ".0", as in the `scale=1.0` of the line above.
    EXPECT_EQ(DuziRingOpener::decimalText(1.0), "1.0");
    EXPECT_EQ(DuziRingOpener::decimalText(0.35), "0.35");
}

// The id is looked up among the main rings first. If it is not there, its position among the rings
// being edited picks the main ring at the same position, and failing that the first main ring is
// used.
TEST_F(RingOpener, RingsAreFoundByIdentityThenPositionThenFirst)
{
    // A ring of the app ring being edited stands for the main ring at its position.
    stashed = main;
    live.groups = {ring(7), ring(8)};
    // Ring 8 is not a main ring but is second in `live`, so the second main ring, 2, opens.
    open(8, DuziOpenScope::global);
    ASSERT_EQ(panel.calls.size(), 1u);
    EXPECT_EQ(panel.calls[0].ring, fixedID(2));
    // Past the main rings' end, and for an identity nobody has: the first main ring.
    live.groups = {ring(7), ring(8), ring(9)};
    // Ring 9 is third in `live` while there are just two main rings; 42 is in neither list. Both
    // end at ring 1.
    open(9, DuziOpenScope::global);
    open(42, DuziOpenScope::global);
    EXPECT_EQ(panel.calls[1].ring, fixedID(1));
    EXPECT_EQ(panel.calls[2].ring, fixedID(1));

    // No rings at all: an error line and nothing else.
    stashed->groups.clear();
    // With no ring to open, the request fails before it is counted: the stamp stays, unlike for an
    // appOnly request that finds no app ring.
    const auto stamp = opener().duziOpenStamp.value();
    open(1, DuziOpenScope::automatic);
    EXPECT_TRUE(kept.systemHas("DUZI OPEN FAILED: no ring found for id " + fixedID(1).toString() + " (0 rings exist)"));
    EXPECT_EQ(opener().duziOpenStamp.value(), stamp);
    EXPECT_EQ(panel.calls.size(), 3u);
}

TEST_F(RingOpener, AppRingsAreMadeOnlyWhenWantedAndAllowed)
{
    apps.app = DuziOpenApp{"org.mail", "Mail"};
    // Making is wanted for both apps, so each row that makes nothing is stopped by its own
    // condition and not by this list.
    apps.wantsMaking = {"org.mail", "org.notes"};
    struct Case {
        const char* name;
        DuziOpenScope scope;
        bool on;
        bool switchedOff;
        std::optional<std::string> editing;
        std::optional<std::string> argument;
        bool makes;
    };
    // The first row meets every condition; each later one changes the scope, a switch or the
    // editing state, which is enough to stop the making. The last row names org.notes itself and
    // so does not go by the app in front.
    const std::vector<Case> cases = {
        {"automatic", DuziOpenScope::automatic, true, false, {}, {}, true},
        {"global never makes one", DuziOpenScope::global, true, false, {}, {}, false},
        {"app rings off", DuziOpenScope::automatic, false, false, {}, {}, false},
        {"app switched off", DuziOpenScope::automatic, true, true, {}, {}, false},
        {"while an app ring is edited", DuziOpenScope::automatic, true, false, "org.other", {}, false},
        {"an app's own button without a profile", DuziOpenScope::appOnly, true, false, {}, "org.notes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        apps.made.clear();
        apps.on = c.on;
        apps.switchedOff = c.switchedOff ? std::vector<std::string>{"org.mail"} : std::vector<std::string>{};
        apps.edited = c.editing;
        open(1, c.scope, DuziTriggerKind::mouse(4), c.argument);
        EXPECT_EQ(apps.made.empty(), !c.makes);
        EXPECT_FALSE(apps.recent.empty());
    }
    // A programmatic open while an app ring is edited opens for the app being edited.
    apps.edited = "org.edited";
    // org.mail is still in front, so this shows that the edited app takes precedence for a
    // programmatic open.
    open(1, DuziOpenScope::automatic, DuziTriggerKind::programmatic());
    EXPECT_EQ(opener().lastDuziTarget(), "org.edited");
}

// Toggling lets the panel close a ring that is already up. When the same id is shown for a
// different owner, that would close the ring instead of swapping it, so the opener compares the
// owner too and presents.
TEST_F(RingOpener, TheSameRingForAnotherOwnerIsPresentedOtherwiseToggled)
{
    apps.app = DuziOpenApp{"org.mail", "Mail"};
    // Its first ring has the id fixedID(1), the same as the first main ring; the contents differ.
    auto appRing = appConfig;
    apps.ready["org.mail"] = {appRing.groups[0], appRing}; // shares the main ring's identity

    open(1, DuziOpenScope::global); // nothing shown yet: toggle
    // Set by hand to stand for the panel having shown the ring from the first call.
    panel.shown = fixedID(1);
    open(1, DuziOpenScope::automatic); // the app's ring of the same identity replaces the main ring
    open(1, DuziOpenScope::automatic); // the same owner again: toggle (the panel decides to close)
    open(1, DuziOpenScope::global);    // back to the main ring: present
    std::vector<std::string> calls;
    for (const auto& call : panel.calls) calls.push_back(call.what);
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle", "present", "toggle", "present"}));
}

} // namespace
} // namespace vorn
