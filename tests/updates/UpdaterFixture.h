#pragma once
// An updater over a scripted framework, the fake clock, memory defaults and the in-memory centre.

#include "ScriptedUpdateFramework.h"
#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/fake/MemoryNotificationCentre.h"
#include "updates/DuziUpdater.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class RecordingPrompt final : public DuziUpdatePrompt {
public:
    std::vector<DuziPromptRequest> asked;
    std::size_t answer = 1;
    void ask(const DuziPromptRequest& request, std::function<void(std::size_t)> done) override
    {
        asked.push_back(request);
        done(answer);
    }
};

inline DuziBundleInfo installedBundle()
{
    DuziBundleInfo bundle;
    bundle.shortVersion = "1.2.0";
    bundle.version = "50";
    bundle.path = "/opt/Vorn.AppImage";
    bundle.feedAddress = "https://updates.example.org/feed.xml";
    bundle.publicKey = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    bundle.bundleIdentifier = "org.example.vorn";
    bundle.makerUpdateAddress = "https://maker.example.com/updates/";
    return bundle;
}

struct UpdaterFixture {
    explicit UpdaterFixture(DuziBundleInfo bundleInfo = installedBundle()) : bundle(std::move(bundleInfo)) {}

    DuziBundleInfo bundle;
    FakeScheduler scheduler{1000};
    MemoryDefaults defaults;
    MemoryNotificationCentre centre;
    RecordingPrompt prompt;
    ScriptedUpdateFramework::Script script;
    std::vector<std::string> logLines;
    std::vector<std::string> opened;
    double wallClock = 2'000'000'000;
    DuziReleaseNotesStore notes{defaults, "/nonexistent/ReleaseNotes", "1.2.0"};
    std::unique_ptr<DuziUpdateNotifier> notifier;
    std::unique_ptr<DuziUpdater> updater;

    DuziUpdater& make()
    {
        notifier = std::make_unique<DuziUpdateNotifier>(defaults, scheduler, centre, prompt, bundle);
        updater = std::make_unique<DuziUpdater>(DuziUpdaterDependencies{
            defaults, scheduler, *notifier, notes, bundle,
            [this] { return std::make_unique<ScriptedUpdateFramework>(script); },
            [this](const std::string& level, const std::string& message) { logLines.push_back("[" + level + "] " + message); },
            [this](const std::string& address) { opened.push_back(address); },
            [this] { return wallClock; }});
        return *updater;
    }
    DuziUpdater& started()
    {
        make().start();
        return *updater;
    }
    DuziUpdateFrameworkClient& client() { return *script.client; }
    DuziUpdateState::Kind kind() const { return updater->state.value().kind; }
};

inline DuziAppcastItem offeredItem(std::string displayVersion = "1.3.0", std::string build = "51")
{
    DuziAppcastItem item;
    item.displayVersion = std::move(displayVersion);
    item.version = std::move(build);
    item.contentLength = 1000;
    item.enclosureAddress = "https://updates.example.org/vorn.tar.gz";
    item.signature = "sig";
    return item;
}

} // namespace vorn
