#pragma once
// Captures the desktop picture from what the display server keeps under every window (the root
// window's background on X11): the part under the screen, at the capture size. Reading it needs no
// permission. The read is a round trip on the main thread; the answer comes back through the
// scheduler like any other capture.

#include "base/Scheduler.h"
#include "settings/wallpaper/DuziWallpaperCache.h"

namespace vorn {

class DuziRootPictureCapturer final : public DuziDesktopCapturer {
public:
    DuziRootPictureCapturer(DesktopPicture& picture, Scheduler& main) : picture_(picture), main_(main) {}
    void capture(const DuziWallpaperScreen& screen, DuziWallpaperImageDone done) override;
    // The root background's pixmap and the screen's area: a few small requests, no pixels.
    std::optional<std::string> pictureIdentity(const DuziWallpaperScreen& screen) override;

    // The capture itself, synchronously.
    std::optional<DesktopPictureImage> captureNow(const ScreenFrame& frame);

private:
    DesktopPicture& picture_;
    Scheduler& main_;
};

// Reading the root background is open to every client of the display.
class DuziRootPictureAccess final : public DuziScreenCaptureAccess {
public:
    bool preflight() override { return true; }
};

} // namespace vorn
