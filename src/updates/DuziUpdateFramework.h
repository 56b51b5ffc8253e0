// The update framework as the updater drives it: a feed of offered builds, the forward gate, the
// download, the signature and archive checks, the installation and the relaunch. The updater is its
// client, in two roles: the delegate it asks for decisions and the driver it tells what to show.
// Every callback arrives on the main thread; every reply may be called at most once.
#pragma once

#include "updates/DuziUpdateError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One offered build of the feed.
struct DuziAppcastItem {
    std::string displayVersion;               // e.g. "1.4.0"
    std::string version;                      // the build, e.g. "57"
    bool informationOnly = false;
    std::optional<std::string> infoAddress;   // information-only items: where to read about it
    std::optional<std::string> description;   // inline release notes
    std::optional<std::string> descriptionFormat;
    std::optional<std::string> notesAddress;  // release notes by link
    std::uint64_t contentLength = 0;
    std::optional<double> date;               // seconds since 1970
    std::string enclosureAddress;
    std::optional<std::string> signature;     // Ed25519 over the archive, Base64

    bool operator==(const DuziAppcastItem&) const = default;
};

enum class DuziUpdateChoice { skip = 0, install = 1, dismiss = 2 };

class DuziUpdateFrameworkClient {
public:
    using Cancel = std::function<void()>;
    using Acknowledge = std::function<void()>;
    using Choose = std::function<void(DuziUpdateChoice)>;

    virtual ~DuziUpdateFrameworkClient() = default;

    // Delegate.
    virtual std::optional<std::string> checkedFeedAddress() = 0;
    // None: the update may proceed; otherwise the error that refuses it.
    virtual std::optional<DuziUpdateError> mayProceed(const DuziAppcastItem& item) = 0;
    virtual void willInstall(const DuziAppcastItem& item) = 0;
    virtual void didNotFindUpdate() = 0;
    virtual void didFinishCycle(const std::optional<DuziUpdateError>& error) = 0;

    // Driver.
    virtual void checkStarted(Cancel cancel) = 0;
    virtual void updateFound(const DuziAppcastItem& item, bool userInitiated, Choose reply) = 0;
    virtual void releaseNotesDownloaded(const std::vector<std::uint8_t>& bytes, const std::optional<std::string>& mimeType) = 0;
    virtual void releaseNotesFailed(const DuziUpdateError& error) = 0;
    virtual void noUpdateFound(const DuziUpdateError& error, Acknowledge done) = 0;
    virtual void updaterError(const DuziUpdateError& error, Acknowledge done) = 0;
    virtual void downloadInitiated(Cancel cancel) = 0;
    virtual void downloadLengthAnnounced(std::uint64_t length) = 0;
    virtual void downloadReceived(std::uint64_t length) = 0;
    virtual void extractionStarted() = 0;
    virtual void extractionProgress(double fraction) = 0;
    virtual void readyToInstall(Choose reply) = 0;
    virtual void installing(bool applicationTerminated, std::function<void()> retryTerminate) = 0;
    virtual void installedAndRelaunched(bool relaunched, Acknowledge done) = 0;
    virtual void showUpdateInFocus() = 0;
    virtual void dismissInstallation() = 0;
};

class DuziUpdateFramework {
public:
    virtual ~DuziUpdateFramework() = default;

    // None when started; the client must outlive the framework.
    virtual std::optional<DuziUpdateError> start(DuziUpdateFrameworkClient& client) = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual std::optional<double> lastUpdateCheckDate() const = 0; // seconds since 1970
};

// The framework's standard comparison of builds: negative when a is older than b.
int compareBuilds(const std::string& a, const std::string& b);

} // namespace vorn
