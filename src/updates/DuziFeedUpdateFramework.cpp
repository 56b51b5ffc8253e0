#include "updates/DuziFeedUpdateFramework.h"

#include "updates/DuziAppcast.h"
#include "updates/DuziUpdateInstaller.h"
#include "updates/DuziUpdateSignature.h"
#include "updates/DuziUpdateTreeArchive.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <span>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr const char* archiveName = "update.archive";
constexpr std::uint64_t maximumFeedNotesBytes = 1 << 20;

// The bytes of a feed or notes, gathered on the transfer's thread.
struct Body {
    std::mutex mutex;
    std::string bytes;
};

// The download's file, written on the transfer's thread.
struct DownloadFile {
    std::FILE* file = nullptr;
    bool failed = false;
    ~DownloadFile()
    {
        if (file) std::fclose(file);
    }
};

// Checks the signature over the file's exact bytes, then unpacks it. Runs off the main thread.
// A folder install's whole tree, as the one thing to put in place.
std::variant<DuziUnpackedUpdate, DuziUpdateError> unpackTree(const void* data, std::size_t size, const std::filesystem::path& staging)
{
    auto outcome = DuziUpdateTreeArchive::unpackBytes(data, size, staging);
    if (auto* error = std::get_if<DuziUpdateError>(&outcome)) return *error;
    const DuziUnpackedTree& tree = std::get<DuziUnpackedTree>(outcome);
    return DuziUnpackedUpdate{tree.root, tree.identifier, tree.version, tree.shortVersion};
}

std::variant<DuziUnpackedUpdate, DuziUpdateError> verifyAndUnpack(const std::filesystem::path& archive,
                                                                   const std::filesystem::path& staging,
                                                                   const std::string& publicKey, const std::string& signature,
                                                                   bool wholeTree)
{
    const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size <= 0) {
        if (fd >= 0) ::close(fd);
        return DuziUpdateError::framework(DuziUpdateError::unpackFailed, "The downloaded update is empty.");
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return DuziUpdateError::framework(DuziUpdateError::unpackFailed, "The downloaded update couldn't be read.");
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped), size);
    const DuziSignatureCheck verdict = verifyUpdateSignature(publicKey, bytes, signature);
    if (verdict != DuziSignatureCheck::valid) {
        ::munmap(mapped, size);
        return DuziUpdateError::framework(DuziUpdateError::badSignature, verdict == DuziSignatureCheck::badKey
                                                                             ? "The update signing key of this build is not usable."
                                                                             : "The update's signature does not match.");
    }
    std::error_code error;
    const std::filesystem::path target = staging / "unpacked";
    std::filesystem::create_directory(target, error);
    auto outcome = error ? std::variant<DuziUnpackedUpdate, DuziUpdateError>(DuziUpdateError::framework(
                               DuziUpdateError::unpackFailed, "The staging folder couldn't be made."))
                         : wholeTree ? unpackTree(mapped, size, target)
                                     : DuziUpdateArchive::unpackBytes(mapped, size, target);
    ::munmap(mapped, size);
    return outcome;
}

} // namespace

DuziFeedUpdateFramework::DuziFeedUpdateFramework(Dependencies dependencies)
    : deps_(std::move(dependencies)), self_(std::make_shared<DuziFeedUpdateFramework*>(this))
{
}

DuziFeedUpdateFramework::~DuziFeedUpdateFramework()
{
    self_.reset();
    automaticTimer_.cancel();
    if (transfer_) transfer_->cancel();
    checks_.waitUntilIdle();
    if (staging_) DuziUpdateInstaller::removeStaging(*staging_);
    if (pending_) DuziUpdateInstaller::removeStaging(pending_->staging);
}

DuziFeedUpdateFramework::Poster DuziFeedUpdateFramework::poster()
{
    // Made on the main thread and called from others: it touches nothing of the framework itself, and
    // the work runs only while the framework is alive.
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    Scheduler& scheduler = deps_.scheduler;
    return [&scheduler, weak](std::function<void()> work) {
        scheduler.post([weak, work = std::move(work)] {
            if (weak.lock()) work();
        });
    };
}

bool DuziFeedUpdateFramework::isAllowed(const std::string& address) const
{
    if (address.starts_with("https://") && address.size() > 8) return true;
    return deps_.allowLoopbackHttp && address.starts_with("http://127.0.0.1:");
}

std::optional<DuziUpdateError> DuziFeedUpdateFramework::start(DuziUpdateFrameworkClient& client)
{
    const std::optional<std::string> feed = client.checkedFeedAddress();
    if (!feed || !isAllowed(*feed))
        return DuziUpdateError::framework(DuziUpdateError::badFeed, "The update feed must be an https address.");
    if (!deps_.bundle.publicKey || !deps_.bundle.publicKey->size())
        return DuziUpdateError::framework(DuziUpdateError::noSignature, "This build has no update signing key.");
    client_ = &client;
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    automaticTimer_ = deps_.scheduler.repeating(automaticCheckInterval, [weak] {
        if (const auto self = weak.lock(); self && (*self)->automaticallyChecksForUpdates()) (*self)->check(false);
    });
    return std::nullopt;
}

bool DuziFeedUpdateFramework::canCheckForUpdates() const
{
    return client_ && !busy_ && !pending_;
}

bool DuziFeedUpdateFramework::automaticallyChecksForUpdates() const
{
    return deps_.defaults.boolean(DuziFrameworkKeys::automaticChecks).value_or(true);
}

void DuziFeedUpdateFramework::setAutomaticallyChecksForUpdates(bool on)
{
    (void)deps_.defaults.setBool(DuziFrameworkKeys::automaticChecks, on);
}

std::optional<double> DuziFeedUpdateFramework::lastUpdateCheckDate() const
{
    return deps_.defaults.number(DuziFrameworkKeys::lastCheck);
}

DuziUpdateError DuziFeedUpdateFramework::errorOf(const HttpResult& result, bool duringDownload)
{
    using F = HttpResult::Failure;
    const std::string& why = result.message;
    switch (result.failure) {
    case F::noNetwork: return DuziUpdateError::network(DuziUpdateError::notConnected, why);
    case F::cannotResolve: return DuziUpdateError::network(DuziUpdateError::cannotFindHost, why);
    case F::cannotConnect: return DuziUpdateError::network(DuziUpdateError::cannotConnect, why);
    case F::timedOut: return DuziUpdateError::network(DuziUpdateError::timedOut, why);
    case F::connectionLost: return DuziUpdateError::network(DuziUpdateError::connectionLost, why);
    case F::canceled: return DuziUpdateError::framework(DuziUpdateError::canceled, why);
    case F::incomplete:
        return duringDownload ? DuziUpdateError::framework(DuziUpdateError::downloadShort, why)
                              : DuziUpdateError::framework(DuziUpdateError::badFeed, why);
    case F::tooLarge:
        return duringDownload ? DuziUpdateError::framework(DuziUpdateError::downloadFailed, why)
                              : DuziUpdateError::framework(DuziUpdateError::feedTooLarge, why);
    case F::refusedAddress:
    case F::tls:
    case F::badStatus:
    case F::other:
    case F::none: break;
    }
    const std::int64_t code = duringDownload ? DuziUpdateError::downloadFailed : DuziUpdateError::badFeed;
    return DuziUpdateError::framework(code, why).wrapping(DuziUpdateError::network(DuziUpdateError::badServerResponse, why));
}

void DuziFeedUpdateFramework::check(bool userInitiated)
{
    if (!client_) return;
    if (busy_ || pending_) {
        // A check asked for while an update is under way, or waits for the next quit, finds nothing new;
        // it still ends, so that no one waits for it.
        client_->didFinishCycle(std::nullopt);
        if (!busy_) client_->dismissInstallation();
        return;
    }
    const std::optional<std::string> feed = client_->checkedFeedAddress();
    busy_ = true;
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    client_->checkStarted([weak, generation] {
        if (const auto self = weak.lock(); self && (*self)->generation_ == generation) {
            DuziFeedUpdateFramework& framework = **self;
            if (framework.transfer_) framework.transfer_->cancel();
            framework.transfer_.reset();
            ++framework.generation_;
            framework.finish(DuziUpdateError::framework(DuziUpdateError::canceled, "The check was canceled."));
        }
    });
    if (!feed || !isAllowed(*feed)) {
        fail(DuziUpdateError::framework(DuziUpdateError::badFeed, "The update feed must be an https address."));
        return;
    }
    auto body = std::make_shared<Body>();
    const Poster post = poster();
    transfer_ = deps_.http.get(
        HttpRequest{*feed, DuziAppcast::maximumBytes},
        [body](const std::uint8_t* data, std::size_t size) {
            std::lock_guard lock(body->mutex);
            body->bytes.append(reinterpret_cast<const char*>(data), size);
            return true;
        },
        {},
        [this, post, body, generation, userInitiated](const HttpResult& result) {
            post([this, body, generation, userInitiated, result] {
                std::lock_guard lock(body->mutex);
                feedArrived(generation, result, body->bytes, userInitiated);
            });
        });
}

void DuziFeedUpdateFramework::feedArrived(std::uint64_t generation, const HttpResult& result, const std::string& body,
                                          bool userInitiated)
{
    if (generation != generation_) return;
    transfer_.reset();
    if (!result.ok()) {
        fail(errorOf(result, false));
        return;
    }
    auto parsed = DuziAppcast::parse(body);
    if (auto* error = std::get_if<DuziUpdateError>(&parsed)) {
        fail(*error);
        return;
    }
    if (deps_.wallClock) (void)deps_.defaults.setNumber(DuziFrameworkKeys::lastCheck, deps_.wallClock());
    const std::optional<DuziAppcastItem> best = DuziAppcast::newest(std::get<std::vector<DuziAppcastItem>>(parsed));
    if (!best || compareBuilds(appBuildString(deps_.bundle), best->version) >= 0) {
        client_->didNotFindUpdate();
        client_->noUpdateFound(DuziUpdateError::framework(DuziUpdateError::notForward, "No update is available."), [] {});
        finish(std::nullopt);
        return;
    }
    if (!best->informationOnly)
        if (std::optional<DuziUpdateError> refusal = client_->mayProceed(*best)) {
            finish(refusal);
            return;
        }
    offered_ = best;
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    client_->updateFound(*best, userInitiated, [weak, generation](DuziUpdateChoice choice) {
        if (const auto self = weak.lock()) (*self)->choose(generation, choice);
    });
    if (generation == generation_ && offered_ && !best->informationOnly && (!best->description || best->description->empty())
        && best->notesAddress && isAllowed(*best->notesAddress))
        fetchNotes(generation, *best->notesAddress);
}

void DuziFeedUpdateFramework::fetchNotes(std::uint64_t generation, const std::string& address)
{
    auto body = std::make_shared<Body>();
    const Poster post = poster();
    deps_.http.get(
        HttpRequest{address, maximumFeedNotesBytes},
        [body](const std::uint8_t* data, std::size_t size) {
            std::lock_guard lock(body->mutex);
            body->bytes.append(reinterpret_cast<const char*>(data), size);
            return true;
        },
        {},
        [this, post, body, generation](const HttpResult& result) {
            post([this, body, generation, result] {
                if (generation != generation_ || !client_) return;
                if (!result.ok()) {
                    client_->releaseNotesFailed(errorOf(result, false));
                    return;
                }
                std::lock_guard lock(body->mutex);
                std::optional<std::string> type = result.contentType;
                client_->releaseNotesDownloaded(std::vector<std::uint8_t>(body->bytes.begin(), body->bytes.end()), type);
            });
        });
}

void DuziFeedUpdateFramework::choose(std::uint64_t generation, DuziUpdateChoice choice)
{
    if (generation != generation_ || !offered_) return;
    if (choice == DuziUpdateChoice::install && !offered_->informationOnly) {
        download(generation);
        return;
    }
    finish(std::nullopt);
}

void DuziFeedUpdateFramework::download(std::uint64_t generation)
{
    const DuziAppcastItem item = *offered_;
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    client_->downloadInitiated([weak, generation] {
        if (const auto self = weak.lock(); self && (*self)->generation_ == generation) {
            DuziFeedUpdateFramework& framework = **self;
            if (framework.transfer_) framework.transfer_->cancel();
            framework.transfer_.reset();
            ++framework.generation_;
            framework.finish(DuziUpdateError::framework(DuziUpdateError::canceled, "The download was canceled."));
        }
    });
    if (!item.signature) {
        fail(DuziUpdateError::framework(DuziUpdateError::noSignature, "The update is not signed."));
        return;
    }
    if (!isAllowed(item.enclosureAddress)) {
        fail(DuziUpdateError::framework(DuziUpdateError::downloadFailed, "The update's address is not https."));
        return;
    }
    // Beside what is replaced, on its file system: the program file, or a folder install's whole tree.
    staging_ = DuziUpdateInstaller::makeStaging(replacesTree() ? deps_.bundle.installRoot : deps_.bundle.path);
    if (!staging_) {
        fail(DuziUpdateError::framework(DuziUpdateError::installFailed, "The program's folder is not writable."));
        return;
    }
    auto file = std::make_shared<DownloadFile>();
    file->file = std::fopen((*staging_ / archiveName).c_str(), "wbx");
    if (!file->file) {
        fail(DuziUpdateError::framework(DuziUpdateError::installFailed, "The download couldn't be stored."));
        return;
    }
    if (item.contentLength > 0) client_->downloadLengthAnnounced(item.contentLength);
    const std::uint64_t cap = item.contentLength > 0 ? std::min(item.contentLength + lengthSlack, maximumDownloadBytes)
                                                     : maximumDownloadBytes;
    const Poster post = poster();
    const auto progress = [this, post, generation](std::uint64_t length) {
        post([this, generation, length] {
            if (generation == generation_ && client_) client_->downloadReceived(length);
        });
    };
    transfer_ = deps_.http.get(
        HttpRequest{item.enclosureAddress, cap},
        [file, progress](const std::uint8_t* data, std::size_t size) {
            if (std::fwrite(data, 1, size, file->file) != size) {
                file->failed = true;
                return false;
            }
            progress(size);
            return true;
        },
        [this, post, generation, item](std::uint64_t length) {
            if (item.contentLength == 0)
                post([this, generation, length] {
                    if (generation == generation_ && client_) client_->downloadLengthAnnounced(length);
                });
        },
        [this, post, file, generation](const HttpResult& result) {
            const bool flushed = std::fflush(file->file) == 0 && ::fsync(::fileno(file->file)) == 0;
            std::fclose(file->file);
            file->file = nullptr;
            HttpResult outcome = result;
            if (outcome.ok() && (!flushed || file->failed)) {
                outcome.failure = HttpResult::Failure::other;
                outcome.message = "The download couldn't be stored.";
            }
            post([this, generation, outcome] { downloaded(generation, outcome); });
        });
}

void DuziFeedUpdateFramework::downloaded(std::uint64_t generation, const HttpResult& result)
{
    if (generation != generation_) return;
    transfer_.reset();
    if (!result.ok()) {
        fail(errorOf(result, true));
        return;
    }
    if (offered_->contentLength > 0 && result.bytes != offered_->contentLength) {
        fail(DuziUpdateError::framework(DuziUpdateError::downloadShort,
                                        result.bytes < offered_->contentLength ? "The download ended early."
                                                                               : "The download is longer than announced."));
        return;
    }
    client_->extractionStarted();
    const std::filesystem::path staging = *staging_;
    const std::string key = deps_.bundle.publicKey.value_or("");
    const std::string signature = offered_->signature.value_or("");
    const bool wholeTree = replacesTree();
    const Poster post = poster();
    const auto back = [this, post, generation](std::variant<DuziUnpackedUpdate, DuziUpdateError> outcome) {
        post([this, generation, outcome = std::move(outcome)] { unpacked(generation, outcome); });
    };
    checks_.async([staging, key, signature, wholeTree, back] {
        back(verifyAndUnpack(staging / archiveName, staging, key, signature, wholeTree));
    });
}

void DuziFeedUpdateFramework::unpacked(std::uint64_t generation, std::variant<DuziUnpackedUpdate, DuziUpdateError> outcome)
{
    if (generation != generation_) return;
    if (auto* error = std::get_if<DuziUpdateError>(&outcome)) {
        fail(*error);
        return;
    }
    const DuziUnpackedUpdate& update = std::get<DuziUnpackedUpdate>(outcome);
    if (update.identifier != deps_.bundle.bundleIdentifier.value_or("")) {
        fail(DuziUpdateError::framework(DuziUpdateError::wrongIdentity, "The update is for another program (" + update.identifier + ")."));
        return;
    }
    if (update.version != offered_->version || compareBuilds(appBuildString(deps_.bundle), update.version) >= 0) {
        fail(DuziUpdateError::framework(DuziUpdateError::olderVersion,
                                        "The archive holds build " + update.version + ", not the offered build " + offered_->version + "."));
        return;
    }
    // The program file is replaced by this staged file alone; a folder install's tree stays where it
    // was unpacked and is swapped in whole.
    std::error_code error;
    if (!replacesTree()) std::filesystem::rename(update.programFile, *staging_ / "program", error);
    if (error) {
        fail(DuziUpdateError::framework(DuziUpdateError::unpackFailed, "The unpacked update couldn't be staged."));
        return;
    }
    client_->extractionProgress(1.0);
    std::weak_ptr<DuziFeedUpdateFramework*> weak = self_;
    client_->readyToInstall([weak, generation](DuziUpdateChoice choice) {
        if (const auto self = weak.lock()) (*self)->chooseInstall(generation, choice);
    });
}

void DuziFeedUpdateFramework::chooseInstall(std::uint64_t generation, DuziUpdateChoice choice)
{
    if (generation != generation_ || !staging_ || !offered_) return;
    if (choice != DuziUpdateChoice::install) {
        pending_ = Pending{*offered_, *staging_, deps_.bundle.path};
        staging_.reset();
        finish(std::nullopt);
        return;
    }
    client_->willInstall(*offered_);
    const std::optional<std::string> failure = putInPlace(*staging_);
    if (failure) {
        fail(DuziUpdateError::framework(DuziUpdateError::installFailed, *failure));
        return;
    }
    client_->installing(true, {});
    // The swapped-out tree stays in the staging folder until the new program has started, so a
    // relaunch that fails can swap it back.
    if (replacesTree()) {
        replacedTree_ = DuziReplacedTree{*staging_ / "unpacked" / DuziUpdateTreeArchive::topFolder, *staging_};
        staging_.reset();
    }
    cleanUp();
    busy_ = false;
    offered_.reset();
    if (deps_.relaunch) deps_.relaunch(deps_.bundle.path);
}

bool DuziFeedUpdateFramework::installPendingOnQuit()
{
    if (!pending_) return false;
    const Pending pending = *pending_;
    pending_.reset();
    if (client_) client_->willInstall(pending.item);
    const bool installed = !putInPlace(pending.staging);
    // After a quit nothing relaunches: a swapped-out tree goes with the staging folder at once.
    DuziUpdateInstaller::removeStaging(pending.staging);
    return installed;
}

bool DuziFeedUpdateFramework::replacesTree() const
{
    return deps_.bundle.installKind == DuziInstallKind::folder && !deps_.bundle.installRoot.empty();
}

std::optional<std::string> DuziFeedUpdateFramework::putInPlace(const std::filesystem::path& staging)
{
    if (!replacesTree()) return DuziUpdateInstaller::replace(staging / "program", deps_.bundle.path);
    return DuziUpdateInstaller::exchangeTrees(staging / "unpacked" / DuziUpdateTreeArchive::topFolder, deps_.bundle.installRoot);
}

void DuziFeedUpdateFramework::fail(const DuziUpdateError& error)
{
    if (client_) client_->updaterError(error, [] {});
    finish(error);
}

void DuziFeedUpdateFramework::finish(const std::optional<DuziUpdateError>& error)
{
    cleanUp();
    busy_ = false;
    offered_.reset();
    ++generation_;
    if (!client_) return;
    client_->didFinishCycle(error);
    client_->dismissInstallation();
}

void DuziFeedUpdateFramework::cleanUp()
{
    if (transfer_) transfer_->cancel();
    transfer_.reset();
    if (staging_) DuziUpdateInstaller::removeStaging(*staging_);
    staging_.reset();
}

} // namespace vorn
