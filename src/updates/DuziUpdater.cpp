#include "updates/DuziUpdater.h"

#include "model/DuziBrand.h"
#include "updates/DuziLaunchVersion.h"
#include "updates/DuziUpdateErrorWording.h"
#include "updates/DuziVersionOrder.h"

#include <algorithm>

namespace vorn {

namespace {

using Kind = DuziUpdateState::Kind;

bool allDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes a held reply out of its field, so that it is answered at most once.
template <class F>
F take(F& field)
{
    F reply = std::move(field);
    field = nullptr;
    return reply;
}

} // namespace

int compareBuilds(const std::string& a, const std::string& b)
{
    return compareVersionsNumerically(a, b);
}

DuziUpdater::DuziUpdater(DuziUpdaterDependencies dependencies)
    : deps_(std::move(dependencies)), self_(std::make_shared<DuziUpdater*>(this))
{
}

DuziUpdater::~DuziUpdater()
{
    framework_.reset();
}

bool DuziUpdater::isPlainRelease(const std::string& displayVersion, const std::string& build)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t dot; (dot = displayVersion.find('.', start)) != std::string::npos; start = dot + 1)
        pieces.push_back(displayVersion.substr(start, dot - start));
    pieces.push_back(displayVersion.substr(start));
    if (pieces.size() != 3 || !std::all_of(pieces.begin(), pieces.end(), allDigits)) return false;
    return allDigits(build);
}

bool DuziUpdater::isIdentityConsistent() const
{
    const DuziBundleInfo& bundle = deps_.bundle;
    const std::string feed = bundle.feedAddress.value_or("");
    const bool makersFeed = !bundle.makerUpdateAddress.empty() && feed.starts_with(bundle.makerUpdateAddress);
    const bool makersIdentity = bundle.bundleIdentifier.value_or("") == makerBundleIdentifier;
    return makersFeed == makersIdentity;
}

std::optional<std::string> DuziUpdater::feedAddressIfTrusted() const
{
    const auto& feed = deps_.bundle.feedAddress;
    if (!feed || feed->empty() || !isIdentityConsistent()) return std::nullopt;
    return feed;
}

std::string DuziUpdater::packageSentence() const
{
    const std::string sentence = "This copy of " + DuziBrand::name + " was installed by your package manager, which also brings its updates.";
    if (const auto& version = pendingVersion.value()) return DuziBrand::name + " " + *version + " is out. " + sentence;
    return sentence;
}

void DuziUpdater::setState(DuziUpdateState next)
{
    // An install that did not happen must not leave quits going through for real.
    if (!next.is(Kind::installing)) isInstallingUpdate_ = false;
    // A package install's state is always its sentence, with the newer version once one is found.
    if (notifyOnly_) next = DuziUpdateState::unavailable(packageSentence());
    state.set(std::move(next));
}

void DuziUpdater::start()
{
    if (framework_) return;
    restorePending();
    const DuziBundleInfo& bundle = deps_.bundle;
    // The package manager owns a package install's files and brings its updates; replacing them
    // from here would fight it. With a feed, checks still find newer versions and tell the user.
    const bool package = bundle.installKind == DuziInstallKind::package;
    if (package) setState(DuziUpdateState::unavailable(packageSentence()));
    if (!package && !bundle.isInstalledApp()) {
        setState(DuziUpdateState::unavailable("Updates are only available in the installed app."));
        return;
    }
    if (!bundle.feedAddress || bundle.feedAddress->empty() || !bundle.publicKey || bundle.publicKey->empty()) {
        if (!package) setState(DuziUpdateState::unavailable("This build isn't set up to receive updates."));
        return;
    }
    if (!isIdentityConsistent()) {
        if (!package) setState(DuziUpdateState::unavailable("This build's update feed doesn't match its identity, so updates are off."));
        return;
    }
    std::unique_ptr<DuziUpdateFramework> framework = deps_.makeFramework ? deps_.makeFramework() : nullptr;
    std::optional<DuziUpdateError> failure = framework
        ? framework->start(*this)
        : std::optional(DuziUpdateError::framework(DuziUpdateError::installFailed, "The updater could not be made."));
    if (failure) {
        if (deps_.logLine) deps_.logLine("error", "Updater failed to start: " + failure->description);
        if (!package) setState(DuziUpdateState::unavailable("Updates couldn't be started: " + errorWording(*failure, false).message));
        return;
    }
    framework_ = std::move(framework);
    notifyOnly_ = package;
    automaticChecks.set(framework_->automaticallyChecksForUpdates());
    lastChecked.set(framework_->lastUpdateCheckDate());
    scheduleLaunchCheck();
}

void DuziUpdater::restorePending()
{
    const auto build = deps_.defaults.string(DuziUpdateKeys::pendingBuild);
    if (!build) return;
    const auto version = deps_.defaults.string(DuziUpdateKeys::pendingVersion);
    if (!version) return;
    if (compareBuilds(appBuildString(deps_.bundle), *build) < 0) pendingVersion.set(*version);
    else clearPending();
}

void DuziUpdater::clearPending()
{
    (void)deps_.defaults.remove(DuziUpdateKeys::pendingVersion);
    (void)deps_.defaults.remove(DuziUpdateKeys::pendingBuild);
    pendingVersion.set(std::nullopt);
    deps_.notifier.clearDelivered();
    if (notifyOnly_) setState(DuziUpdateState::of(Kind::idle)); // the sentence without the version
}

void DuziUpdater::beginBackgroundCheck()
{
    lastRefreshRequest_ = deps_.scheduler.now();
    notice.set(std::nullopt);
    setState(DuziUpdateState::of(Kind::checking));
    framework_->checkForUpdatesInBackground();
}

void DuziUpdater::refreshIfDue(double interval)
{
    if (!framework_ || !framework_->canCheckForUpdates()) return;
    if (!state.value().isSettled()) return;
    const bool bypass = pendingVersion.value() && state.value().is(Kind::idle);
    if (!bypass && lastRefreshRequest_ && !(deps_.scheduler.now() - *lastRefreshRequest_ > interval)) return;
    beginBackgroundCheck();
}

void DuziUpdater::refreshNow()
{
    if (!framework_ || !framework_->canCheckForUpdates()) return;
    beginBackgroundCheck();
}

void DuziUpdater::checkNow()
{
    if (!framework_ || !state.value().isSettled()) return;
    userInitiated_ = true;
    notice.set(std::nullopt);
    setState(DuziUpdateState::of(Kind::checking));
    info.set(std::nullopt);
    progress.set(std::nullopt);
    receivedBytes.set(0);
    framework_->checkForUpdates();
}

void DuziUpdater::scheduleLaunchCheck()
{
    std::weak_ptr<DuziUpdater*> weak = self_;
    deps_.scheduler.postAfter(launchCheckDelay, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        DuziUpdater& updater = **self;
        if (!updater.framework_ || !updater.framework_->canCheckForUpdates()) return;
        const std::optional<double> last = updater.framework_->lastUpdateCheckDate();
        const bool old = !last || updater.now() - *last > launchCheckAge;
        if (old || updater.pendingVersion.value()) updater.framework_->checkForUpdatesInBackground();
    });
}

void DuziUpdater::postShowUpdate()
{
    showUpdateRequests.set(showUpdateRequests.value() + 1);
}

void DuziUpdater::scheduleShowUpdate()
{
    std::weak_ptr<DuziUpdater*> weak = self_;
    deps_.scheduler.postAfter(revealDelay, [weak] {
        if (const auto self = weak.lock()) (*self)->postShowUpdate();
    });
}

void DuziUpdater::revealUpdate()
{
    if (openAbout) openAbout();
    if (state.value().is(Kind::available)) {
        scheduleShowUpdate();
        return;
    }
    revealWhenFound_ = true;
    if (state.value().isSettled() && framework_ && pendingVersion.value()) refreshNow();
}

void DuziUpdater::cancel()
{
    if (state.value().is(Kind::checking)) {
        // Every check hands a cancel reply; without one there is nothing to stop.
        if (Cancel reply = take(cancelCheck_)) {
            reply();
            setState(DuziUpdateState::of(Kind::idle));
        }
    } else if (state.value().is(Kind::downloading)) {
        // Only a download that was really stopped may say that nothing was changed.
        if (Cancel reply = take(cancelDownload_)) {
            reply();
            notice.set("Download canceled. Nothing was changed.");
            setState(DuziUpdateState::of(Kind::idle));
        }
    }
    cancelCheck_ = nullptr;
    cancelDownload_ = nullptr;
}

void DuziUpdater::acceptUpdate()
{
    if (!state.value().is(Kind::available) || !chooseUpdate_) return;
    Choose reply = take(chooseUpdate_);
    notice.set(std::nullopt);
    progress.set(std::nullopt);
    receivedBytes.set(0);
    setState(DuziUpdateState::of(Kind::downloading));
    reply(DuziUpdateChoice::install);
}

void DuziUpdater::installOnQuit()
{
    if (!state.value().is(Kind::ready) || !chooseInstall_) return;
    Choose reply = take(chooseInstall_);
    notice.set("Update ready. It installs when " + DuziBrand::name + " next quits.");
    setState(DuziUpdateState::of(Kind::idle));
    reply(DuziUpdateChoice::dismiss);
}

void DuziUpdater::installAndRelaunch()
{
    if (!state.value().is(Kind::ready) || !chooseInstall_) return;
    Choose reply = take(chooseInstall_);
    setState(DuziUpdateState::of(Kind::installing));
    isInstallingUpdate_ = true;
    reply(DuziUpdateChoice::install);
}

void DuziUpdater::setAutomaticChecks(bool on)
{
    if (automaticChecks.value() == on) return;
    automaticChecks.set(on);
    if (framework_ && framework_->automaticallyChecksForUpdates() != on) framework_->setAutomaticallyChecksForUpdates(on);
}

// --- callbacks ---

std::optional<std::string> DuziUpdater::checkedFeedAddress()
{
    return feedAddressIfTrusted();
}

std::optional<DuziUpdateError> DuziUpdater::mayProceed(const DuziAppcastItem& item)
{
    if (isPlainRelease(item.displayVersion, item.version) && compareBuilds(appBuildString(deps_.bundle), item.version) < 0)
        return std::nullopt;
    return DuziUpdateError::framework(DuziUpdateError::notForward, "Not a forward update.");
}

void DuziUpdater::willInstall(const DuziAppcastItem& item)
{
    isInstallingUpdate_ = true;
    (void)deps_.defaults.setString(DuziLaunchKeys::updaterInstalledBuild, item.version);
}

void DuziUpdater::didNotFindUpdate()
{
    lastChecked.set(framework_ && framework_->lastUpdateCheckDate() ? framework_->lastUpdateCheckDate() : std::optional(now()));
    if (state.value().is(Kind::checking)) setState(DuziUpdateState::of(Kind::upToDate));
    if (pendingVersion.value()) clearPending();
    revealWhenFound_ = false;
}

void DuziUpdater::didFinishCycle(const std::optional<DuziUpdateError>& error)
{
    if (framework_)
        if (const auto date = framework_->lastUpdateCheckDate()) lastChecked.set(date);
    if (!state.value().is(Kind::checking)) return;
    if (!error) {
        setState(DuziUpdateState::of(Kind::upToDate));
        return;
    }
    if (error->domain == DuziUpdateError::frameworkDomain && error->code == DuziUpdateError::notForward) {
        setState(DuziUpdateState::of(Kind::upToDate));
        return;
    }
    const DuziUpdateWording wording = errorWording(*error, false);
    setState(DuziUpdateState::failed(wording.message, wording.detail));
}

void DuziUpdater::checkStarted(Cancel cancel)
{
    cancelCheck_ = std::move(cancel);
    if (userInitiated_) setState(DuziUpdateState::of(Kind::checking));
}

void DuziUpdater::updateFound(const DuziAppcastItem& item, bool userInitiatedCheck, Choose reply)
{
    cancelCheck_ = nullptr;
    if (item.informationOnly) {
        // Only web addresses go to the browser; a feed must not make us open anything else.
        if (item.infoAddress && (item.infoAddress->starts_with("https://") || item.infoAddress->starts_with("http://"))
            && deps_.openAddress)
            deps_.openAddress(*item.infoAddress);
        reply(DuziUpdateChoice::dismiss);
        setState(DuziUpdateState::of(Kind::idle));
        return;
    }
    std::optional<std::string> notes = item.description;
    if (notes && notes->empty()) notes.reset();
    const std::string format = item.descriptionFormat.value_or("html");
    if (notes) deps_.notesStore.store(*notes, format, item.date, item.displayVersion);
    if (notifyOnly_) {
        // Told, never fetched: the package manager installs it.
        reply(DuziUpdateChoice::dismiss);
        if (compareBuilds(appBuildString(deps_.bundle), item.version) < 0) {
            deps_.notifier.recordPending(item.displayVersion, item.version);
            pendingVersion.set(item.displayVersion);
            deps_.notifier.notifyIfNeeded(item.displayVersion, item.version, userInitiatedCheck);
        }
        setState(DuziUpdateState::of(Kind::idle));
        return;
    }
    info.set(DuziUpdateInfo{item.displayVersion, item.version, notes, format, item.contentLength, item.date});
    chooseUpdate_ = std::move(reply);
    setState(DuziUpdateState::of(Kind::available));
    if (compareBuilds(appBuildString(deps_.bundle), item.version) < 0) {
        deps_.notifier.recordPending(item.displayVersion, item.version);
        pendingVersion.set(item.displayVersion);
        deps_.notifier.notifyIfNeeded(item.displayVersion, item.version, userInitiatedCheck);
    }
    if (revealWhenFound_) {
        revealWhenFound_ = false;
        scheduleShowUpdate();
    }
}

void DuziUpdater::releaseNotesDownloaded(const std::vector<std::uint8_t>& bytes, const std::optional<std::string>& mimeType)
{
    if (!info.value() || info.value()->notes) return;
    std::string text(bytes.begin(), bytes.end());
    // Must be UTF-8 and not empty.
    if (text.empty()) return;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return;
        i += n;
    }
    const std::string format = mimeType && *mimeType == "text/html" ? "html" : "plain-text";
    DuziUpdateInfo updated = *info.value();
    updated.notes = text;
    updated.notesFormat = format;
    info.set(updated);
    deps_.notesStore.store(text, format, updated.date, updated.version);
}

void DuziUpdater::noUpdateFound(const DuziUpdateError&, Acknowledge done)
{
    cancelCheck_ = nullptr;
    if (userInitiated_ || state.value().is(Kind::checking)) setState(DuziUpdateState::of(Kind::upToDate));
    lastChecked.set(framework_ && framework_->lastUpdateCheckDate() ? framework_->lastUpdateCheckDate() : std::optional(now()));
    if (done) done();
}

void DuziUpdater::updaterError(const DuziUpdateError& error, Acknowledge done)
{
    cancelCheck_ = nullptr;
    cancelDownload_ = nullptr;
    chooseUpdate_ = nullptr;
    const Kind kind = state.value().kind;
    if (kind == Kind::downloading) {
        const DuziUpdateWording wording = errorWording(error, true);
        setState(DuziUpdateState::failed(wording.message, wording.detail));
    } else if (kind == Kind::extracting || userInitiated_ || kind == Kind::installing || kind == Kind::checking) {
        const DuziUpdateWording wording = errorWording(error, false);
        setState(DuziUpdateState::failed(wording.message, wording.detail));
    } else {
        setState(DuziUpdateState::of(Kind::idle));
    }
    if (done) done();
}

void DuziUpdater::downloadInitiated(Cancel cancel)
{
    cancelDownload_ = std::move(cancel);
    receivedBytes.set(0);
    expectedBytes_ = 0;
    progress.set(std::nullopt);
    setState(DuziUpdateState::of(Kind::downloading));
}

void DuziUpdater::downloadReceived(std::uint64_t length)
{
    receivedBytes.set(receivedBytes.value() + length);
    const std::uint64_t total = expectedBytes_ != 0 ? expectedBytes_ : (info.value() ? info.value()->sizeBytes : 0);
    if (total == 0) {
        progress.set(std::nullopt);
        return;
    }
    progress.set(std::min(static_cast<double>(receivedBytes.value()) / static_cast<double>(total), 1.0));
}

void DuziUpdater::extractionStarted()
{
    cancelDownload_ = nullptr;
    progress.set(std::nullopt);
    setState(DuziUpdateState::of(Kind::extracting));
}

void DuziUpdater::readyToInstall(Choose reply)
{
    progress.set(1.0);
    chooseInstall_ = std::move(reply);
    setState(DuziUpdateState::of(Kind::ready));
}

void DuziUpdater::installing(bool, std::function<void()>)
{
    setState(DuziUpdateState::of(Kind::installing));
    isInstallingUpdate_ = true;
}

void DuziUpdater::installedAndRelaunched(bool, Acknowledge done)
{
    if (done) done();
}

void DuziUpdater::dismissInstallation()
{
    cancelCheck_ = nullptr;
    cancelDownload_ = nullptr;
    chooseUpdate_ = nullptr;
    userInitiated_ = false;
    const Kind kind = state.value().kind;
    if (kind == Kind::checking || kind == Kind::available || kind == Kind::downloading || kind == Kind::extracting)
        setState(DuziUpdateState::of(Kind::idle));
}

} // namespace vorn
