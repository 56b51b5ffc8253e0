#pragma once
// The desktop picture cache behind the settings preview, over the platform: captures from the root
// background where the display has one, files from the desktop's own wallpaper settings, decoding on a worker queue, the settings window's screen, and the
// events that refresh it (the application becoming active, screens changing, a new root background
// or workspace). The delegate starts it with the settings window and stops it when that closes.

#include "app/ports/DuziWallpaperCacheService.h"
#include "settings/wallpaper/DuziRootPictureCapturer.h"
#include "settings/wallpaper/DuziWallpaperCache.h"

#include "base/Subscription.h"

#include <QObject>

#include <memory>

class QWidget;

namespace vorn {

class DuziQtSettingsWindowProbe;
class DuziQtWallpaperLoader;
class ProgramPlatform;

class WallpaperWiring final : public DuziWallpaperCacheService {
public:
    // `settingsWindow` answers the open settings window, or null.
    WallpaperWiring(ProgramPlatform& platform, std::function<QWidget*()> settingsWindow);
    ~WallpaperWiring() override;

    void start() override { cache_->start(); }
    void stop() override { cache_->stop(); }

    DuziWallpaperCache& cache() { return *cache_; }

private:
    // Without a root background nothing can be captured; the files decide.
    class NoCapture final : public DuziDesktopCapturer, public DuziScreenCaptureAccess {
    public:
        bool preflight() override { return false; }
        void capture(const DuziWallpaperScreen&, DuziWallpaperImageDone done) override { done(std::nullopt); }
    };

    ProgramPlatform& platform_;
    NoCapture noCapture_;
    DuziRootPictureAccess rootAccess_;
    std::unique_ptr<DuziRootPictureCapturer> capturer_;
    std::unique_ptr<DuziQtWallpaperLoader> loader_;
    std::unique_ptr<DuziQtSettingsWindowProbe> probe_;
    std::unique_ptr<DuziWallpaperCache> cache_;
    QObject events_; // the Qt connections end with it
    Subscription workspace_;
};

} // namespace vorn
