#pragma once
// The real framework and updater against a feed served on 127.0.0.1 by the test, with archives signed
// by the test's own key, on the fake scheduler; the relaunch is recorded, not run.

#include "LoopbackServer.h"
#include "UpdateSigning.h"
#include "UpdaterFixture.h"

#include "../support/TempFolder.h"
#include "model/DuziBrand.h"
#include "platform/linux/CurlHttpClient.h"
#include "updates/DuziFeedUpdateFramework.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorn {

using test::ArchiveEntry;

inline const std::string oldProgram = "#!/bin/sh\necho old build\n";
inline const std::string newProgram = std::string("#!/bin/sh\necho new build\n") + std::string(300000, 'x');
inline constexpr const char* identifier = "org.example.vorn";

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Loopback {
    using Kind = DuziUpdateState::Kind;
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

    // The archive goes out in slices with a pause after each when set (a download seen under way).
    std::size_t slice = 0;
    int pauseMilliseconds = 0;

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
        server.put("/vorn.tar.gz", {archive, "application/gzip", announcedExtra, stalls, slice, pauseMilliseconds});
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

inline std::string goodArchive(const std::string& build = "51", const std::string& id = identifier)
{
    return test::makeTarGz({{"Vorn.AppImage", newProgram}, {"info.json", test::infoJson(id, build, "1.3.0")}});
}

} // namespace vorn
