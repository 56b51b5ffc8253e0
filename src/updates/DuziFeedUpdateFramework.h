// The program's own update framework: reads the feed, offers the newest build through the forward
// gate, downloads it with progress, checks its Ed25519 signature over the exact bytes, unpacks it
// safely beside the program file, checks the unpacked build's identity and number, and replaces the
// program file atomically, either at once with a relaunch or when the program next quits.
// Transfers run on the HTTP client's threads and the checks on a queue of their own; every callback
// to the client comes back on the main thread through the scheduler.
#pragma once

#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "platform/Defaults.h"
#include "platform/HttpClient.h"
#include "updates/DuziAppVersion.h"
#include "updates/DuziUpdateArchive.h"
#include "updates/DuziUpdateFramework.h"
#include "updates/DuziUpdateInstaller.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

namespace DuziFrameworkKeys {
inline constexpr const char* lastCheck = "vornUpdateLastCheck";
inline constexpr const char* automaticChecks = "vornUpdateAutomaticChecks";
} // namespace DuziFrameworkKeys

class DuziFeedUpdateFramework final : public DuziUpdateFramework {
public:
    static constexpr std::uint64_t maximumDownloadBytes = 1ull << 30;
    static constexpr std::uint64_t lengthSlack = 64 * 1024;
    static constexpr double automaticCheckInterval = 24 * 3600.0;

    struct Dependencies {
        Scheduler& scheduler;
        HttpClient& http;
        Defaults& defaults;
        DuziBundleInfo bundle;
        std::function<double()> wallClock;
        // Runs after an immediate install: quits the program and starts the new file.
        std::function<void(const std::filesystem::path& programFile)> relaunch;
        // Tests only: lets feeds and downloads use http://127.0.0.1.
        bool allowLoopbackHttp = false;
    };

    explicit DuziFeedUpdateFramework(Dependencies dependencies);
    ~DuziFeedUpdateFramework() override;

    std::optional<DuziUpdateError> start(DuziUpdateFrameworkClient& client) override;
    bool canCheckForUpdates() const override;
    void checkForUpdates() override { check(true); }
    void checkForUpdatesInBackground() override { check(false); }
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool on) override;
    std::optional<double> lastUpdateCheckDate() const override;

    // The quit path: installs an update the user left for the next quit. True when one was installed.
    bool installPendingOnQuit();
    bool hasPendingInstall() const { return pending_.has_value(); }
    // After an immediate install of a folder install: where the old tree now is, for the relaunch to
    // swap back should the new program fail to start, and the staging folder to remove once it has.
    const std::optional<DuziReplacedTree>& replacedTree() const { return replacedTree_; }

private:
    struct Pending {
        DuziAppcastItem item;
        std::filesystem::path staging;
        std::filesystem::path programFile;
    };

    void check(bool userInitiated);
    void feedArrived(std::uint64_t generation, const HttpResult& result, const std::string& body, bool userInitiated);
    void fetchNotes(std::uint64_t generation, const std::string& address);
    void choose(std::uint64_t generation, DuziUpdateChoice choice);
    void download(std::uint64_t generation);
    void downloaded(std::uint64_t generation, const HttpResult& result);
    void unpacked(std::uint64_t generation, std::variant<DuziUnpackedUpdate, DuziUpdateError> outcome);
    void chooseInstall(std::uint64_t generation, DuziUpdateChoice choice);
    void fail(const DuziUpdateError& error);
    void finish(const std::optional<DuziUpdateError>& error);
    void cleanUp();
    bool replacesTree() const;
    // Puts the staged update in place: the program file, or a folder install's whole tree.
    std::optional<std::string> putInPlace(const std::filesystem::path& staging);
    bool isAllowed(const std::string& address) const;
    using Poster = std::function<void(std::function<void()>)>;
    Poster poster();
    static DuziUpdateError errorOf(const HttpResult& result, bool duringDownload);

    Dependencies deps_;
    DuziUpdateFrameworkClient* client_ = nullptr;
    bool busy_ = false;
    std::uint64_t generation_ = 0;
    std::optional<DuziAppcastItem> offered_;
    std::shared_ptr<HttpTransfer> transfer_;
    std::optional<std::filesystem::path> staging_;
    std::optional<Pending> pending_;
    std::optional<DuziReplacedTree> replacedTree_;
    TimerHandle automaticTimer_;
    std::shared_ptr<DuziFeedUpdateFramework*> self_;
    SerialQueue checks_{"update checks"};
};

} // namespace vorn
