/*
 * Exercises the updater's own operations: which builds may start, what start restores, when checks
 * run, and what cancelling, installing and revealing do in each state. A test first prepares the
 * bundle, the scripted framework and the defaults, because starting the updater reads them. It
 * then advances the fake clock or calls the framework's client, and compares the state with the
 * counters in the script. A found update leaves its version and build in the defaults, and these
 * decide at the next start, and for later checks, whether one is still pending.
 */
#include "UpdaterFixture.h"

#include "updates/DuziLaunchVersion.h"
#include "updates/DuziUpdateNotifier.h"

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;

TEST(DuziUpdater, StartGateRefusesBuildsThatMustNotUpdate)
{
    struct Case {
        const char* name;
        std::function<void(DuziBundleInfo&)> change;
        std::optional<std::string> reason; // none: starts
    };
    // Each sentence is shared by several cases: a missing feed, an empty feed and a missing key
    // are told the same way, as are both kinds of mismatch.
    const std::string notSetUp = "This build isn't set up to receive updates.";
    const std::string identity = "This build's update feed doesn't match its identity, so updates are off.";
    // The maker's identifier and the maker's feed must come together or not at all. Either one
    // alone is refused, while both, or neither, may start. A bundle without an identifier counts
    // as another identity, so it starts with its own feed.
    const Case cases[] = {
        {"not an AppImage", [](DuziBundleInfo& b) { b.path = "/home/me/build/vorn"; }, "Updates are only available in the installed app."},
        {"no feed", [](DuziBundleInfo& b) { b.feedAddress.reset(); }, notSetUp},
        {"empty feed", [](DuziBundleInfo& b) { b.feedAddress = ""; }, notSetUp},
        {"no key", [](DuziBundleInfo& b) { b.publicKey.reset(); }, notSetUp},
        {"maker identity, other feed", [](DuziBundleInfo& b) { b.bundleIdentifier = "com.tolvarein.duzi"; }, identity},
        {"other identity, maker feed",
         [](DuziBundleInfo& b) { b.feedAddress = "https://maker.example.com/updates/feed.xml"; }, identity},
        {"maker identity, maker feed",
         [](DuziBundleInfo& b) {
             b.bundleIdentifier = "com.tolvarein.duzi";
             b.feedAddress = "https://maker.example.com/updates/feed.xml";
         },
         std::nullopt},
        {"other identity, own feed", [](DuziBundleInfo&) {}, std::nullopt},
        {"no identifier, own feed", [](DuziBundleInfo& b) { b.bundleIdentifier.reset(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        // The unchanged bundle is one that starts, as the "other identity, own feed" case shows,
        // so each refusal comes from its single change.
        DuziBundleInfo bundle = installedBundle();
        c.change(bundle);
        UpdaterFixture f(bundle);
        DuziUpdater& updater = f.started();
        if (c.reason) {
            EXPECT_EQ(updater.state.value(), DuziUpdateState::unavailable(*c.reason)) << c.name;
            EXPECT_FALSE(updater.hasFramework()) << c.name;
            // The refusal comes before the framework is started, not as the result of a failed
            // start.
            EXPECT_EQ(f.script.starts, 0) << c.name;
        } else {
            EXPECT_EQ(f.kind(), Kind::idle) << c.name;
            EXPECT_TRUE(updater.hasFramework()) << c.name;
        }
    }
}

TEST(DuziUpdater, FailedStartIsLoggedWordedAndTriedAgain)
{
    UpdaterFixture f;
    // The error must be in the script before started(), which makes the first attempt.
    f.script.startError = DuziUpdateError::framework(1000, "feed is broken");
    DuziUpdater& updater = f.started();
    EXPECT_EQ(updater.state.value(),
              DuziUpdateState::unavailable("Updates couldn't be started: The update information couldn't be read. Try "
                                           "again later. Your current version is unchanged."));
    // The raw description goes to the log, while the state carries a worded sentence after
    // "Updates couldn't be started: ".
    ASSERT_EQ(f.logLines.size(), 1u);
    EXPECT_EQ(f.logLines[0], "[error] Updater failed to start: feed is broken");
    f.script.startError.reset();
    // A failed start leaves the updater without a framework, which is what allows this second
    // attempt to go ahead.
    updater.start();
    EXPECT_TRUE(updater.hasFramework());
    updater.start(); // a started updater is not started again
    // The failed attempt and the successful one make two; the third call adds nothing.
    EXPECT_EQ(f.script.starts, 2);
}

TEST(DuziUpdater, PendingBuildIsRestoredOrClearedAtStart)
{
    struct Case {
        std::optional<std::string> version, build;
        std::optional<std::string> published;
        bool keysKept;
    };
    const Case cases[] = {
        {"1.3.0", "51", "1.3.0", true},            // newer than the running 50
        {"1.2.0", "50", std::nullopt, false},      // the running build: both keys go
        {"1.1.0", "49", std::nullopt, false},      // older
        {std::nullopt, "51", std::nullopt, true},  // build without version: nothing happens
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        if (c.version) {
            ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingVersion, *c.version));
        }
        if (c.build) {
            ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingBuild, *c.build));
        }
        // One delivered notification is the updater's own and the other belongs to a different
        // app. Clearing a stale pending build must take away the first and leave the second.
        f.centre.delivered = {"com.tolvarein.vorn.update.50", "other.app.1"};
        DuziUpdater& updater = f.started();
        // The clean-up of delivered notifications is looked at only after the queued tasks have
        // run.
        f.scheduler.runPending();
        EXPECT_EQ(updater.pendingVersion.value(), c.published) << c.build.value_or("");
        EXPECT_EQ(f.defaults.contains(DuziUpdateKeys::pendingBuild), c.keysKept) << c.build.value_or("");
        if (!c.keysKept) {
            EXPECT_EQ(f.centre.delivered, std::vector<std::string>{"other.app.1"});
        }
    }
}

TEST(DuziUpdater, LaunchCheckWaitsEightSecondsAndNeedsAnOldCheckOrAPendingVersion)
{
    struct Case {
        std::optional<double> lastCheckAgo;
        bool pending;
        bool canCheck;
        int checks;
    };
    // The last check must be more than an hour old: 3601 s ago checks, 3600 s does not. A pending
    // version overrides that even after 10 s. A framework that cannot check right now prevents it,
    // although no earlier check is known.
    const Case cases[] = {
        {std::nullopt, false, true, 1}, {3601, false, true, 1}, {3600, false, true, 0},
        {10, true, true, 1},            {10, false, true, 0},   {std::nullopt, false, false, 0},
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        if (c.lastCheckAgo) f.script.lastCheck = f.wallClock - *c.lastCheckAgo;
        f.script.automatic = false; // not consulted
        f.script.canCheck = c.canCheck;
        if (c.pending) {
            ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingVersion, "1.3.0"));
            ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingBuild, "51"));
        }
        f.started();
        // 7.9 s is still too early for every case; the next step makes it 8.1 s, just past the
        // delay.
        f.scheduler.advance(7.9);
        EXPECT_EQ(f.script.backgroundChecks, 0);
        f.scheduler.advance(0.2);
        EXPECT_EQ(f.script.backgroundChecks, c.checks) << c.lastCheckAgo.value_or(-1) << " " << c.pending;
        EXPECT_EQ(f.kind(), Kind::idle); // the framework's callbacks move the state
    }
}

TEST(DuziUpdater, RefreshIfDueKeepsItsIntervalUnlessAVersionIsPending)
{
    UpdaterFixture f;
    f.script.lastCheck = f.wallClock; // no launch check
    DuziUpdater& updater = f.started();
    // This checks although the framework's last check is at this very moment, so the interval is
    // not counted from that time. The next calls show that it is counted from the previous
    // refresh.
    updater.refreshIfDue(120);
    EXPECT_EQ(f.script.backgroundChecks, 1);
    EXPECT_EQ(f.kind(), Kind::checking);
    f.client().didFinishCycle(std::nullopt);
    f.client().dismissInstallation();
    EXPECT_EQ(f.kind(), Kind::upToDate);

    f.scheduler.advance(120);
    updater.refreshIfDue(120); // exactly the interval: not yet
    EXPECT_EQ(f.script.backgroundChecks, 1);
    // 120.5 s since the last refresh is more than the interval, where exactly 120 s was not.
    f.scheduler.advance(0.5);
    updater.refreshIfDue(120);
    EXPECT_EQ(f.script.backgroundChecks, 2);
    f.client().dismissInstallation();

    // In idle with a pending version the interval is bypassed.
    updater.cancel();
    // A found and then dismissed update leaves the updater idle with its version still pending. No
    // time passes after the second check, so the third one can only come from the bypass.
    f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {});
    f.client().dismissInstallation();
    ASSERT_EQ(f.kind(), Kind::idle);
    ASSERT_TRUE(updater.pendingVersion.value());
    updater.refreshIfDue(120);
    EXPECT_EQ(f.script.backgroundChecks, 3);
}

TEST(DuziUpdater, OperationsInTheWrongStateChangeNothing)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    int installs = 0;
    // Counts install answers alone, so a dismissal sent by mistake does not raise it; the state
    // check would have to catch that.
    f.client().updateFound(offeredItem(), true, [&](DuziUpdateChoice c) { installs += c == DuziUpdateChoice::install; });
    ASSERT_EQ(f.kind(), Kind::available);
    // None of these five fits an offer: a check needs a settled state, cancel needs a check or
    // download, and the two install calls need an update that is ready.
    updater.checkNow();
    updater.refreshIfDue(0);
    updater.cancel();
    updater.installOnQuit();
    updater.installAndRelaunch();
    EXPECT_EQ(f.kind(), Kind::available);
    EXPECT_EQ(f.script.userChecks + f.script.backgroundChecks, 0);
    updater.acceptUpdate();
    updater.acceptUpdate();
    EXPECT_EQ(installs, 1); // each reply answered once
    EXPECT_EQ(f.kind(), Kind::downloading);
}

TEST(DuziUpdater, CancelOnlySaysNothingChangedWhenADownloadWasStopped)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {});
    updater.acceptUpdate();
    ASSERT_EQ(f.kind(), Kind::downloading);
    updater.cancel(); // no download reply held yet
    EXPECT_EQ(f.kind(), Kind::downloading);
    EXPECT_FALSE(updater.notice.value());

    int cancels = 0;
    // This callback hands over the means to stop the download. Before it the updater has nothing
    // to cancel with, so the earlier cancel() left the state alone.
    f.client().downloadInitiated([&] { ++cancels; });
    updater.cancel();
    // The first cancel used up the reply and went to idle, so the second must neither call it
    // again nor disturb the notice.
    updater.cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(f.kind(), Kind::idle);
    EXPECT_EQ(updater.notice.value(), "Download canceled. Nothing was changed.");
}

TEST(DuziUpdater, CancelStopsACheckOnlyThroughItsReply)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    updater.checkNow();
    updater.cancel(); // the framework has not handed a reply yet
    EXPECT_EQ(f.kind(), Kind::checking);
    int cancels = 0;
    // From here on the updater holds a reply, so cancel() can really end the check instead of just
    // changing what is shown.
    f.client().checkStarted([&] { ++cancels; });
    updater.cancel();
    EXPECT_EQ(f.kind(), Kind::idle);
    EXPECT_EQ(cancels, 1);
    // No download was stopped, so there is nothing to reassure the user about.
    EXPECT_FALSE(updater.notice.value());
}

TEST(DuziUpdater, InstallingFlagLastsOnlyWhileInstalling)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {});
    updater.acceptUpdate();
    f.client().extractionStarted();
    // Any value but install will do as a start, so that the check below proves the reply was
    // called.
    DuziUpdateChoice answered = DuziUpdateChoice::skip;
    f.client().readyToInstall([&](DuziUpdateChoice c) { answered = c; });
    updater.installAndRelaunch();
    EXPECT_EQ(answered, DuziUpdateChoice::install);
    EXPECT_TRUE(updater.isInstallingUpdate());
    // The framework reports this before it installs, and the build is noted in the defaults under
    // a launch key.
    f.client().willInstall(offeredItem());
    EXPECT_EQ(f.defaults.string(DuziLaunchKeys::updaterInstalledBuild), "51");
    f.client().updaterError(DuziUpdateError::framework(4000, "disk full"), [] {});
    EXPECT_EQ(f.kind(), Kind::failed);
    EXPECT_FALSE(updater.isInstallingUpdate()); // a later quit must not quit for real
}

TEST(DuziUpdater, RevealOpensAboutAndShowsOrLooksForTheUpdate)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    // Counts how often the About page is opened; each reveal opens it, whether or not there is an
    // update to show.
    int opened = 0;
    updater.openAbout = [&] { ++opened; };

    updater.revealUpdate(); // idle without pending version: no check
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.script.backgroundChecks, 0);
    f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {}); // found after the reveal
    // The request follows about 0.6 s after the reveal: nothing at 0.59 s, one at 0.61 s. The
    // update was found after revealUpdate() was called, so the state is looked at when the delay
    // ends.
    f.scheduler.advance(0.59);
    EXPECT_EQ(updater.showUpdateRequests.value(), 0u);
    f.scheduler.advance(0.02);
    EXPECT_EQ(updater.showUpdateRequests.value(), 1u);

    updater.revealUpdate(); // in available
    f.scheduler.advance(0.7);
    EXPECT_EQ(updater.showUpdateRequests.value(), 2u);
    EXPECT_EQ(opened, 2);

    // Dismissing leaves idle but keeps the pending version, which is what makes this reveal check
    // when the first one did not.
    f.client().dismissInstallation();
    updater.revealUpdate(); // idle with a pending version: checks
    EXPECT_EQ(f.script.backgroundChecks, 1);
}

TEST(DuziUpdater, AutomaticChecksWriteOnlyRealChanges)
{
    UpdaterFixture f;
    DuziUpdater& updater = f.started();
    EXPECT_TRUE(updater.automaticChecks.value());
    // The value is already true, so nothing reaches the framework; the change to false is the
    // single write recorded.
    updater.setAutomaticChecks(true);
    updater.setAutomaticChecks(false);
    EXPECT_EQ(f.script.automaticWrites, std::vector<bool>{false});
}

} // namespace
} // namespace vorn
