// The program's one driver of the update framework. It starts the framework only for an installed
// program with a feed, a key and a matching identity (a package install only hears of newer versions
// and tells the user, since its package manager installs them), checks on request, after launch and when the
// About page comes on screen, turns every callback of the framework into one published state, holds
// the framework's replies until the user answers them (each at most once), and keeps a found newer
// version across launches. Main thread only.
#pragma once

#include "base/Published.h"
#include "base/Scheduler.h"
#include "platform/Defaults.h"
#include "updates/DuziAppVersion.h"
#include "updates/DuziReleaseNotesStore.h"
#include "updates/DuziUpdateFramework.h"
#include "updates/DuziUpdateNotifier.h"
#include "updates/DuziUpdateState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct DuziUpdaterDependencies {
    Defaults& defaults;
    Scheduler& scheduler;
    DuziUpdateNotifier& notifier;
    DuziReleaseNotesStore& notesStore;
    DuziBundleInfo bundle;
    // Makes the framework when a start passes the gate.
    std::function<std::unique_ptr<DuziUpdateFramework>()> makeFramework;
    // Writes one line to the log file.
    std::function<void(const std::string& level, const std::string& message)> logLine;
    // Opens an address in the user's browser.
    std::function<void(const std::string& address)> openAddress;
    // Seconds since 1970.
    std::function<double()> wallClock;
};

class DuziUpdater final : private DuziUpdateFrameworkClient {
public:
    static constexpr double launchCheckDelay = 8.0;
    static constexpr double launchCheckAge = 3600.0;
    static constexpr double revealDelay = 0.6;

    explicit DuziUpdater(DuziUpdaterDependencies dependencies);
    ~DuziUpdater() override;
    DuziUpdater(const DuziUpdater&) = delete;
    DuziUpdater& operator=(const DuziUpdater&) = delete;

    Published<DuziUpdateState> state;
    Published<std::optional<DuziUpdateInfo>> info;
    Published<std::optional<double>> progress;
    Published<std::uint64_t> receivedBytes{0};
    Published<std::optional<double>> lastChecked;
    Published<std::optional<std::string>> notice;
    Published<std::optional<std::string>> pendingVersion;
    Published<bool> automaticChecks{true};
    // Raised each time the update on offer should be brought into view.
    Published<std::uint64_t> showUpdateRequests{0};

    // Opens the settings window on its About page; set before `start`.
    std::function<void()> openAbout;

    void start();
    void checkNow();
    void refreshIfDue(double interval);
    void revealUpdate();
    void cancel();
    void acceptUpdate();
    void installOnQuit();
    void installAndRelaunch();
    void setAutomaticChecks(bool on);

    bool isInstallingUpdate() const { return isInstallingUpdate_; }
    bool hasFramework() const { return framework_ != nullptr; }
    bool userInitiated() const { return userInitiated_; }

    // Whether a display version and build are a plain release ("1.2.3" and "57").
    static bool isPlainRelease(const std::string& displayVersion, const std::string& build);
    // The feed address when present and the identity rule holds.
    std::optional<std::string> feedAddressIfTrusted() const;

private:
    // The framework's callbacks.
    std::optional<std::string> checkedFeedAddress() override;
    std::optional<DuziUpdateError> mayProceed(const DuziAppcastItem& item) override;
    void willInstall(const DuziAppcastItem& item) override;
    void didNotFindUpdate() override;
    void didFinishCycle(const std::optional<DuziUpdateError>& error) override;
    void checkStarted(Cancel cancel) override;
    void updateFound(const DuziAppcastItem& item, bool userInitiated, Choose reply) override;
    void releaseNotesDownloaded(const std::vector<std::uint8_t>& bytes, const std::optional<std::string>& mimeType) override;
    void releaseNotesFailed(const DuziUpdateError&) override {}
    void noUpdateFound(const DuziUpdateError& error, Acknowledge done) override;
    void updaterError(const DuziUpdateError& error, Acknowledge done) override;
    void downloadInitiated(Cancel cancel) override;
    void downloadLengthAnnounced(std::uint64_t length) override { expectedBytes_ = length; }
    void downloadReceived(std::uint64_t length) override;
    void extractionStarted() override;
    void extractionProgress(double fraction) override { progress.set(fraction); }
    void readyToInstall(Choose reply) override;
    void installing(bool applicationTerminated, std::function<void()> retryTerminate) override;
    void installedAndRelaunched(bool relaunched, Acknowledge done) override;
    void showUpdateInFocus() override { postShowUpdate(); }
    void dismissInstallation() override;

    void setState(DuziUpdateState next);
    void restorePending();
    void clearPending();
    void refreshNow();
    void scheduleLaunchCheck();
    void postShowUpdate();
    void scheduleShowUpdate();
    void beginBackgroundCheck();
    double now() const { return deps_.wallClock ? deps_.wallClock() : 0; }
    bool isIdentityConsistent() const;
    std::string packageSentence() const;

    DuziUpdaterDependencies deps_;
    std::unique_ptr<DuziUpdateFramework> framework_;
    bool isInstallingUpdate_ = false;
    // A package install: checks find and tell, nothing is downloaded or installed.
    bool notifyOnly_ = false;
    bool userInitiated_ = false;
    std::uint64_t expectedBytes_ = 0;
    Cancel cancelCheck_;
    Cancel cancelDownload_;
    Choose chooseUpdate_;
    Choose chooseInstall_;
    std::optional<double> lastRefreshRequest_; // scheduler time; none: the distant past
    bool revealWhenFound_ = false;
    std::shared_ptr<DuziUpdater*> self_;
};

} // namespace vorn
