/*
 * Runs two paths that share one generation counter. A first load or reload goes through
 * loadWallpaper, which tries a capture, falls back to loadFile and ends in apply. A refresh of a
 * desktop that may be captured goes through captureLive and captured, and turns to reload when
 * captures fail. Each asynchronous step is wrapped by guarded and compares its generation before
 * it touches the published values, so order of arrival does not matter.
 */
#include "settings/wallpaper/DuziWallpaperCache.h"

#include "settings/wallpaper/DuziWallpaperPicture.h"
#include "settings/wallpaper/DuziWallpaperResolver.h"
#include "settings/wallpaper/DuziWallpaperStamp.h"

namespace vorn {

template <class F>
auto DuziWallpaperCache::guarded(F work)
{
    // Holds only a weak reference to alive_, which dies with the cache, so a late callback returns
    // before it can use a dangling `this`.
    return [alive = std::weak_ptr<bool>(alive_), work = std::move(work)](auto&&... arguments) mutable {
        if (alive.expired()) return;
        work(std::forward<decltype(arguments)>(arguments)...);
    };
}

DuziWallpaperCache::DuziWallpaperCache(DuziWallpaperCacheServices services) : services_(std::move(services)) {}

DuziWallpaperCache::~DuziWallpaperCache()
{
    watchTimer_.cancel();
}

void DuziWallpaperCache::start()
{
    // During the first load this refresh returns at once, because finished_ is still false.
    if (started_) {
        refresh(false);
        return;
    }
    started_ = true;
    stamp_ = makeStamp(std::nullopt);
    watchTimer_ = services_.main.repeating(kWatchInterval, guarded([this] { watchTimerFired(); }));
    const std::uint64_t generation = ++generation_;
    loadWallpaper(guarded([this, generation](DuziWallpaperLoad load) {
        if (!started_ || generation != generation_) return;
        apply(std::move(load));
        // Stamped again because the stamp takes the picked path as input, and that path is known
        // only after apply.
        stamp_ = makeStamp(pickedURL_);
        finished_.set(true);
    }));
}

void DuziWallpaperCache::stop()
{
    // Outdates loads and captures still under way, so none can bring the picture back after the
    // reset below.
    ++generation_;
    image_.set(nullptr);
    origin_.set(DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource));
    pickedURL_.reset();
    fingerprint_.reset();
    liveIdentity_.reset();
    captureFailures_ = 0;
    skippedTicks_ = 0;
    capturing_ = false;
    finished_.set(false);
    started_ = false;
    stamp_.reset();
    watchTimer_.cancel();
    watchTimer_ = {};
}

void DuziWallpaperCache::watchTimerFired()
{
    if (services_.windows.settingsWindowIsVisible()) refresh(true);
}

void DuziWallpaperCache::desktopChanged()
{
    services_.main.postAfter(kDesktopChangeDelay, guarded([this] { refresh(false); }));
}

bool DuziWallpaperCache::canCapture(const std::optional<DuziWallpaperScreen>& screen)
{
    return screen && screen->display.output && services_.access.preflight();
}

void DuziWallpaperCache::refresh(bool fromTimer)
{
    if (!started_ || !finished_.value()) return;
    // Past two failures, ticks 1 to 5 return here and the 6th goes on: at 5 s a tick, one attempt
    // in about 30 s. Refreshes from events are not held back.
    if (fromTimer && captureFailures_ > 2) {
        ++skippedTicks_;
        if (skippedTicks_ % 6 != 0) return;
    }
    // Taken without advancing it: a reload that starts during the capture outdates the capture.
    const std::uint64_t generation = generation_;
    const auto screen = services_.windows.settingsWindowScreen();
    if (canCapture(screen)) {
        if (capturing_) return;
        if (fromTimer && liveUnchanged(*screen)) return;
        capturing_ = true;
        captureLive(*screen, generation);
        return;
    }
    // Without capture the stamp decides, but a live picture on show must be replaced even if the
    // stamp is the same, hence the forced reload.
    captureFailures_ = 0;
    reload(origin_.value().kind == DuziWallpaperOrigin::Kind::live);
}

bool DuziWallpaperCache::liveUnchanged(const DuziWallpaperScreen& screen)
{
    // After a failure the picture is read again even under the same name, so that a success can
    // zero the count.
    if (origin_.value().kind != DuziWallpaperOrigin::Kind::live || !liveIdentity_ || captureFailures_ > 0) return false;
    return services_.capturer.pictureIdentity(screen) == liveIdentity_;
}

void DuziWallpaperCache::captureLive(const DuziWallpaperScreen& screen, std::uint64_t generation)
{
    // Named before the read: a picture that changes during it is read again at the next check.
    auto identity = services_.capturer.pictureIdentity(screen);
    services_.capturer.capture(screen, guarded([this, generation, identity = std::move(identity)](
                                                   std::optional<DesktopPictureImage> picture) mutable {
        captured(std::move(picture), generation, std::move(identity));
    }));
}

void DuziWallpaperCache::captured(std::optional<DesktopPictureImage> picture, std::uint64_t generation,
                                  std::optional<std::string> identity)
{
    // Cleared before the generation check, since a dropped result must also let the next refresh
    // capture.
    capturing_ = false;
    if (!started_ || generation != generation_) return;
    const bool wasLive = origin_.value().kind == DuziWallpaperOrigin::Kind::live;
    if (picture) {
        captureFailures_ = 0;
        liveIdentity_ = std::move(identity);
        auto print = DuziWallpaperPicture::fingerprint(*picture);
        // A near-identical picture keeps the published image; only the name and the failure count
        // are updated.
        if (wasLive && fingerprint_ && !DuziWallpaperPicture::fingerprintsDiffer(print, *fingerprint_)) return;
        fingerprint_ = std::move(print);
        pickedURL_.reset();
        image_.set(std::make_shared<const DesktopPictureImage>(std::move(*picture)));
        origin_.set(DuziWallpaperOrigin::live());
        return;
    }
    ++captureFailures_;
    // With a live picture, failure 1 changes nothing and failure 2 forces a reload. With none, the
    // first failure already reloads, but only if the stamp changed.
    if (!wasLive || captureFailures_ > 1) reload(wasLive);
}

void DuziWallpaperCache::reload(bool force)
{
    auto stamp = makeStamp(pickedURL_);
    if (!force && stamp == stamp_) return;
    // Stored before the load ends, so an unforced reload meanwhile sees an equal stamp and does
    // not start the same work twice.
    stamp_ = std::move(stamp);
    const std::uint64_t generation = ++generation_;
    loadWallpaper(guarded([this, generation](DuziWallpaperLoad load) {
        if (!started_ || generation != generation_) return;
        apply(std::move(load));
        stamp_ = makeStamp(pickedURL_);
    }));
}

// Without a screen, `done` runs before this returns, so callers must have set their generation
// first.
void DuziWallpaperCache::loadWallpaper(std::function<void(DuziWallpaperLoad)> done)
{
    const auto screen = services_.windows.settingsWindowScreen();
    if (!screen) {
        done({nullptr, DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource), std::nullopt, std::nullopt});
        return;
    }
    if (!canCapture(screen)) {
        loadFile(*screen, std::move(done));
        return;
    }
    auto identity = services_.capturer.pictureIdentity(*screen);
    services_.capturer.capture(*screen, guarded([this, screen = *screen, done = std::move(done), identity = std::move(identity)](
                                                    std::optional<DesktopPictureImage> picture) mutable {
        // A failed capture here is not counted in captureFailures_; it goes straight to the file.
        if (picture) {
            done({std::make_shared<const DesktopPictureImage>(std::move(*picture)), DuziWallpaperOrigin::live(),
                  std::nullopt, std::move(identity)});
            return;
        }
        loadFile(screen, std::move(done));
    }));
}

void DuziWallpaperCache::loadFile(const DuziWallpaperScreen& screen, std::function<void(DuziWallpaperLoad)> done)
{
    const auto environment = services_.environment ? services_.environment() : DuziWallpaperEnvironment{};
    const auto resolution = DuziWallpaperResolver::resolve(screen.display, environment);
    const DuziWallpaperPick* pick = resolution.pick();
    // A resolution without a pick must carry a reason, as it is dereferenced here.
    if (!pick) {
        done({nullptr, DuziWallpaperOrigin::unavailable(*resolution.reason()), std::nullopt, std::nullopt});
        return;
    }
    // The pick is copied into the callback because `resolution` ends with this call.
    services_.loader.load(*pick, guarded([pick = *pick, done = std::move(done)](std::optional<DesktopPictureImage> picture) {
        if (!picture) {
            done({nullptr, DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::unreadable), std::nullopt, std::nullopt});
            return;
        }
        done({std::make_shared<const DesktopPictureImage>(std::move(*picture)), DuziWallpaperOrigin::file(pick.trust),
              pick.url, std::nullopt});
    }));
}

void DuziWallpaperCache::apply(DuziWallpaperLoad load)
{
    const bool live = load.origin.kind == DuziWallpaperOrigin::Kind::live;
    // Only captures are compared by fingerprint, so a file's picture leaves none behind.
    if (live && load.image) fingerprint_ = DuziWallpaperPicture::fingerprint(*load.image);
    else fingerprint_.reset();
    // Must come before load.image is moved from below, as it still tests it.
    liveIdentity_ = live && load.image ? std::move(load.identity) : std::nullopt;
    pickedURL_ = std::move(load.pickedURL);
    image_.set(std::move(load.image));
    origin_.set(load.origin);
}

std::optional<std::string> DuziWallpaperCache::makeStamp(const std::optional<std::filesystem::path>& picked)
{
    const auto screen = services_.windows.settingsWindowScreen();
    const auto environment = services_.environment ? services_.environment() : DuziWallpaperEnvironment{};
    return DuziWallpaperStamp::make(screen ? std::optional(screen->display) : std::nullopt, environment, picked);
}

} // namespace vorn
