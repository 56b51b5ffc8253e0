// The real framework and updater against a feed served on 127.0.0.1 by the test, with archives signed
// by the test's own key: a whole update, and every refusal with its sentence, the program file
// byte-identical and no staging folder left behind.
#include "LoopbackServer.h"
#include "UpdateSigning.h"
#include "UpdaterFixture.h"

#include "../support/TempFolder.h"
#include "model/DuziBrand.h"
#include "platform/linux/CurlHttpClient.h"
#include "updates/DuziFeedUpdateFramework.h"
#include "updates/DuziLaunchVersion.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using test::ArchiveEntry;

const std::string oldProgram = "#!/bin/sh\necho old build\n";
const std::string newProgram = std::string("#!/bin/sh\necho new build\n") + std::string(300000, 'x');
constexpr const char* identifier = "org.example.vorn";

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Loopback {
    test::TempFolder folder;
    test::LoopbackServer server;
    test::TestSigningKey key;
    FakeScheduler scheduler;
    MemoryDefaults defaults;
    MemoryNotificationCentre centre;
    RecordingPrompt prompt;
    DuziBundleInfo bundle;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<DuziReleaseNotesStore> notes;
    std::unique_ptr<DuziUpdateNotifier> notifier;
    DuziFeedUpdateFramework* framework = nullptr;
    std::unique_ptr<DuziUpdater> updater;
    bool loopbackSwitch;
    std::vector<std::filesystem::path> relaunched;
    std::filesystem::path program;

    explicit Loopback(bool allowLoopbackHttp = true) : loopbackSwitch(allowLoopbackHttp)
    {
        DuziBrand::name = "Vorn";
        program = folder.path() / "Vorn.AppImage";
        std::ofstream(program, std::ios::binary) << oldProgram;
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        bundle.shortVersion = "1.2.0";
        bundle.version = "50";
        bundle.path = program.string();
        bundle.feedAddress = server.url("/feed.xml");
        bundle.publicKey = key.publicKey();
        bundle.bundleIdentifier = identifier;
        CurlHttpClient::Options options;
        options.allowLoopbackHttp = loopbackSwitch;
        http = std::make_unique<CurlHttpClient>(options);
    }

    // Made on first use, so that a case can change the bundle first.
    DuziUpdater& u()
    {
        if (updater) return *updater;
        notes = std::make_unique<DuziReleaseNotesStore>(defaults, folder.path() / "ReleaseNotes", "1.2.0");
        notifier = std::make_unique<DuziUpdateNotifier>(defaults, scheduler, centre, prompt, bundle);
        updater = std::make_unique<DuziUpdater>(DuziUpdaterDependencies{
            defaults, scheduler, *notifier, *notes, bundle,
            [this]() -> std::unique_ptr<DuziUpdateFramework> {
                auto made = std::make_unique<DuziFeedUpdateFramework>(DuziFeedUpdateFramework::Dependencies{
                    scheduler, *http, defaults, bundle, [] { return 2e9; },
                    [this](const std::filesystem::path& file) { relaunched.push_back(file); }, loopbackSwitch});
                framework = made.get();
                return made;
            },
            {}, {}, [] { return 2e9; }});
        return *updater;
    }
    ~Loopback()
    {
        updater.reset();
        http.reset();
    }

    // Offers `archive` as build `build`, signed unless told otherwise.
    void offer(const std::string& archive, const std::string& build = "51", std::optional<std::string> signature = {},
               std::size_t announcedExtra = 0, std::optional<std::size_t> feedLength = {}, bool stalls = false)
    {
        const std::string sig = signature.value_or(key.sign(archive));
        const std::size_t length = feedLength.value_or(archive.size() + announcedExtra);
        std::string enclosure = "<enclosure url=\"" + server.url("/vorn.tar.gz") + "\" length=\"" + std::to_string(length) + "\"";
        if (!sig.empty()) enclosure += " signature=\"" + sig + "\"";
        enclosure += "/>";
        server.put("/feed.xml", {"<?xml version=\"1.0\"?><feed><item><version>" + build + "</version><shortVersion>1.3.0</shortVersion>"
                                     "<date>2026-12-01T10:00:00Z</date><notes format=\"html\">&lt;ul&gt;&lt;li&gt;Faster&lt;/li&gt;&lt;/ul&gt;</notes>"
                                     + enclosure + "</item></feed>",
                                 "application/xml"});
        server.put("/vorn.tar.gz", {archive, "application/gzip", announcedExtra, stalls});
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            scheduler.runPending();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    Kind kind() const { return updater->state.value().kind; }
    bool settled() const { return kind() != Kind::checking && kind() != Kind::downloading && kind() != Kind::extracting; }

    bool stagingLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(".vorn-update-")) return true;
        return false;
    }

    // Check, accept, and run until the update is ready or refused.
    void checkAndAccept()
    {
        u().start();
        ASSERT_TRUE(updater->hasFramework()) << updater->state.value().text;
        updater->checkNow();
        ASSERT_TRUE(waitFor([&] { return settled(); }));
        if (kind() != Kind::available) return;
        updater->acceptUpdate();
        ASSERT_TRUE(waitFor([&] { return settled(); }));
    }
};

std::string goodArchive(const std::string& build = "51", const std::string& id = identifier)
{
    return test::makeTarGz({{"Vorn.AppImage", newProgram}, {"info.json", test::infoJson(id, build, "1.3.0")}});
}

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
