// The real framework and updater against a feed served on 127.0.0.1 by the test, with archives signed
// by the test's own key: a whole update, and every refusal with its sentence, the program file
// byte-identical and no staging folder left behind.
#include "LoopbackUpdater.h"

#include "updates/DuziLaunchVersion.h"

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;

TEST(UpdateLoopback, ChecksDownloadsVerifiesAndReplacesTheProgram)
{
    Loopback l;
    l.u();
    DuziLaunchVersion(l.defaults, l.bundle, [](const std::filesystem::path&) { return false; }).recordLaunchVersion();
    const std::string archive = goodArchive();
    l.offer(archive);

    std::vector<Kind> seen;
    std::vector<double> progress;
    const Subscription states = l.updater->state.subscribe([&](const DuziUpdateState& s) { seen.push_back(s.kind); });
    const Subscription fractions = l.updater->progress.subscribe([&](const std::optional<double>& p) {
        if (p) progress.push_back(*p);
    });
    l.checkAndAccept();
    ASSERT_EQ(l.kind(), Kind::ready) << l.updater->state.value().text << " / " << l.updater->state.value().detail.value_or("");
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::checking, Kind::available, Kind::downloading, Kind::extracting, Kind::ready}));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_EQ(l.updater->receivedBytes.value(), archive.size());
    EXPECT_EQ(l.updater->info.value()->notes, "<ul><li>Faster</li></ul>");
    EXPECT_EQ(readFile(l.program), oldProgram); // nothing replaced before the user says so

    l.updater->installAndRelaunch();
    ASSERT_TRUE(l.waitFor([&] { return !l.relaunched.empty(); }));
    EXPECT_EQ(l.relaunched[0], l.program);
    EXPECT_EQ(readFile(l.program), newProgram);
    EXPECT_TRUE((std::filesystem::status(l.program).permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none);
    EXPECT_EQ(l.defaults.string(DuziLaunchKeys::updaterInstalledBuild), "51");
    EXPECT_FALSE(l.stagingLeft());

    // The next launch, as the new build, marks what's new as due.
    DuziBundleInfo next = l.bundle;
    next.shortVersion = "1.3.0";
    next.version = "51";
    DuziLaunchVersion(l.defaults, next, [](const std::filesystem::path&) { return false; }).recordLaunchVersion();
    EXPECT_EQ(l.defaults.string(DuziLaunchKeys::pendingWhatsNewVersion), "1.3.0");
    EXPECT_EQ(l.defaults.string(DuziLaunchKeys::pendingWhatsNewFrom), "1.2.0");
}

TEST(UpdateLoopback, LaterInstallsAtQuit)
{
    Loopback l;
    l.offer(goodArchive());
    l.checkAndAccept();
    ASSERT_EQ(l.kind(), Kind::ready) << l.updater->state.value().text << " / " << l.updater->state.value().detail.value_or("");
    l.updater->installOnQuit();
    EXPECT_EQ(l.updater->notice.value(), "Update ready. It installs when Vorn next quits.");
    l.scheduler.runPending();
    EXPECT_EQ(readFile(l.program), oldProgram);
    l.updater->checkNow(); // a check while the update waits for the quit ends at once
    EXPECT_EQ(l.kind(), Kind::upToDate);
    EXPECT_FALSE(l.updater->userInitiated());
    EXPECT_TRUE(l.framework->installPendingOnQuit());
    EXPECT_EQ(readFile(l.program), newProgram);
    EXPECT_FALSE(l.stagingLeft());
    EXPECT_TRUE(l.relaunched.empty());
}

TEST(UpdateLoopback, RefusalsLeaveTheProgramUntouched)
{
    const std::string security = "The update didn't pass Vorn's security check, so it was not installed. Your current version is unchanged.";
    const std::string unpack = "The downloaded update couldn't be unpacked. Nothing was changed; try again.";
    const std::string older = "That update is older than the version you have, so it was not installed.";
    const std::string shortDownload = "The download didn't finish. Nothing was changed; try again.";
    const std::string appImage = "Vorn.AppImage";
    const std::string info = test::infoJson(identifier, "51", "1.3.0");
    struct Case {
        const char* name;
        std::function<void(Loopback&)> arrange;
        std::string sentence;
    };
    const Case cases[] = {
        {"tampered archive", [&](Loopback& l) { l.offer(goodArchive(), "51", l.key.sign("something else")); }, security},
        {"no signature", [&](Loopback& l) { l.offer(goodArchive(), "51", std::string()); }, security},
        {"another key", [&](Loopback& l) { test::TestSigningKey other; l.offer(goodArchive(), "51", other.sign(goodArchive())); }, security},
        {"relabelled older build", [&](Loopback& l) { l.offer(goodArchive("49")); }, older},
        {"another program's archive", [&](Loopback& l) { l.offer(goodArchive("51", "org.other.app")); }, security},
        {"truncated download", [&](Loopback& l) { l.offer(goodArchive(), "51", {}, 5000); }, shortDownload},
        {"shorter than the feed says", [&](Loopback& l) { const std::string a = goodArchive(); l.offer(a, "51", {}, 0, a.size() + 10); }, shortDownload},
        {"dot-dot entry", [&](Loopback& l) { l.offer(test::makeTarGz({{"../" + appImage, newProgram}, {"info.json", info}})); }, unpack},
        {"absolute entry", [&](Loopback& l) { l.offer(test::makeTarGz({{"/tmp/" + appImage, newProgram}, {"info.json", info}})); }, unpack},
        {"escaping link", [&](Loopback& l) {
             l.offer(test::makeTarGz({{appImage, "", ArchiveEntry::Type::symlink, "../../etc/passwd"}, {"info.json", info}}));
         }, unpack},
        {"hard link", [&](Loopback& l) {
             l.offer(test::makeTarGz({{"info.json", info}, {appImage, "", ArchiveEntry::Type::hardlink, "info.json"}}));
         }, unpack},
        {"fifo", [&](Loopback& l) { l.offer(test::makeTarGz({{appImage, "", ArchiveEntry::Type::fifo}, {"info.json", info}})); }, unpack},
        {"stray file", [&](Loopback& l) {
             l.offer(test::makeTarGz({{appImage, newProgram}, {"info.json", info}, {"extra.sh", "rm -rf ~"}}));
         }, unpack},
        {"not an archive", [&](Loopback& l) { l.offer("plain bytes, not a tarball"); }, unpack},
        {"server down", [&](Loopback& l) { l.bundle.feedAddress = "http://127.0.0.1:1/feed.xml"; },
         "Vorn couldn't reach the update server. Check your internet connection and try again."},
        {"no transfer library", [&](Loopback& l) { // libcurl is loaded at the first transfer
             CurlHttpClient::Options options;
             options.allowLoopbackHttp = true;
             options.library = "libvorn-missing.so.0";
             l.http = std::make_unique<CurlHttpClient>(options);
         }, "The update information couldn't be read. Try again later. Your current version is unchanged."},
    };
    for (const Case& c : cases) {
        Loopback l;
        c.arrange(l);
        l.checkAndAccept();
        EXPECT_EQ(l.kind(), Kind::failed) << c.name;
        EXPECT_EQ(l.updater->state.value().text, c.sentence) << c.name << ": " << l.updater->state.value().detail.value_or("");
        EXPECT_EQ(readFile(l.program), oldProgram) << c.name;
        EXPECT_FALSE(l.stagingLeft()) << c.name;
        EXPECT_FALSE(l.updater->isInstallingUpdate()) << c.name;
    }
}

TEST(UpdateLoopback, PlainHttpFeedIsRefusedWithoutTheLoopbackSwitch)
{
    Loopback l(false);
    l.offer(goodArchive());
    l.u().start();
    EXPECT_FALSE(l.updater->hasFramework());
    EXPECT_EQ(l.updater->state.value(),
              DuziUpdateState::unavailable("Updates couldn't be started: The update information couldn't be read. Try again "
                                           "later. Your current version is unchanged."));
}

TEST(UpdateLoopback, CancelledDownloadChangesNothing)
{
    Loopback l;
    l.offer(goodArchive(), "51", {}, 100000, std::nullopt, true); // the server stalls short of the announced length
    l.u().start();
    l.updater->checkNow();
    ASSERT_TRUE(l.waitFor([&] { return l.kind() == Kind::available; }));
    l.updater->acceptUpdate();
    ASSERT_TRUE(l.waitFor([&] { return l.kind() == Kind::downloading && l.updater->receivedBytes.value() > 0; }));
    l.updater->cancel();
    EXPECT_EQ(l.kind(), Kind::idle);
    EXPECT_EQ(l.updater->notice.value(), "Download canceled. Nothing was changed.");
    for (int i = 0; i < 50; ++i) {
        l.scheduler.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(readFile(l.program), oldProgram);
    EXPECT_FALSE(l.stagingLeft());
}

} // namespace
} // namespace vorn
