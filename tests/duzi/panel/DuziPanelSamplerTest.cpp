#include "PanelFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

using PanelSampler = PanelFixture;

TEST_F(PanelSampler, HoverFollowsThePointerWithSoundAndHaptic)
{
    present(DuziTriggerKind::programmatic());
    haptics.performed.clear();
    pointAtSeat(0, 3);
    sample();
    EXPECT_EQ(panel().session()->hovered(), (DuziSlotIndex{0, 3}));
    EXPECT_EQ(host.count("hover"), 1);
    EXPECT_EQ(haptics.performed, std::vector{DuziHapticPattern::alignment});
    sample(); // nothing moved: no second hover
    EXPECT_EQ(host.count("hover"), 1);
    pointAt({0, 900});
    sample();
    EXPECT_FALSE(panel().session()->hovered());
}

TEST_F(PanelSampler, HapticsNeedBothSwitches)
{
    config.playsFeedback = false;
    present(DuziTriggerKind::programmatic());
    pointAtSeat(0, 1);
    sample();
    EXPECT_TRUE(haptics.performed.empty());
    config.playsFeedback = true;
    host.hapticSwitch = false;
    present(DuziTriggerKind::programmatic());
    pointAtSeat(0, 0);
    sample();
    EXPECT_TRUE(haptics.performed.empty());
}

TEST_F(PanelSampler, TheHubArmsOnlyAfterThePointerLeftOrMoved)
{
    present(DuziTriggerKind::programmatic());
    EXPECT_TRUE(panel().session()->isCentreHovered());
    EXPECT_FALSE(panel().session()->centreHoverArmed());
    pointAt({2, 1});
    sample();
    EXPECT_FALSE(panel().session()->centreHoverArmed());
    pointAt({6, 0});
    sample();
    EXPECT_TRUE(panel().session()->centreHoverArmed());
    EXPECT_EQ(host.count("hover"), 0);
    pointAtSeat(0, 0);
    sample();
    pointAt({0, 0});
    sample();
    EXPECT_EQ(host.count("hover"), 2); // the seat, then entering the armed hub
}

TEST_F(PanelSampler, ARestOnAGroupSeatOpensItsFanAfterTheDwell)
{
    present(DuziTriggerKind::programmatic());
    pointAtSeat(0, 2);
    sample();
    EXPECT_FALSE(panel().session()->expansion());
    run(0.02); // the pointer does not move
    EXPECT_FALSE(panel().session()->expansion());
    run(0.02);
    ASSERT_TRUE(panel().session()->expansion());
    EXPECT_EQ(panel().session()->expansion()->parent, (DuziSlotIndex{0, 2}));
    EXPECT_EQ(host.count("fan"), 1);

    // Onto a fan item: the fan stays; onto a plain seat: it folds.
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const auto& fan = *panel().session()->expansion();
    pointAt(geometry.expansionIconOffset(1, 3, fan.centreAngle, fan.origin()));
    sample();
    EXPECT_EQ(panel().session()->hovered(), DuziSlotIndex::expansion(1));
    EXPECT_TRUE(panel().session()->expansion());
    pointAtSeat(0, 0);
    sample();
    EXPECT_FALSE(panel().session()->expansion());
    EXPECT_EQ(host.count("fan"), 1);
}

TEST_F(PanelSampler, AHoldTurnsATriggerIntoHoldAndReleaseAfterTheThreshold)
{
    present(DuziTriggerKind::mouse(3));
    run(0.23);
    EXPECT_FALSE(panel().isHoldGesture());
    run(0.02);
    EXPECT_TRUE(panel().isHoldGesture());

    present(DuziTriggerKind::programmatic());
    run(1.0);
    EXPECT_FALSE(panel().isHoldGesture());
}

TEST_F(PanelSampler, AStallMovesTheHoldTimingAndTheClickGrace)
{
    present(DuziTriggerKind::mouse(3));
    clock.loop.runPending(); // the re-stamp queued at present
    clock.frozen = 0.5; // the main thread was busy right after opening
    sample();
    EXPECT_FALSE(panel().isHoldGesture());
    EXPECT_GE(panel().acceptsClicksAfter(), clock.now() + 0.2 - 1e-9);
    const auto stalls = host.matching("debug duzi stalled ");
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_EQ(stalls[0], "debug duzi stalled 508 ms after opening; hold timing moved on");
    run(0.2);
    panel().triggerReleased(); // still a tap: the ring stays for a click
    EXPECT_TRUE(panel().isShowingRing());
}

TEST_F(PanelSampler, AStallLongAfterOpeningDropsNoClick)
{
    present(DuziTriggerKind::mouse(3));
    run(0.1);
    panel().triggerReleased();
    pointAtSeat(1, 4);
    run(1.0);
    clock.frozen = 0.4; // busy while the person clicks: the click is answered after the stall
    sample();
    windows.lastPanel->mouseDown();
    EXPECT_EQ(activated, std::vector<std::string>{"i"});
}

TEST_F(PanelSampler, SlowFramesOneAfterAnotherDoNotCarryTheOpeningsGraceOn)
{
    present(DuziTriggerKind::mouse(3));
    clock.loop.runPending();
    for (int frame = 0; frame < 9; ++frame) {
        clock.frozen += 0.15; // every frame of a loaded arrival is a stall of its own
        sample();
    }
    panel().triggerReleased(); // still a tap: the stalls moved the hold's timing
    ASSERT_TRUE(panel().isShowingRing());
    EXPECT_LT(panel().acceptsClicksAfter(), clock.now());
    pointAtSeat(1, 4);
    sample();
    windows.lastPanel->mouseDown();
    EXPECT_EQ(activated, std::vector<std::string>{"i"});
}

TEST_F(PanelSampler, AStallInTheOpeningsGraceKeepsAClickAwayOnlyWhenAClickMayHaveOpenedTheRing)
{
    // The main thread is busy right after the ring showed while the person, looking at it, clicks a
    // seat: the queued re-stamp and the stall are answered before the click. A shortcut opened the
    // ring with no click of its own, so the click is the person's; after a mouse button it may be the
    // opening's own.
    const struct {
        DuziTriggerKind trigger;
        bool chosen;
    } cases[] = {{DuziTriggerKind::keyboard(0), true}, {DuziTriggerKind::mouse(3), false},
                 {DuziTriggerKind::programmatic(), false}};
    for (const auto& c : cases) {
        activated.clear();
        present(c.trigger);
        pointAtSeat(1, 4);
        clock.frozen += 1.0;
        sample();
        clock.loop.runPending(); // the re-stamp queued at present
        windows.lastPanel->mouseDown();
        EXPECT_EQ(activated.size(), c.chosen ? 1u : 0u) << (c.trigger.isKeyboard() ? "keyboard" : "other");
        EXPECT_EQ(host.matching("info DUZI CLICK IGNORED").size(), c.chosen ? 0u : 1u);
        host.lines.clear();
    }
}

TEST_F(PanelSampler, AClickChoosesWhereItWasMadeNotWhereTheLastSampleSaw)
{
    present(DuziTriggerKind::programmatic());
    run(1.0);
    EXPECT_TRUE(panel().session()->isCentreHovered());
    pointAtSeat(1, 4); // moved and clicked between two samples
    windows.lastPanel->mouseDown();
    EXPECT_EQ(activated, std::vector<std::string>{"i"});
    EXPECT_NE(lastClosedReason(), "centre X");
}

TEST_F(PanelSampler, LettingGoOfAShortcutsModifierReleasesAKeyboardRing)
{
    pointer.state->macModifiers = 0x40000 | 0x80000 | 0x800000; // control, option, function
    present(DuziTriggerKind::keyboard(0x40000 | 0x80000 | 0x800000 | 0x200000));
    pointAtSeat(0, 0);
    run(0.3);
    EXPECT_TRUE(panel().isShowingRing());
    pointer.state->macModifiers = 0x40000; // option let go; function and numeric pad never count
    sample();
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(PanelSampler, AnArrowShortcutWithoutHeldModifiersIsNotReleasedByFlags)
{
    pointer.state->macModifiers = 0;
    present(DuziTriggerKind::keyboard(0x800000 | 0x200000)); // function and numeric pad only
    run(0.5);
    EXPECT_TRUE(panel().isShowingRing());
    EXPECT_TRUE(panel().isHoldGesture());
}

TEST_F(PanelSampler, AStillRingRestsAndTheNextMoveOrKeyIsAnsweredAtOnce)
{
    waking.wakes = true;
    pointer.state->macModifiers = 0x40000 | 0x80000; // control, option
    present(DuziTriggerKind::keyboard(0x40000 | 0x80000));
    pointAtSeat(0, 3);
    run(0.2);
    EXPECT_FALSE(panel().isResting()) << "the hold's timing and a fresh hover need every sample";
    run(0.4);
    ASSERT_TRUE(panel().isResting());
    EXPECT_TRUE(waking.waiting());
    waking.reads = 0;
    run(2.0);
    EXPECT_LE(waking.reads, static_cast<int>(2.0 / DuziPanelController::restInterval) + 1) << "held still: a few reads";

    // A move is sampled when it is reported, not at the next look.
    pointAtSeat(0, 1);
    waking.activity();
    EXPECT_EQ(panel().session()->hovered(), (DuziSlotIndex{0, 1}));
    EXPECT_FALSE(panel().isResting());
    EXPECT_FALSE(host.matching("debug duzi stalled ").size()) << "a rest is no stall";
    sample();
    EXPECT_GE(waking.reads, 2) << "back to the full rate";

    // A warp makes no motion event: the rest's own look still finds it.
    run(0.6);
    ASSERT_TRUE(panel().isResting());
    pointAtSeat(0, 0);
    run(DuziPanelController::restInterval);
    EXPECT_EQ(panel().session()->hovered(), (DuziSlotIndex{0, 0}));

    // Letting go of the shortcut's modifiers chooses at once.
    run(0.6);
    ASSERT_TRUE(panel().isResting());
    pointer.state->macModifiers = 0;
    waking.activity();
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_FALSE(waking.waiting()) << "a closed ring waits for nothing";
}

TEST_F(PanelSampler, AGroupSeatWithItsFanOpenLetsTheSamplerRest)
{
    waking.wakes = true;
    present(DuziTriggerKind::programmatic());
    pointAtSeat(0, 2);
    run(1.0);
    ASSERT_TRUE(panel().session()->expansion());
    EXPECT_TRUE(panel().isResting());
}

TEST_F(PanelSampler, ASolarisRingRestsOnlyWhileItsOrbitsStand)
{
    waking.wakes = true;
    config.appearance.theme = DuziThemeKind::solaris;
    present(DuziTriggerKind::programmatic());
    pointAt({0, 0}); // on the sun: the moons circle on and may come under the pointer
    run(1.0);
    EXPECT_FALSE(panel().isResting());
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    pointAt(DuziGeometry::point(geometry.solarisPolar(0, 1, 4, geometry.solarisClock->logical())));
    run(1.0);
    ASSERT_TRUE(panel().session()->hovered());
    EXPECT_TRUE(panel().isResting()) << "a hovered moon pauses the orbits";
}

TEST(DuziScreenSpace, FlipsTheServersYDownOnceAndScalesThePointer)
{
    FakeScreens screens;
    screens.list = {{"left", {0, 0, 1920, 1080}, 2.0, 60, true}, {"right", {1920, 200, 1280, 800}, 1.0, 60, false}};
    FakePointerQuery pointer;
    pointer.state = PointerState{200, 100, 0, 0, 0x40000 | 0x3};
    DuziScreenSpace space(screens, pointer);
    const auto displays = space.displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].frame, (DuziRect{0, 0, 1920, 1080}));
    EXPECT_EQ(displays[1].frame, (DuziRect{1920, 80, 1280, 800}));
    EXPECT_TRUE(displays[0].isMain);
    EXPECT_EQ(space.toYDown(displays[1].frame), screens.list[1].frame);
    const auto sample = space.pointer();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->position, (DuziPoint{100, 1030}));
    EXPECT_EQ(sample->macModifiers, 0x40000u);
    pointer.state.reset();
    EXPECT_FALSE(space.pointer());
}

TEST(DuziSessionState, AnnouncesRealChangesAndKnowsItsRings)
{
    DuziConfiguration config;
    DuziGroup root;
    root.id = Uuid::random();
    root.name = "Root";
    config.groups = {root};
    DuziSession session(config, root.id);
    int changes = 0;
    Subscription watch = session.watch([&] { ++changes; });
    session.setHovered(DuziSlotIndex{0, 1});
    session.setHovered(DuziSlotIndex{0, 1});
    session.setCentreHovered(false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session.trail().empty());
    EXPECT_FALSE(session.popStack());
    ASSERT_NE(session.currentGroup(), nullptr);
    EXPECT_EQ(session.currentGroup()->name, "Root");
    watch.cancel();
    session.setHovered(std::nullopt);
    EXPECT_EQ(changes, 1);

    DuziSession lost(config, Uuid::random());
    EXPECT_EQ(lost.currentGroup(), nullptr);
}

} // namespace

namespace {

TEST_F(PanelSampler, TheRimLightFollowsThePointerOnlyOverASeatOrTheHub)
{
    present(DuziTriggerKind::programmatic());
    const auto light = panel().session()->pointerLight();
    pointAt({6, 0}); // on the hub
    sample();
    ASSERT_TRUE(light->rim());
    EXPECT_NEAR(light->rim()->x, 6, 1e-9);
    EXPECT_NEAR(light->rim()->y, 0, 1e-9);

    pointAtSeat(0, 1);
    sample();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const DuziPoint seat = geometry.iconOffset(0, 1, 4);
    ASSERT_TRUE(light->rim());
    EXPECT_NEAR(light->rim()->x, seat.x, 1.0); // the pointer sits on whole pixels
    EXPECT_NEAR(light->rim()->y, seat.y, 1.0);

    pointAt({0, 900}); // off the ring
    sample();
    EXPECT_FALSE(light->rim());
    EXPECT_FALSE(light->point()); // the sampler never moves the light's own point
}

// With the pointer light on, the light stands on the hub's centre, on the hovered seat's centre and
// under the pointer elsewhere on the ring; off the ring it goes out.
TEST_F(PanelSampler, ThePointerLightIsSteeredToTheHubTheSeatOrThePointer)
{
    config.appearance.pointerLight = 0.6;
    present(DuziTriggerKind::programmatic());
    const auto light = panel().session()->pointerLight();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    const struct {
        const char* name;
        std::optional<DuziPoint> pointer; // none: the seat (1, 2)
        std::optional<DuziPoint> expected;
    } cases[] = {
        {"hub", DuziPoint{6, 0}, DuziPoint{0, 0}},
        {"seat", std::nullopt, DuziGeometry::point(geometry.seatPolar(1, 2, 6, false))},
        {"off the ring", DuziPoint{0, 900}, std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.pointer) pointAt(*c.pointer);
        else pointAtSeat(1, 2);
        sample();
        ASSERT_EQ(light->point().has_value(), c.expected.has_value()) << c.name;
        if (!c.expected) continue;
        EXPECT_NEAR(light->point()->x, c.expected->x, 1.5) << c.name;
        EXPECT_NEAR(light->point()->y, c.expected->y, 1.5) << c.name;
    }
}

} // namespace
