// The controller's start, warm-up, permission watch, reopen rule and the preview selection value.
#include "AppCoreFakes.h"
#include "app/DuziFeedback.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Runs the controller through its life on a fake scheduler, where delays and polls pass by
// advancing a clock instead of waiting. Each controller test makes its own controller and reads
// the effects from the journal, the log or the published values. Several of them destroy the
// controller while work is still queued and then run the queue, which must not reach the object
// that is gone. The last test covers the preview selection value and its starting state.
TEST(ControllerLife, StartTracksRebuildsClaimsAndLogsTheRingCount)
{
    ControllerFixture f;
    DuziController& controller = f.make();
    controller.start();
    EXPECT_EQ(f.journal.count("apprings.track"), 1u);
    EXPECT_EQ(f.journal.count("claims.rebuild 2"), 1u);
    EXPECT_NE(f.logText().find("started with 2 ring(s)"), std::string::npos);
}

TEST(ControllerLife, PrewarmUsesTheFirstRingAndItsDesignsSounds)
{
    ControllerFixture f;
    DuziController& controller = f.make();
    // Gives the first ring a design of its own, so that warming the sounds of the shared look
    // would be noticed.
    controller.editConfiguration([](DuziConfiguration& c) {
        c.groups[0].appearanceOverride = DuziAppearance::standard(DuziThemeKind::solaris);
    });
    controller.prewarm();
    EXPECT_EQ(f.journal.count("panel.prewarm " + controller.configuration.value().groups[0].name), 1u);
    EXPECT_EQ(f.journal.count("sounds.warm " + std::to_string(static_cast<int>(DuziThemeKind::solaris))), 1u);

    controller.editConfiguration([](DuziConfiguration& c) { c.playsSounds = false; });
    f.journal.calls.clear();
    controller.prewarm();
    EXPECT_EQ(f.journal.calls.size(), 1u); // the panel only

    // With no rings there is no first ring to read, so prewarm has to stop before it touches the
    // list.
    controller.editConfiguration([](DuziConfiguration& c) { c.groups.clear(); });
    f.journal.calls.clear();
    controller.prewarm();
    EXPECT_TRUE(f.journal.calls.empty());
}

TEST(ControllerLife, EachReleaseOfTheKeptPicturesIsFollowedByOnePanelWarmFromTheLoop)
{
    ControllerFixture f;
    DuziController& controller = f.make();
    // The name is read at each call, so only warms journaled under the ring's current name are
    // counted.
    const auto warms = [&] { return f.journal.count("panel.warmOpening " + controller.configuration.value().groups[0].name); };
    const auto soundWarms = [&] { return f.journal.count("sounds.warm " + std::to_string(static_cast<int>(DuziThemeKind::original))); };
    f.panel.letPicturesGo();
    f.scheduler.runPending();
    EXPECT_EQ(warms(), 0u) << "nothing was warmed at launch yet";

    controller.prewarm();
    // A baseline taken after launch: later releases must not raise it.
    const std::size_t soundsAtLaunch = soundWarms();
    // Renamed between launch and release, so a warm that used a name kept from launch would not be
    // counted.
    controller.editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Renamed since launch"; });
    f.panel.letPicturesGo();
    EXPECT_EQ(warms(), 0u) << "not inside the release";
    f.scheduler.runPending();
    EXPECT_EQ(warms(), 1u) << "the configuration as it is now";
    EXPECT_EQ(soundWarms(), soundsAtLaunch) << "the sounds were not let go";
    EXPECT_NE(f.logText().find("ring warmed again after its pictures were let go, in "), std::string::npos);
    f.scheduler.advance(3600);
    EXPECT_EQ(warms(), 1u) << "nothing runs again until the next release";
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);

    f.panel.letPicturesGo();
    f.scheduler.runPending();
    EXPECT_EQ(warms(), 2u);

    f.panel.letPicturesGo(); // and the controller ends before the loop gets to it
    const std::size_t calls = f.journal.calls.size();
    // Destroys the controller with the warm still queued; running the queue afterwards must do
    // nothing.
    f.controller.reset();
    f.scheduler.runPending();
    EXPECT_EQ(f.panel.waitingForRelease(), 0u);
    // The name is spelled out because the warms lambda reads through the controller, which no
    // longer exists here.
    EXPECT_EQ(f.journal.count("panel.warmOpening Renamed since launch"), 2u) << "the opening alone, each time";
    EXPECT_LE(f.journal.calls.size(), calls + 1) << "at most the quit's own close";
}

TEST(ControllerLife, PermissionChangesAreLoggedOnceAndWatchedWhileSomeoneWatches)
{
    ControllerFixture f;
    f.permissions.trusted = true;
    f.permissions.devices = true;
    DuziController& controller = f.make();
    controller.refreshPermissions();
    // The second refresh finds the same state and so must log nothing.
    controller.refreshPermissions();
    std::string log = f.logText();
    // The first and the last match being at the same place means there is no second such line.
    EXPECT_EQ(log.find("Input control granted"), log.rfind("Input control granted"));
    EXPECT_NE(log.find("Device access granted"), std::string::npos);
    EXPECT_EQ(f.journal.count("input.permissions 1"), 1u);

    controller.watchPermissions();
    controller.watchPermissions();
    // Two watchers less one leaves one, so the polling goes on and sees the change below.
    controller.unwatchPermissions();
    f.permissions.devices = false;
    f.scheduler.advance(1.5);
    EXPECT_FALSE(controller.canReadDevices.value());
    EXPECT_NE(f.logText().find("Device access revoked"), std::string::npos);

    controller.unwatchPermissions();
    // The count stays at zero. If it fell to minus one, the single watch further down would only
    // bring it back to zero and read nothing.
    controller.unwatchPermissions(); // not below zero
    f.permissions.devices = true;
    // Nobody watches now, so the permission comes back without being noticed for ten seconds.
    f.scheduler.advance(10);
    EXPECT_FALSE(controller.canReadDevices.value());
    controller.watchPermissions(); // one watcher again: reads at once
    EXPECT_TRUE(controller.canReadDevices.value());
}

TEST(ControllerLife, AReopenIsIgnoredWhileARingIsShownOrJustOpenedOrClosed)
{
    ControllerFixture f;
    DuziController& controller = f.make();
    const double now = f.scheduler.now();
    struct Case {
        bool showing;
        std::optional<double> opened;
        std::optional<double> closed;
        bool ignored;
    };
    // The pairs sit on both sides of the two limits: 1.4 and 1.6 seconds after opening, 2.4 and
    // 2.6 after closing. The last two rows open ten seconds ago so that only the closing time
    // decides.
    const Case cases[] = {
        {false, std::nullopt, std::nullopt, false},
        {true, std::nullopt, std::nullopt, true},
        {false, now - 1.4, std::nullopt, true},
        {false, now - 1.6, std::nullopt, false},
        {false, now - 10, now - 2.4, true},
        {false, now - 10, now - 2.6, false},
    };
    for (const auto& c : cases) {
        f.panel.showing = c.showing;
        f.panel.opened = c.opened;
        f.panel.closed = c.closed;
        EXPECT_EQ(controller.handleReopen(), c.ignored);
    }
}

TEST(ControllerLife, AChosenSlotGoesToTheRunner)
{
    ControllerFixture f;
    DuziController& controller = f.make();
    DuziAction slot = DuziAction::empty();
    slot.title = "Mail";
    controller.activate(slot);
    EXPECT_EQ(f.journal.count("runner.run Mail"), 1u);
}

TEST(ControllerLife, APendingSaveDoesNothingOnceTheControllerIsGone)
{
    ControllerFixture f;
    f.make().editConfiguration([](DuziConfiguration& c) { c.scale = 2; });
    // Counted after the edit, whose save is still waiting, and before the controller goes.
    const int writes = f.defaults.writeCount();
    f.controller.reset();
    f.scheduler.advance(1);
    EXPECT_EQ(f.defaults.writeCount(), writes);
}

TEST(PreviewSelection, EqualityComparesEveryField)
{
    const Uuid profile = Uuid::random();
    const Uuid ring = Uuid::random();
    DuziPreviewSelection a;
    DuziPreviewSelection b;
    EXPECT_EQ(a, b);
    b.followedOnOpen = true;
    EXPECT_NE(a, b);
    a.suspended = DuziPreviewSelection::Suspended{profile, std::nullopt};
    // Copying also resets followedOnOpen, so the ring id set next is the only difference, and it
    // lies inside the nested optional.
    b = a;
    b.suspended->duziID = ring;
    EXPECT_NE(a, b);

    ControllerFixture f;
    EXPECT_EQ(f.make().previewSelection.value(), DuziPreviewSelection{});
}

} // namespace
} // namespace vorn::test
