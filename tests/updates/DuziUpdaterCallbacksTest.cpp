/*
 * Plays the update framework's part towards a started updater and checks what the updater
 * publishes, stores, announces and answers. A test moves the updater with its own operations, such
 * as checkNow, refreshIfDue and acceptUpdate, and then calls the client the framework would call.
 * The effects are read from the observable values, the defaults, the notes store and the
 * notification centre, all held by the fixture. Work the updater queues, such as posting a
 * notification, needs the fake scheduler to run before it shows. Order matters throughout, because
 * the same callback leads to different states depending on the current state and on who started
 * the check.
 */
#include "UpdaterFixture.h"

#include "model/DuziBrand.h"

#include "updates/DuziReleaseNotesStore.h"
#include "updates/DuziUpdateNotifier.h"

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;

// Brings a started updater into a state through its own operations and the framework's callbacks.
void reach(UpdaterFixture& f, Kind kind, bool userInitiated)
{
    DuziUpdater& u = *f.updater;
    // A user's check starts here and is already running when the switch is reached, so the cases
    // below start a quiet check only when the user did not.
    if (userInitiated) {
        u.checkNow();
        f.client().checkStarted([] {});
    }
    // States that end a check need one running first, and refreshIfDue(0) starts it without an
    // interval to wait out. The offer and download states are entered by their callback alone,
    // straight from idle.
    switch (kind) {
    case Kind::idle: break;
    case Kind::checking:
        if (!userInitiated) u.refreshIfDue(0);
        break;
    case Kind::upToDate:
        if (!userInitiated) u.refreshIfDue(0);
        f.client().didNotFindUpdate();
        break;
    case Kind::failed:
        if (!userInitiated) u.refreshIfDue(0);
        f.client().didFinishCycle(DuziUpdateError::framework(3000, "x"));
        break;
    case Kind::available: f.client().updateFound(offeredItem(), userInitiated, [](DuziUpdateChoice) {}); break;
    case Kind::downloading: f.client().downloadInitiated([] {}); break;
    case Kind::extracting: f.client().extractionStarted(); break;
    case Kind::ready: f.client().readyToInstall([](DuziUpdateChoice) {}); break;
    case Kind::installing: f.client().installing(true, {}); break;
    case Kind::unavailable: break;
    }
    // The combination has to be reachable: idle with a user's check ends up in checking and
    // unavailable has no step, so both would stop here. A fatal assertion leaves just this helper;
    // the calling test carries on.
    ASSERT_EQ(f.kind(), kind);
}

TEST(DuziUpdaterCallbacks, TransitionTable)
{
    using Event = std::function<void(DuziUpdateFrameworkClient&)>;
    const DuziUpdateError timeout = DuziUpdateError::network(-1001, "timed out");
    // This event and finishedOther hold the timeout error by reference, which is fine because they
    // are fired inside this same test body.
    const Event updaterError = [&](DuziUpdateFrameworkClient& c) { c.updaterError(timeout, [] {}); };
    const Event finishedClean = [](DuziUpdateFrameworkClient& c) { c.didFinishCycle(std::nullopt); };
    // 1001 is the code the updater's own forward gate refuses with. A cycle that ends with it
    // found nothing to install, so it counts as up to date and not as a failure.
    const Event finishedNotForward = [](DuziUpdateFrameworkClient& c) {
        c.didFinishCycle(DuziUpdateError::framework(1001, "Not a forward update."));
    };
    const Event finishedOther = [&](DuziUpdateFrameworkClient& c) { c.didFinishCycle(timeout); };
    const Event noUpdateDriver = [](DuziUpdateFrameworkClient& c) { c.noUpdateFound(DuziUpdateError::framework(1001, ""), [] {}); };
    const Event dismiss = [](DuziUpdateFrameworkClient& c) { c.dismissInstallation(); };
    // An item that only informs is never offered; the table expects it to lead to idle, not to
    // available.
    const Event infoOnly = [](DuziUpdateFrameworkClient& c) {
        DuziAppcastItem item = offeredItem();
        item.informationOnly = true;
        item.infoAddress = "https://example.org/about";
        c.updateFound(item, false, [](DuziUpdateChoice) {});
    };

    struct Row {
        Kind from;
        bool userInitiated;
        const char* event;
        Event fire;
        Kind to;
    };
    // A quiet error shows as failed only while work is under way: checking, downloading,
    // extracting or installing. In the other states listed it falls back to idle without a word,
    // unless the user started the check: from available the same error gives idle on a quiet check
    // and failed on the user's. A dismissal ends a check, an offer, a download or an extraction,
    // but leaves ready, up to date and failed as they are.
    const Row rows[] = {
        {Kind::checking, false, "finished clean", finishedClean, Kind::upToDate},
        {Kind::checking, false, "finished 1001", finishedNotForward, Kind::upToDate},
        {Kind::checking, false, "finished other error", finishedOther, Kind::failed},
        {Kind::idle, false, "finished other error", finishedOther, Kind::idle},
        {Kind::checking, false, "no update (driver)", noUpdateDriver, Kind::upToDate},
        {Kind::idle, false, "no update (driver)", noUpdateDriver, Kind::idle},
        {Kind::checking, false, "updater error", updaterError, Kind::failed},
        {Kind::downloading, false, "updater error", updaterError, Kind::failed},
        {Kind::extracting, false, "updater error", updaterError, Kind::failed},
        {Kind::installing, false, "updater error", updaterError, Kind::failed},
        {Kind::idle, false, "updater error", updaterError, Kind::idle},
        {Kind::upToDate, false, "updater error", updaterError, Kind::idle},
        {Kind::available, false, "updater error", updaterError, Kind::idle},
        {Kind::ready, false, "updater error", updaterError, Kind::idle},
        {Kind::available, true, "updater error", updaterError, Kind::failed},
        {Kind::checking, false, "dismiss", dismiss, Kind::idle},
        {Kind::available, false, "dismiss", dismiss, Kind::idle},
        {Kind::downloading, false, "dismiss", dismiss, Kind::idle},
        {Kind::extracting, false, "dismiss", dismiss, Kind::idle},
        {Kind::ready, false, "dismiss", dismiss, Kind::ready},
        {Kind::upToDate, false, "dismiss", dismiss, Kind::upToDate},
        {Kind::failed, false, "dismiss", dismiss, Kind::failed},
        {Kind::upToDate, false, "information-only item", infoOnly, Kind::idle},
    };
    // Each row gets its own updater, since the user-initiated mark and any held replies would
    // otherwise carry over into the next one.
    for (const Row& row : rows) {
        UpdaterFixture f;
        f.started();
        reach(f, row.from, row.userInitiated);
        row.fire(f.client());
        EXPECT_EQ(f.kind(), row.to) << static_cast<int>(row.from) << (row.userInitiated ? " (user) " : " ") << row.event;
    }
}

TEST(DuziUpdaterCallbacks, DismissEndsTheUsersCheck)
{
    UpdaterFixture f;
    DuziUpdater& u = f.started();
    u.checkNow();
    f.client().didFinishCycle(DuziUpdateError::framework(3000, "x"));
    // The dismissal leaves the failed state in place, as the table shows, but must clear the
    // user-initiated mark.
    f.client().dismissInstallation();
    EXPECT_FALSE(u.userInitiated());
    // A later quiet problem does not show as a failure.
    u.refreshIfDue(0);
    f.client().didFinishCycle(std::nullopt);
    f.client().dismissInstallation();
    // The state is up to date here, so a quiet error leads to idle. With the mark still set from
    // checkNow() it could surface as a failure the user never asked about.
    f.client().updaterError(DuziUpdateError::framework(1000, "bad feed"), [] {});
    EXPECT_EQ(f.kind(), Kind::idle);
}

TEST(DuziUpdaterCallbacks, ForwardGateAcceptsOnlyPlainNewerReleases)
{
    struct Case {
        const char* version;
        const char* build;
        bool proceeds;
    };
    // The version must be exactly three dotted numbers: two parts, four parts, an empty part or a
    // letter are refused. The build must be all digits and greater than the running 50, so 50
    // itself is refused. Build 100 shows that builds are compared as numbers, because as text
    // "100" sorts before "50".
    const Case cases[] = {
        {"1.3.0", "51", true}, {"2.1", "51", false},    {"1.3.0.1", "51", false}, {"2..1", "51", false},
        {"1.3.0b", "51", false}, {"1.3.0", "51a", false}, {"1.3.0", "50", false},  {"1.3.0", "49", false},
        {"1.3.0", "", false},  {"", "51", false},       {"1.3.0", "100", true},
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        f.started();
        // The gate returns the reason for a refusal, so an empty result means the update may go
        // ahead.
        const auto refusal = f.client().mayProceed(offeredItem(c.version, c.build));
        EXPECT_EQ(!refusal, c.proceeds) << c.version << " / " << c.build;
        if (refusal) {
            EXPECT_EQ(refusal->code, 1001);
            EXPECT_EQ(refusal->description, "Not a forward update.");
        }
    }
}

TEST(DuziUpdaterCallbacks, FoundUpdateStoresNotesRecordsPendingAndNotifiesOnce)
{
    UpdaterFixture f;
    // Notifications need permission; without this, an empty list of posted ones would prove
    // nothing.
    f.centre.allowAll();
    DuziUpdater& u = f.started();
    DuziAppcastItem item = offeredItem();
    item.description = "<ul><li>Faster</li></ul>";
    item.date = 1.5e9;
    u.refreshIfDue(0);
    f.client().updateFound(item, false, [](DuziUpdateChoice) {});
    // The notification is expected only after the queued tasks have run.
    f.scheduler.runPending();
    EXPECT_EQ(f.kind(), Kind::available);
    EXPECT_EQ(u.info.value(), (DuziUpdateInfo{"1.3.0", "51", "<ul><li>Faster</li></ul>", "html", 1000, 1.5e9}));
    EXPECT_EQ(u.pendingVersion.value(), "1.3.0");
    // The build is written to the defaults next to the version, because a later start compares it
    // with the running build to decide whether the update is still pending.
    EXPECT_EQ(f.defaults.string(DuziUpdateKeys::pendingBuild), "51");
    ASSERT_TRUE(f.notes.storedNotes("1.3.0"));
    EXPECT_EQ(f.notes.storedNotes("1.3.0")->format, "html");
    ASSERT_EQ(f.centre.posted.size(), 1u);

    // Notes downloaded later do not replace notes from the feed.
    f.client().releaseNotesDownloaded({'x'}, "text/plain");
    EXPECT_EQ(u.info.value()->notes, "<ul><li>Faster</li></ul>");

    // A found build that is not newer is offered, but nothing is recorded or announced.
    UpdaterFixture g;
    g.centre.allowAll();
    DuziUpdater& v = g.started();
    // Build 50 is the running one. The callback is called directly, so the forward gate, which
    // would refuse this build, is not asked.
    g.client().updateFound(offeredItem("1.2.0", "50"), false, [](DuziUpdateChoice) {});
    g.scheduler.runPending();
    EXPECT_EQ(g.kind(), Kind::available);
    EXPECT_FALSE(v.pendingVersion.value());
    EXPECT_TRUE(g.centre.posted.empty());
}

// A package install: its package manager installs updates, so checks only find and tell. Whatever
// the framework reports, the state stays the package sentence; nothing is ever downloaded.
TEST(DuziUpdaterCallbacks, APackageInstallOnlyTellsOfANewerVersion)
{
    // Built from the global brand name, so the test holds whatever name an earlier test has left
    // there.
    const std::string sentence = "This copy of " + DuziBrand::name + " was installed by your package manager, which also brings its updates.";
    DuziBundleInfo package = installedBundle();
    package.path = "/usr/bin/vorn";
    package.installKind = DuziInstallKind::package;

    // A package install without a feed still gets the package sentence, not the one about a build
    // that isn't set up for updates, and no framework is created for it.
    DuziBundleInfo withoutFeed = package;
    withoutFeed.feedAddress.reset();
    UpdaterFixture quiet(withoutFeed);
    EXPECT_EQ(quiet.started().state.value(), DuziUpdateState::unavailable(sentence));
    EXPECT_FALSE(quiet.updater->hasFramework());

    UpdaterFixture f(package);
    f.centre.allowAll();
    DuziUpdater& u = f.started();
    ASSERT_TRUE(u.hasFramework());
    EXPECT_EQ(u.state.value(), DuziUpdateState::unavailable(sentence));
    // One second past the launch delay. The background check runs even though the state is
    // unavailable, since that check is how a newer version is noticed.
    f.scheduler.advance(DuziUpdater::launchCheckDelay + 1);
    EXPECT_EQ(f.script.backgroundChecks, 1);
    std::vector<DuziUpdateChoice> replies;
    DuziAppcastItem item = offeredItem();
    item.description = "Faster";
    f.client().updateFound(item, false, [&](DuziUpdateChoice choice) { replies.push_back(choice); });
    f.scheduler.runPending();
    // The offer is answered at once with a single dismissal. An install that updates itself would
    // go to available and wait for the user.
    EXPECT_EQ(replies, std::vector<DuziUpdateChoice>{DuziUpdateChoice::dismiss});
    EXPECT_EQ(u.state.value(), DuziUpdateState::unavailable(DuziBrand::name + " 1.3.0 is out. " + sentence));
    // The version is recorded, its notes are stored and a notification is posted just as for an
    // ordinary offer; what differs is the state and the wording.
    EXPECT_EQ(u.pendingVersion.value(), "1.3.0");
    EXPECT_TRUE(f.notes.storedNotes("1.3.0"));
    ASSERT_EQ(f.centre.posted.size(), 1u);
    EXPECT_EQ(f.centre.posted[0].title, DuziBrand::name + " 1.3.0 is available");
    EXPECT_NE(f.centre.posted[0].body.find("package manager"), std::string::npos) << f.centre.posted[0].body;

    // Nothing leads to a download, and later reports keep the sentence.
    u.acceptUpdate();
    f.client().downloadInitiated([] {});
    f.client().didFinishCycle(DuziUpdateError::framework(1000, "feed is broken"));
    EXPECT_EQ(u.state.value(), DuziUpdateState::unavailable(DuziBrand::name + " 1.3.0 is out. " + sentence));
    // Once the package manager has brought it, a check finds nothing newer and the version goes.
    f.client().didNotFindUpdate();
    EXPECT_FALSE(u.pendingVersion.value());
    EXPECT_EQ(u.state.value(), DuziUpdateState::unavailable(sentence));
}

TEST(DuziUpdaterCallbacks, DownloadedNotesTakeTheirFormatFromTheExactMimeType)
{
    struct Case {
        std::optional<std::string> mime;
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> format; // none: ignored
    };
    // The type is compared as a whole: "text/html; charset=utf-8" is not "text/html", so it falls
    // back to plain text, as a missing type does. The bytes 0xff 0xfe cannot occur in UTF-8, so
    // those notes are ignored, and so are empty ones.
    const Case cases[] = {
        {"text/html", {'<', 'b', '>'}, "html"},
        {"text/html; charset=utf-8", {'h', 'i'}, "plain-text"},
        {std::nullopt, {'h', 'i'}, "plain-text"},
        {"text/html", {0xff, 0xfe}, std::nullopt},
        {"text/html", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        UpdaterFixture f;
        DuziUpdater& u = f.started();
        // There has to be an offer first, since downloaded notes belong to a version. This item
        // has no notes of its own, which would win over downloaded ones.
        f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {});
        f.client().releaseNotesDownloaded(c.bytes, c.mime);
        if (c.format) {
            EXPECT_EQ(u.info.value()->notesFormat, *c.format);
            EXPECT_EQ(f.notes.storedNotes("1.3.0")->format, *c.format);
        } else {
            EXPECT_FALSE(u.info.value()->notes);
        }
    }
}

TEST(DuziUpdaterCallbacks, ProgressNeedsATotalAndStopsAtOne)
{
    UpdaterFixture f;
    DuziUpdater& u = f.started();
    DuziAppcastItem item = offeredItem();
    // With a length of zero in the feed there is no total until the framework announces one.
    item.contentLength = 0;
    f.client().updateFound(item, false, [](DuziUpdateChoice) {});
    f.client().downloadInitiated([] {});
    f.client().downloadReceived(400);
    EXPECT_FALSE(u.progress.value());
    EXPECT_EQ(u.receivedBytes.value(), 400u);
    // The 400 bytes already received still count: (400 + 200) / 800 = 0.75. The next 900 make 1500
    // of 800, which is held at 1.0.
    f.client().downloadLengthAnnounced(800);
    f.client().downloadReceived(200);
    EXPECT_DOUBLE_EQ(*u.progress.value(), 0.75);
    f.client().downloadReceived(900);
    EXPECT_DOUBLE_EQ(*u.progress.value(), 1.0);
}

TEST(DuziUpdaterCallbacks, ErrorWhileDownloadingGetsTheDownloadWording)
{
    UpdaterFixture f;
    f.started();
    f.updater->refreshIfDue(0);
    f.client().updateFound(offeredItem(), false, [](DuziUpdateChoice) {});
    f.updater->acceptUpdate();
    // The framework's error wraps a network one, and it arrives while downloading, because the
    // offer has just been accepted. The message expected is about the interrupted download, not
    // the general one for a failed check.
    f.client().updaterError(DuziUpdateError::framework(2000, "x").wrapping(DuziUpdateError::network(-1005, "lost")), [] {});
    EXPECT_EQ(f.updater->state.value(),
              DuziUpdateState::failed("The download was interrupted. Nothing was changed; try again when your connection is steady.",
                                      std::nullopt));
}

TEST(DuziUpdaterCallbacks, InformationOnlyItemsOpenOnlyWebAddresses)
{
    for (const std::string address : {"https://example.org/a", "http://example.org/b", "file:///etc/passwd", "javascript:x"}) {
        UpdaterFixture f;
        DuziUpdater& u = f.started();
        DuziAppcastItem item = offeredItem();
        item.informationOnly = true;
        item.infoAddress = address;
        // Starts at a value the updater must not answer with, so seeing dismiss proves that the
        // reply was really called.
        DuziUpdateChoice answer = DuziUpdateChoice::install;
        f.client().updateFound(item, false, [&](DuziUpdateChoice c) { answer = c; });
        EXPECT_EQ(answer, DuziUpdateChoice::dismiss);
        // The http and https addresses are opened and the other two are not, yet all four items
        // get the same dismissal.
        EXPECT_EQ(f.opened.size(), address.starts_with("http") ? 1u : 0u) << address;
        // Neither the info nor the pending version may be set, or the row would speak of an update
        // that cannot be installed.
        EXPECT_FALSE(u.info.value());
        EXPECT_FALSE(u.pendingVersion.value());
    }
}

TEST(DuziUpdaterCallbacks, NoUpdateFoundClearsThePendingVersion)
{
    UpdaterFixture f;
    // The keys are written before started(), because start is when the updater reads a pending
    // version back.
    ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingVersion, "1.3.0"));
    ASSERT_TRUE(f.defaults.setString(DuziUpdateKeys::pendingBuild, "51"));
    DuziUpdater& u = f.started();
    ASSERT_TRUE(u.pendingVersion.value());
    u.refreshIfDue(0);
    f.client().didNotFindUpdate();
    EXPECT_EQ(f.kind(), Kind::upToDate);
    EXPECT_FALSE(u.pendingVersion.value());
    EXPECT_FALSE(f.defaults.contains(DuziUpdateKeys::pendingVersion));
    // The fake clock has not moved, so the time of the check equals the wall clock exactly.
    EXPECT_EQ(u.lastChecked.value(), f.wallClock);
}

} // namespace
} // namespace vorn
