/*
 * Checks when a found update leads to a system notification, and how permission, delivery settings
 * and clicks are handled. The notifier runs against fakes for the scheduler, the notification
 * centre and the prompt, which record what it asked of them. Much of the outcome is known only
 * after the scheduler's queue has run, so the tests drain it before looking. What must survive a
 * restart, such as the last notified build, is read back from the defaults.
 */
#include "UpdaterFixture.h"

#include "model/DuziBrand.h"

namespace vorn {
namespace {

// The notifier is declared last because it is built from the members above it.
struct NotifierFixture {
    explicit NotifierFixture(DuziBundleInfo b = installedBundle()) : bundle(std::move(b)) {}
    DuziBundleInfo bundle;
    FakeScheduler scheduler;
    MemoryDefaults defaults;
    MemoryNotificationCentre centre;
    RecordingPrompt prompt;
    DuziUpdateNotifier notifier{defaults, scheduler, centre, prompt, bundle};

    // Derives the version from the build, so 51 becomes 1.51.0, and then runs what the call queued
    // so that the result can be checked at once.
    void notify(const std::string& build, bool user = false)
    {
        notifier.notifyIfNeeded("1." + build + ".0", build, user);
        scheduler.runPending();
    }
};

TEST(DuziUpdateNotifier, PostsOncePerNewerBuildAndNeverForUserChecks)
{
    DuziBrand::name = "Vorn";
    NotifierFixture f;
    f.centre.allowAll();
    // The user already sees the result of a check they started. It must not mark build 51 as
    // notified either, or the next automatic find would stay silent.
    f.notify("51", true);
    EXPECT_TRUE(f.centre.posted.empty());
    f.notify("51");
    f.notify("51");
    f.notify("50"); // the running build
    f.notify("49");
    // Stops the test before the first element is read from an empty list.
    ASSERT_EQ(f.centre.posted.size(), 1u);
    const NotificationRequest& posted = f.centre.posted[0];
    EXPECT_EQ(posted.identifier, "com.tolvarein.vorn.update.51");
    EXPECT_EQ(posted.title, "Vorn 1.51.0 is available");
    EXPECT_EQ(posted.body, "A new version of Vorn is ready. Open About to see what's new and update.");
    EXPECT_EQ(posted.userInfo.at("build"), "51");
    f.notify("52");
    EXPECT_EQ(f.centre.posted.size(), 2u);
    // The record moves on to the latest build.
    EXPECT_EQ(f.defaults.string(DuziUpdateKeys::notifiedBuild), "52");
}

TEST(DuziUpdateNotifier, FailedPostRecordsNothingSoTheNextFindTriesAgain)
{
    NotifierFixture f;
    f.centre.allowAll();
    f.centre.acceptsPosts = false;
    f.notify("51");
    // Recording the build before the post succeeded would silence the second attempt below.
    EXPECT_FALSE(f.defaults.contains(DuziUpdateKeys::notifiedBuild));
    f.centre.acceptsPosts = true;
    f.notify("51");
    EXPECT_EQ(f.centre.posted.size(), 1u);
}

TEST(DuziUpdateNotifier, AsksTheSystemAtMostOnce)
{
    NotifierFixture f; // not determined yet
    f.centre.grantsAuthorization = false;
    f.notify("51");
    f.notify("52");
    // The second find has a different build, so it is the stored flag and not the build record
    // that prevents another request.
    EXPECT_EQ(f.centre.authorizationRequests, 1);
    EXPECT_TRUE(f.centre.posted.empty());
    EXPECT_TRUE(f.defaults.flag(DuziUpdateKeys::notificationAsked));

    NotifierFixture g;
    g.notify("51"); // allowed at the prompt: the notification follows
    EXPECT_EQ(g.centre.authorizationRequests, 1);
    EXPECT_EQ(g.centre.posted.size(), 1u);
    EXPECT_EQ(g.notifier.availability.value(), DuziNotificationAvailability::deliverable);
}

TEST(DuziUpdateNotifier, AvailabilityFromSettings)
{
    using A = NotificationSettings::Authorization;
    using D = DuziNotificationAvailability;
    struct Case {
        NotificationSettings settings;
        D expected;
    };
    // The authorization is looked at first: with all three styles on, a missing or denied
    // permission still wins. Once authorized, a single enabled style is enough to count as
    // deliverable.
    const Case cases[] = {
        {{A::notDetermined, true, true, true}, D::notDetermined},
        {{A::denied, true, true, true}, D::denied},
        {{A::authorized, false, true, false}, D::deliverable},
        {{A::authorized, false, false, false}, D::allStylesOff},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziUpdateNotifier::availabilityFrom(c.settings), c.expected);
}

TEST(DuziUpdateNotifier, OutsideAnInstalledProgramNothingIsTouched)
{
    DuziBundleInfo bundle = installedBundle();
    // A path in a build folder does not count as an installed program, so the calls below must
    // leave the notification centre alone.
    bundle.path = "/home/me/build/vorn";
    NotifierFixture f(bundle);
    f.centre.allowAll();
    f.notifier.start();
    // Starts empty so that a callback that was not called can be told from one that reported
    // unknown.
    std::optional<DuziNotificationAvailability> reported;
    f.notifier.refreshAvailability([&](DuziNotificationAvailability a) { reported = a; });
    f.notify("51");
    f.notifier.clearDelivered();
    EXPECT_EQ(reported, DuziNotificationAvailability::unknown);
    EXPECT_EQ(f.centre.settingsReads, 0);
    EXPECT_TRUE(f.centre.posted.empty());
    // Starting the notifier registered no click handler either.
    EXPECT_FALSE(f.centre.handler);
}

TEST(DuziUpdateNotifier, OnlyTheDefaultActionOnOurNotificationOpens)
{
    NotifierFixture f;
    int opens = 0;
    f.notifier.onOpen = [&] { ++opens; };
    f.notifier.start();
    ASSERT_TRUE(f.centre.handler);
    // Of the three calls only this one has both our identifier prefix and the default action; the
    // next two each break one condition.
    f.centre.handler("com.tolvarein.vorn.update.51", "default");
    f.centre.handler("com.tolvarein.vorn.update.51", "snooze");
    f.centre.handler("org.other.7", "default");
    f.scheduler.runPending();
    EXPECT_EQ(opens, 1);
}

TEST(DuziUpdateNotifier, ClearRemovesOnlyOurNotificationsAndOnlyWhenThereAreAny)
{
    NotifierFixture f;
    f.centre.delivered = {"org.other.1"};
    f.notifier.clearDelivered();
    f.scheduler.runPending();
    // With only another program's notification delivered, no removal is requested, not even an
    // empty one.
    EXPECT_TRUE(f.centre.removals.empty());
    f.centre.delivered = {"org.other.1", "com.tolvarein.vorn.update.51", "com.tolvarein.vorn.update.52"};
    f.notifier.clearDelivered();
    f.scheduler.runPending();
    ASSERT_EQ(f.centre.removals.size(), 1u);
    EXPECT_EQ(f.centre.removals[0], (std::vector<std::string>{"com.tolvarein.vorn.update.51", "com.tolvarein.vorn.update.52"}));
}

TEST(DuziUpdateNotifier, PermissionAlertFitsTheAvailability)
{
    using D = DuziNotificationAvailability;
    // The request count covers both calls in the loop, while the settings count is per call.
    struct Case {
        D availability;
        std::vector<std::string> buttons;
        int requests;
        int settingsOpened;
    };
    const Case cases[] = {
        {D::notDetermined, {"Allow Notifications", "Not Now"}, 1, 0},
        {D::deliverable, {"OK"}, 0, 0},
        {D::denied, {"Open Notification Settings", "Not Now"}, 0, 1},
        {D::unknown, {"Open Notification Settings", "Not Now"}, 0, 1},
    };
    for (const Case& c : cases) {
        NotifierFixture f;
        // Selects the first button, which is the one that acts except in the deliverable case,
        // where OK just closes the alert.
        f.prompt.answer = 0;
        f.notifier.askPermission(c.availability);
        f.notifier.askPermission(c.availability); // asked once at most
        f.scheduler.runPending();
        ASSERT_EQ(f.prompt.asked.size(), 2u);
        EXPECT_EQ(f.prompt.asked[0].buttons, c.buttons);
        EXPECT_EQ(f.centre.authorizationRequests, c.requests);
        // Opening the settings has no once-only limit, so two calls open them twice, unlike the
        // system's permission request.
        EXPECT_EQ(f.centre.openedSettings, 2 * c.settingsOpened);
    }
}

} // namespace
} // namespace vorn
