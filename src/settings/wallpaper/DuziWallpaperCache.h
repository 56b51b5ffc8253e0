#pragma once
// The one picture of the user's desktop behind the settings preview, kept current while the settings
// window is open. It prefers a live capture of the desktop under the settings window's screen; when
// captures are not allowed or fail, the file the resolver picks for that screen. It publishes the
// picture, where it came from and whether its first load is done.
//
// Everything runs on the main thread. Captures and file loads finish later (through the main
// scheduler); each carries the generation it started under, and every start, stop and reload begins
// a new one, so results of older work are dropped. A watch timer (5 s) re-checks while the settings
// window is visible, but reads the picture again only when the capturer's name for it changed (on X11
// a new root pixmap): reading and reducing a whole screen every few seconds would be most of what an
// idle settings window costs. Events that may change the wallpaper always read it again (the
// desktop's own change notice 0.6 s later, when the setter has finished). Failed captures are counted:
// one keeps the last live picture, the second reloads, and past two the timer retries only every 6th
// tick.

#include "base/Published.h"
#include "base/Scheduler.h"
#include "platform/DesktopPicture.h"
#include "settings/wallpaper/DuziWallpaperResolution.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

using DuziWallpaperImage = std::shared_ptr<const DesktopPictureImage>;
using DuziWallpaperImageDone = std::function<void(std::optional<DesktopPictureImage>)>;

// Where the published picture came from, or why there is none.
struct DuziWallpaperOrigin {
    enum class Kind { file, unavailable, live };
    Kind kind = Kind::unavailable;
    DuziWallpaperTrust trust = DuziWallpaperTrust::exact;                 // for `file`
    DuziWallpaperUnavailable reason = DuziWallpaperUnavailable::noSource; // for `unavailable`

    static DuziWallpaperOrigin file(DuziWallpaperTrust trust) { return {Kind::file, trust, {}}; }
    static DuziWallpaperOrigin unavailable(DuziWallpaperUnavailable reason) { return {Kind::unavailable, {}, reason}; }
    static DuziWallpaperOrigin live() { return {Kind::live, {}, {}}; }
    bool operator==(const DuziWallpaperOrigin& other) const
    {
        if (kind != other.kind) return false;
        if (kind == Kind::file) return trust == other.trust;
        if (kind == Kind::unavailable) return reason == other.reason;
        return true;
    }
};

// The screen that shows the settings window.
struct DuziWallpaperScreen {
    DuziWallpaperDisplay display;
    ScreenFrame frame; // in the display server's coordinates, y down
};

// Whether the desktop may be captured, asked without prompting.
class DuziScreenCaptureAccess {
public:
    virtual ~DuziScreenCaptureAccess() = default;
    virtual bool preflight() = 0;
};

// Captures the desktop picture under a screen (no windows); `done` runs later on the main thread
// with the picture at the capture size, or none.
class DuziDesktopCapturer {
public:
    virtual ~DuziDesktopCapturer() = default;
    virtual void capture(const DuziWallpaperScreen& screen, DuziWallpaperImageDone done) = 0;
    // A cheap name for the picture a capture would read now: the same name, the same picture. None
    // when the capturer cannot tell, and then every check reads the picture.
    virtual std::optional<std::string> pictureIdentity(const DuziWallpaperScreen&) { return std::nullopt; }
};

// Decodes a picked file into the preview's canvas away from the main thread; `done` runs later on
// the main thread with the canvas, or none when the file cannot be read.
class DuziWallpaperFileLoader {
public:
    virtual ~DuziWallpaperFileLoader() = default;
    virtual void load(const DuziWallpaperPick& pick, DuziWallpaperImageDone done) = 0;
};

// The settings window as the cache needs it.
class DuziSettingsWindowProbe {
public:
    virtual ~DuziSettingsWindowProbe() = default;
    // The screen of the settings window (else the primary screen); none without any screen.
    virtual std::optional<DuziWallpaperScreen> settingsWindowScreen() = 0;
    // Some settings window is shown, not minimised and not wholly covered.
    virtual bool settingsWindowIsVisible() = 0;
};

struct DuziWallpaperCacheServices {
    Scheduler& main;
    DuziScreenCaptureAccess& access;
    DuziDesktopCapturer& capturer;
    DuziWallpaperFileLoader& loader;
    DuziSettingsWindowProbe& windows;
    std::function<DuziWallpaperEnvironment()> environment;
};

struct DuziWallpaperLoad {
    DuziWallpaperImage image;
    DuziWallpaperOrigin origin;
    std::optional<std::filesystem::path> pickedURL;
    std::optional<std::string> identity; // the capturer's name for a live picture
};

class DuziWallpaperCache {
public:
    static constexpr double kWatchInterval = 5.0;
    static constexpr double kDesktopChangeDelay = 0.6;

    explicit DuziWallpaperCache(DuziWallpaperCacheServices services);
    ~DuziWallpaperCache();
    DuziWallpaperCache(const DuziWallpaperCache&) = delete;
    DuziWallpaperCache& operator=(const DuziWallpaperCache&) = delete;

    Published<DuziWallpaperImage>& image() { return image_; }
    Published<DuziWallpaperOrigin>& origin() { return origin_; }
    Published<bool>& finished() { return finished_; }

    // Starts, or refreshes when already started.
    void start();
    // Stops and forgets the picture.
    void stop();
    // Re-checks the desktop: a capture, or a reload when the stamp changed.
    void refresh(bool fromTimer);
    // The watch timer's tick: a refresh only while the settings window is visible.
    void watchTimerFired();
    // The desktop says its wallpaper changed: refresh once the setter is done.
    void desktopChanged();

    bool started() const { return started_; }
    const std::optional<std::string>& stamp() const { return stamp_; }
    const std::optional<std::filesystem::path>& pickedURL() const { return pickedURL_; }
    int captureFailures() const { return captureFailures_; }
    int skippedTicks() const { return skippedTicks_; }
    bool capturing() const { return capturing_; }
    // The capturer's name for the live picture shown, when it gave one.
    const std::optional<std::string>& liveIdentity() const { return liveIdentity_; }
    std::uint64_t generation() const { return generation_; }

private:
    void reload(bool force);
    void captureLive(const DuziWallpaperScreen& screen, std::uint64_t generation);
    void captured(std::optional<DesktopPictureImage> picture, std::uint64_t generation,
                  std::optional<std::string> identity);
    // The timer's check: the live picture is shown and the capturer names the same picture.
    bool liveUnchanged(const DuziWallpaperScreen& screen);
    void loadWallpaper(std::function<void(DuziWallpaperLoad)> done);
    void loadFile(const DuziWallpaperScreen& screen, std::function<void(DuziWallpaperLoad)> done);
    void apply(DuziWallpaperLoad load);
    std::optional<std::string> makeStamp(const std::optional<std::filesystem::path>& picked);
    bool canCapture(const std::optional<DuziWallpaperScreen>& screen);
    // Wraps a continuation so it does nothing once the cache is gone.
    template <class F>
    auto guarded(F work);

    DuziWallpaperCacheServices services_;
    Published<DuziWallpaperImage> image_{nullptr};
    Published<DuziWallpaperOrigin> origin_{DuziWallpaperOrigin::unavailable(DuziWallpaperUnavailable::noSource)};
    Published<bool> finished_{false};
    bool started_ = false;
    std::optional<std::string> stamp_;
    std::optional<std::filesystem::path> pickedURL_;
    std::optional<std::vector<std::uint8_t>> fingerprint_;
    std::optional<std::string> liveIdentity_;
    std::uint64_t generation_ = 0;
    int captureFailures_ = 0;
    int skippedTicks_ = 0;
    bool capturing_ = false;
    TimerHandle watchTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
