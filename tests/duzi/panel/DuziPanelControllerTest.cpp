/*
 * Drives the panel controller through a ring's life against fake screens, windows, pointer,
 * keyboard and clock, and checks what each step leaves behind. A typical case presents or toggles
 * a ring, moves the pointer, lets time run so the sampler sees it, then releases, clicks or
 * closes. The outcome is read from the window counters, the sounds, the log lines and the close
 * reason. Order matters: the pointer must be sampled before a release can find a seat, and clicks
 * count only once the opening grace is over. The last test stands apart and compares close curves
 * with the design profiles.
 */
#include "PanelFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

using PanelController = PanelFixture;

TEST_F(PanelController, PresentShowsTheRingAtThePointerAndLogsIt)
{
    present(DuziTriggerKind::mouse(3));
    ASSERT_TRUE(panel().isShowingRing());
    EXPECT_EQ(panel().rootDuziID(), main.id);
    EXPECT_EQ(panel().duziCentre(), (DuziPoint{960, 540}));
    FakePanelWindow* window = windows.lastPanel;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The ring fills a square of the frame's side and the caption strip hangs below it, 44 points
    // times the scale. With y up, the origin therefore drops by half the side plus the caption,
    // which keeps the hub on the pointer at 960,540.
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const double side = geometry.frameSize(), caption = 44 * geometry.scale;
    EXPECT_EQ(window->frame(), (DuziRect{960 - side / 2, 540 - side / 2 - caption, side, side + caption}));
    EXPECT_EQ(window->content.duziSide, side);
    ASSERT_NE(windows.lastCatcher, nullptr);
    // The catcher stands below the panel, so a click on the ring reaches the panel first and the
    // catcher gets those beside it.
    EXPECT_EQ(windows.lastCatcher->below, window);
    EXPECT_TRUE(keyboard.isHeld());
    EXPECT_TRUE(panel().isSampling());
    EXPECT_EQ(host.count("open"), 1);
    EXPECT_EQ(host.wakes, 1);
    EXPECT_EQ(haptics.performed, std::vector{DuziHapticPattern::alignment});

    const auto shown = host.matching("info DUZI SHOWN");
    ASSERT_EQ(shown.size(), 1u);
    // The whole line is compared, so the order and wording of its fields are fixed here. The sizes
    // are cut to whole numbers, not rounded.
    const std::string expected = "info DUZI SHOWN pointer=960,540 centre=960,540 frame=" + std::to_string(int(side)) + "x"
                                 + std::to_string(int(side + caption))
                                 + " display=1920x1080@1.0x reusedPanel=false panelVisible=true key=true space=true vornActive=false";
    EXPECT_EQ(shown[0], expected);
}

TEST_F(PanelController, ARingNearAnEdgeMovesOnScreenAndTakesThePointerToItsHub)
{
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const double R = geometry.radius();
    // The bottom edge has a reach of its own, which depends on the labels, while the other edges
    // use the radius.
    const double below = geometry.reachBelow(config.showsLabels, false);
    struct Case {
        PointerState at; // y down, as the server reports it
        DuziPoint centre; // y up
    };
    // The pointer at 5,5 is the top left corner, so with y up the centre becomes R, 1080 - R. At
    // 1919,1079 it is the bottom right, where the height comes from the reach below. The middle of
    // the screen has room on every side and stays as it is.
    const Case cases[] = {
        {{5, 5}, {R, 1080 - R}},
        {{1919, 1079}, {1920 - R, below}},
        {{960, 540}, {960, 540}},
    };
    for (const auto& c : cases) {
        // The fake keeps earlier warps, so without this the unmoved case would still see those of
        // the cases before it.
        warp.warps.clear();
        pointer.state = c.at;
        present(DuziTriggerKind::mouse(3));
        ASSERT_TRUE(panel().isShowingRing());
        EXPECT_EQ(panel().duziCentre(), c.centre);
        // The pointer is flipped to y up before it is compared: 5,5 becomes 5,1075, which differs
        // from the centre, while 960,540 maps to itself and needs no warp.
        const bool moved = c.centre != DuziPoint{static_cast<double>(c.at.x), 1080.0 - c.at.y};
        if (moved) {
            // The warp speaks the server's language, so the centre is flipped back to y down and
            // rounded to whole pixels.
            const std::pair<int, int> hub{static_cast<int>(std::lround(c.centre.x)),
                                          static_cast<int>(std::lround(1080 - c.centre.y))};
            EXPECT_EQ(warp.warps, std::vector{hub});
            // The first sample already saw the pointer on the hub.
            EXPECT_TRUE(panel().session()->isCentreHovered());
        } else {
            EXPECT_TRUE(warp.warps.empty());
        }
        panel().closeDuzi("test", false, false);
    }
}

TEST_F(PanelController, NoDisplayLeavesNothingBehindAndTheNextTogglePresents)
{
    screens.list.clear();
    present(DuziTriggerKind::keyboard(0x140000));
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_FALSE(panel().isSampling());
    EXPECT_EQ(windows.log.panelsMade, 0);
    ASSERT_EQ(host.matching("error DUZI OPEN FAILED").size(), 1u);
    // With no display there is no height to flip against, so y 540 is reported as 0 - 540 = -540.
    EXPECT_EQ(host.matching("error DUZI OPEN FAILED")[0],
              "error DUZI OPEN FAILED: no display contains the pointer at 960,-540; displays: none");
    EXPECT_TRUE(host.sounds.empty());

    screens.list = FakeScreens().list;
    // Had the failed attempt left a ring or its trigger behind, this toggle would close it or be
    // ignored as a bounce instead of presenting.
    panel().toggleDuzi(main, config, DuziTriggerKind::keyboard(0x140000), std::nullopt);
    EXPECT_TRUE(panel().isShowingRing());
    EXPECT_TRUE(host.matching("info DUZI CLOSED").empty());
}

// The same trigger soon after the opening press counts as a bounce: 80 ms is ignored and 150 ms
// closes. Mouse button 4 after 50 ms closes too, since it is not the trigger that opened the ring.
TEST_F(PanelController, ToggleIgnoresABounceOfTheSameTriggerOnly)
{
    struct Case {
        DuziTriggerKind again;
        double after;
        bool staysOpen;
        std::string logged;
    };
    const std::vector<Case> cases{
        {DuziTriggerKind::mouse(3), 0.08, true, "info DUZI TOGGLE IGNORED: the same trigger again 80 ms after the press that opened it"},
        {DuziTriggerKind::mouse(3), 0.15, false, "info DUZI CLOSED reason=\"toggle: same ring\""},
        {DuziTriggerKind::mouse(4), 0.05, false, "info DUZI CLOSED reason=\"toggle: same ring\""},
    };
    for (const auto& c : cases) {
        host.lines.clear();
        // The gap is measured between the press times, which are set by hand here, so no time has
        // to run between the two toggles.
        panel().setPressedAt(clock.now());
        panel().toggleDuzi(main, config, DuziTriggerKind::mouse(3), std::nullopt);
        ASSERT_TRUE(panel().isShowingRing());
        panel().setPressedAt(clock.now() + c.after);
        panel().toggleDuzi(main, config, c.again, std::nullopt);
        EXPECT_EQ(panel().isShowingRing(), c.staysOpen) << c.after;
        ASSERT_FALSE(host.lines.empty());
        // Finding the text at position 0 makes this a test for the beginning of the line; whatever
        // follows the reason is left open.
        EXPECT_EQ(host.lines.back().rfind(c.logged, 0), 0u) << host.lines.back();
        panel().closeDuzi("test", false, false);
    }
}

// Programmatic toggles have no bounce guard, so the third call closes the ring although it follows
// the second directly.
TEST_F(PanelController, AProgrammaticToggleAlwaysClosesAndAnotherRingReplacesTheShownOne)
{
    panel().toggleDuzi(main, config, DuziTriggerKind::programmatic(), std::nullopt);
    panel().toggleDuzi(other, config, DuziTriggerKind::programmatic(), std::nullopt);
    EXPECT_EQ(panel().rootDuziID(), other.id);
    EXPECT_EQ(windows.log.panelsAlive, 1);
    EXPECT_EQ(windows.log.catchersAlive, 1);
    // Replacing a ring closes the old one under its own reason and without the close sound; its
    // windows are gone by the time the new ring stands.
    EXPECT_EQ(lastClosedReason(), "present: clearing");
    EXPECT_EQ(host.count("close"), 0);
    panel().toggleDuzi(other, config, DuziTriggerKind::programmatic(), std::nullopt);
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(lastClosedReason(), "toggle: same ring");
    EXPECT_EQ(host.count("close"), 1);
    EXPECT_EQ(windows.log.panelsAlive, 0);
    EXPECT_EQ(windows.log.catchersAlive, 0);
    EXPECT_FALSE(keyboard.isHeld());
    EXPECT_FALSE(panel().isSampling());
}

// A release before the hold threshold, which lies between 0.2 and 0.3 seconds, is a tap and leaves
// the ring open. After a hold, a seat runs and empty space closes. Over the hub the trigger
// decides: a mouse button or HID device leaves the ring open, a keyboard shortcut closes it.
TEST_F(PanelController, ReleaseTable)
{
    struct Case {
        const char* name;
        DuziTriggerKind trigger;
        double heldFor;
        enum { seat, hub, nothing } over;
        bool staysOpen;
        std::string reason; // of the close, when it closes
        bool runsSeat;
    };
    const std::vector<Case> cases{
        {"mouse tap", DuziTriggerKind::mouse(3), 0.2, Case::seat, true, "", false},
        {"mouse hold on seat", DuziTriggerKind::mouse(3), 0.3, Case::seat, false, "activating a slot", true},
        {"mouse hold on hub", DuziTriggerKind::mouse(3), 0.3, Case::hub, true, "", false},
        {"mouse hold off ring", DuziTriggerKind::mouse(3), 0.3, Case::nothing, false, "released over nothing", false},
        {"hid hold on hub", DuziTriggerKind::hid({12, 1, "pad"}), 0.3, Case::hub, true, "", false},
        {"keyboard hold on hub", DuziTriggerKind::keyboard(0), 0.3, Case::hub, false, "released over nothing", false},
        {"keyboard hold on seat", DuziTriggerKind::keyboard(0), 0.3, Case::seat, false, "activating a slot", true},
        {"programmatic never holds", DuziTriggerKind::programmatic(), 0.5, Case::seat, true, "", false},
    };
    for (const auto& c : cases) {
        activated.clear();
        host.lines.clear();
        // Each case opens at the middle of the screen, so the hub cases need no pointer move of
        // their own further down.
        pointer.state->x = 960;
        pointer.state->y = 540;
        present(c.trigger);
        if (c.over == Case::seat) pointAtSeat(0, 1);
        // Offsets count from the ring's centre, and 900 points lie well outside it.
        if (c.over == Case::nothing) pointAt({0, 900});
        // Time must run after the pointer moved: it decides between tap and hold and lets the
        // sampler see the new position.
        run(c.heldFor);
        panel().triggerReleased();
        EXPECT_EQ(panel().isShowingRing(), c.staysOpen) << c.name;
        if (!c.staysOpen) {
            EXPECT_EQ(lastClosedReason(), c.reason) << c.name;
        }
        EXPECT_EQ(activated, c.runsSeat ? std::vector<std::string>{"b"} : std::vector<std::string>{}) << c.name;
        // A ring that survives the release is handed over to programmatic, which knows no hold, so
        // a later release has nothing to end.
        if (c.staysOpen) {
            EXPECT_TRUE(panel().trigger().isProgrammatic()) << c.name;
        }
        panel().closeDuzi("test", false, false);
    }
}

TEST_F(PanelController, ATapLeavesTheRingForAClickOnASeat)
{
    present(DuziTriggerKind::mouse(3));
    run(0.1);
    panel().triggerReleased();
    ASSERT_TRUE(panel().isShowingRing());
    pointAtSeat(1, 4);
    // The tap at 0.1 seconds plus these 0.2 put the click beyond the opening grace; an earlier
    // click would be ignored.
    run(0.2);
    windows.lastPanel->mouseDown();
    EXPECT_EQ(activated, std::vector<std::string>{"i"});
    EXPECT_EQ(lastClosedReason(), "activating a slot");
    // Running a slot plays the select sound in place of the close sound.
    EXPECT_EQ(host.count("select"), 1);
    EXPECT_EQ(host.count("close"), 0);
}

TEST_F(PanelController, WithClickChosenAHeldReleaseOverASeatLeavesTheRingForAClick)
{
    config.activation = DuziActivation::clickToRun;
    present(DuziTriggerKind::mouse(3));
    pointAtSeat(0, 1);
    // 0.4 seconds is a full hold, which would run seat b under the default activation. With
    // clickToRun the release only hands the ring over, and the click below runs the seat.
    run(0.4);
    panel().triggerReleased();
    ASSERT_TRUE(panel().isShowingRing());
    EXPECT_EQ(activated, std::vector<std::string>{});
    EXPECT_TRUE(panel().trigger().isProgrammatic());
    windows.lastPanel->mouseDown();
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
}

TEST_F(PanelController, ClicksAreIgnoredForTheFirstFifthOfASecond)
{
    present(DuziTriggerKind::programmatic());
    // At 0.1 seconds the catcher, the close handler and the activate handler are all still deaf.
    // The next run brings the total to 0.25, past the 0.2 limit, and the same catcher click
    // closes.
    run(0.1);
    windows.lastCatcher->onClick();
    windows.lastPanel->content.onClose();
    windows.lastPanel->content.onActivate({0, 0});
    EXPECT_TRUE(panel().isShowingRing());
    run(0.15);
    windows.lastCatcher->onClick();
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(lastClosedReason(), "clicked away");
    EXPECT_EQ(host.count("close"), 1);
}

TEST_F(PanelController, ClickHandlersCloseWithTheirReasons)
{
    present(DuziTriggerKind::programmatic());
    run(0.3);
    windows.lastPanel->content.onClose();
    EXPECT_EQ(lastClosedReason(), "centre X");

    // The pointer has not moved since this ring opened, so the hub is not armed and the click
    // gives a different reason than in the last block.
    present(DuziTriggerKind::programmatic());
    run(0.3);
    windows.lastPanel->content.onDuziClick(); // nothing hovered
    EXPECT_EQ(lastClosedReason(), "released over nothing");

    present(DuziTriggerKind::programmatic()); // pointer still on the hub, armed by moving away and back
    pointAt({0, 200});
    // This sample is what lets the controller notice that the pointer left. Without it the two
    // moves would cancel out and the hub would stay unarmed.
    sample();
    pointAt({0, 0});
    run(0.3);
    ASSERT_TRUE(panel().session()->isCentreHovered());
    windows.lastPanel->mouseDown();
    EXPECT_EQ(lastClosedReason(), "centre X");
}

TEST_F(PanelController, AGroupSlotOpensItsFanAndAFanItemRunsHiddenFromCapture)
{
    config.motion.enabled = true; // a fade, so the windows are still there to look at
    present(DuziTriggerKind::programmatic());
    panel().activateSlot({0, 2});
    ASSERT_TRUE(panel().isShowingRing());
    ASSERT_TRUE(panel().session()->expansion());
    EXPECT_EQ(panel().session()->expansion()->items().size(), 3u);
    EXPECT_EQ(host.count("fan"), 1);
    EXPECT_EQ(haptics.performed.back(), DuziHapticPattern::levelChange);

    FakePanelWindow* window = windows.lastPanel;
    FakeCatcherWindow* catcher = windows.lastCatcher;
    // Index 1 is the second of the three fan items and runs y. Going through activateSlot directly
    // gives the reason "a slot ran", where a click or a held release on a seat gives "activating a
    // slot".
    panel().activateSlot(DuziSlotIndex::expansion(1));
    EXPECT_EQ(activated, std::vector<std::string>{"y"});
    EXPECT_EQ(lastClosedReason(), "a slot ran");
    EXPECT_TRUE(window->hidden);
    EXPECT_TRUE(catcher->hidden);
    EXPECT_TRUE(window->fading);
    EXPECT_EQ(host.count("select"), 1);
    EXPECT_EQ(host.count("close"), 0);
}

TEST_F(PanelController, AGroupSlotWhoseRingIsGoneLogsAndStays)
{
    // Group 1 is the ring that seat 2 of layer 0 points at. The main ring stays, so the controller
    // can still present and only the lookup fails.
    config.groups.erase(config.groups.begin() + 1);
    present(DuziTriggerKind::programmatic());
    panel().activateSlot({0, 2});
    EXPECT_TRUE(panel().isShowingRing());
    EXPECT_FALSE(panel().session()->expansion());
    EXPECT_EQ(host.matching("error group slot points at a ring that is gone").size(), 1u);
}

TEST_F(PanelController, AnAnimatedCloseFadesAndALaterRingSurvivesTheOldFade)
{
    config.motion.enabled = true;
    present(DuziTriggerKind::programmatic());
    // This pointer is good only until the next present, which destroys the fading window.
    FakePanelWindow* first = windows.lastPanel;
    panel().closeDuzi("escape", true, true);
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_TRUE(first->fading);
    EXPECT_TRUE(first->hidden);
    EXPECT_TRUE(windows.lastCatcher->hidden);
    EXPECT_GT(first->fadeSeconds, 0.001);
    EXPECT_EQ(windows.log.panelsAlive, 1); // still fading on screen
    EXPECT_FALSE(keyboard.isHeld());

    present(DuziTriggerKind::programmatic()); // removes the fading windows at once
    EXPECT_EQ(windows.log.panelsAlive, 1);
    FakePanelWindow* second = windows.lastPanel;
    // If the old completion acted without comparing generations, it would take down the second
    // ring's windows.
    run(2.0); // the first fade's completion finds a newer generation
    EXPECT_EQ(windows.lastPanel, second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(panel().isShowingRing());

    panel().closeDuzi("escape", true, false);
    run(2.0);
    EXPECT_EQ(windows.log.panelsAlive, 0);
    EXPECT_EQ(windows.log.catchersAlive, 0);
}

// The generation counts close calls, not closed rings. The close time stays at its initial value
// because no ring was closed.
TEST_F(PanelController, ClosingWithoutARingWritesNothingButMovesTheGeneration)
{
    const int before = panel().closeGeneration();
    panel().closeDuzi("escape", true, false);
    EXPECT_EQ(panel().closeGeneration(), before + 1);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(panel().closedAt(), DuziPanel::distantPast);
}

TEST_F(PanelController, ALostDeviceClosesOnlyTheRingItHolds)
{
    const DuziHIDSignature pad{12, 5, "pad"};
    present(DuziTriggerKind::hid(pad));
    // Vendor and product numbers alone do not identify the device: the same 12 and 5 under another
    // name leave the ring alone.
    panel().inputDeviceLost({12, 5, "other pad"});
    EXPECT_TRUE(panel().isShowingRing());
    panel().inputDeviceLost(pad);
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(lastClosedReason(), "input device lost");
    EXPECT_EQ(host.count("close"), 0);
}

TEST_F(PanelController, PrewarmBuildsAPanelOnceAndShowsNothing)
{
    panel().prewarm(main, config, DuziWarmPictures::openingAndHovers);
    EXPECT_EQ(windows.log.panelsMade, 1);
    EXPECT_EQ(windows.log.laidOutWith, DuziWarmPictures::openingAndHovers);
    EXPECT_EQ(windows.log.panelsAlive, 0);
    EXPECT_FALSE(panel().isShowingRing());
    present(DuziTriggerKind::programmatic());
    panel().prewarm(main, config, DuziWarmPictures::openingAndHovers); // a panel exists: nothing
    // One panel came from the first warm and one from present. The warmed panel is discarded, not
    // shown later, and the second warm adds none.
    EXPECT_EQ(windows.log.panelsMade, 2);
}

TEST_F(PanelController, PrewarmDrawsTheRingShownLastAsItIsNow)
{
    // An app's ring is shown with a configuration of its own, which the one handed to the warm lacks.
    DuziGroup appRing = other;
    // A new id keeps this ring from being found in the plain configuration, although it is
    // otherwise a copy of the other ring.
    appRing.id = Uuid::random();
    appRing.name = "App";
    DuziConfiguration appConfig = config;
    appConfig.groups.push_back(appRing);
    DuziConfiguration renamed = config;
    renamed.groups[2].name = "Other, renamed since";
    // The ring shown last is looked up in the configuration handed to the warm, so a rename shows.
    // If it is missing there, the ring and configuration it was shown with are used; with nothing
    // shown yet, the ring passed in is warmed.
    const struct {
        const char* name;
        const DuziGroup* shown; // with the configuration it was shown with
        const DuziConfiguration* shownWith;
        const DuziConfiguration* now;
        std::string warmed;
    } cases[] = {
        {"nothing shown yet", nullptr, nullptr, &config, "Main"},
        {"another ring shown", &other, &config, &config, "Other"},
        {"shown, then renamed", &other, &config, &renamed, "Other, renamed since"},
        {"an app's ring shown", &appRing, &appConfig, &config, "App"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller has no memory of the ring shown in the case before.
        controller.reset();
        if (c.shown) {
            panel().presentDuzi(*c.shown, *c.shownWith, DuziTriggerKind::programmatic(), std::nullopt);
            panel().closeDuzi("escape", false, false);
        }
        // Presenting made a panel too, so only the difference from here on belongs to the warm.
        const int made = windows.log.panelsMade;
        panel().prewarm(main, *c.now, DuziWarmPictures::opening);
        ASSERT_EQ(windows.log.panelsMade, made + 1);
        const DuziSession& warm = *windows.lastSession;
        ASSERT_NE(warm.currentGroup(), nullptr);
        EXPECT_EQ(warm.currentGroup()->name, c.warmed);
        // The app's configuration has one group more than the plain one, so the count tells which
        // of them the session was given.
        EXPECT_EQ(warm.config().groups.size(), c.warmed == "App" ? appConfig.groups.size() : config.groups.size());
        EXPECT_EQ(windows.log.panelsAlive, 0);
        EXPECT_EQ(windows.log.laidOutWith, DuziWarmPictures::opening);
    }
}

// Without motion, or with motion switched off, the standard curve applies. Otherwise the expected
// curve follows from the theme's profile, so a changed profile moves the expectation along with
// it.
TEST(PanelCloseCurve, FollowsTheDesignsClose)
{
    DuziMotionSettings on = DuziMotionSettings::standard();
    DuziMotionSettings off = on;
    off.enabled = false;
    EXPECT_EQ(DuziPanelController::closeCurve(std::nullopt), (DuziCloseCurve{0.75, 0, 0.9, 0.6}));
    EXPECT_EQ(DuziPanelController::closeCurve(DuziMotion(off, DuziThemeKind::original)), (DuziCloseCurve{0.75, 0, 0.9, 0.6}));
    for (const DuziThemeKind theme : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                      DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console,
                                      DuziThemeKind::dial, DuziThemeKind::solaris}) {
        const DuziMotion motion(on, theme);
        const DuziDesignProfile profile = motion.profile();
        const DuziCloseCurve curve = DuziPanelController::closeCurve(motion);
        DuziCloseCurve expected{0.75, 0, 0.9, 0.6};
        // The first match wins. Closing by fade goes before any signature, and awaken must come
        // before the general signature branch, which would otherwise take it with the steeper
        // curve.
        if (profile.closesByFade) expected = {0.4, 0, 0.2, 1};
        else if (profile.signature == DuziSignature::awaken && profile.reversesClock) expected = {0.25, 0, 0.55, 1};
        else if (profile.signature != DuziSignature::none && profile.reversesClock) expected = {0.85, 0, 1, 1};
        else if (profile.reversesOnClose || profile.mirrorsOnClose) expected = {0.95, 0, 1, 0.9};
        EXPECT_EQ(curve, expected) << static_cast<int>(theme);
    }
}

} // namespace
