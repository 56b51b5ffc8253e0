#include "program/WallpaperWiring.h"

#include "program/ProgramPlatform.h"
#include "settings/wallpaper/qt/DuziQtSettingsWindowProbe.h"
#include "settings/wallpaper/qt/DuziQtWallpaperLoader.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorn {

WallpaperWiring::WallpaperWiring(ProgramPlatform& platform, std::function<QWidget*()> settingsWindow)
    : platform_(platform)
{
    if (DesktopPicture* picture = platform.desktopPicture())
        capturer_ = std::make_unique<DuziRootPictureCapturer>(*picture, platform.scheduler());
    loader_ = std::make_unique<DuziQtWallpaperLoader>(platform.scheduler());
    probe_ = std::make_unique<DuziQtSettingsWindowProbe>(std::move(settingsWindow));
    DuziScreenCaptureAccess& access = capturer_ ? static_cast<DuziScreenCaptureAccess&>(rootAccess_) : noCapture_;
    DuziDesktopCapturer& capturer = capturer_ ? static_cast<DuziDesktopCapturer&>(*capturer_) : noCapture_;
    cache_ = std::make_unique<DuziWallpaperCache>(DuziWallpaperCacheServices{
        platform.scheduler(), access, capturer, *loader_, *probe_, [this] {
            SystemAppearance* appearance = platform_.systemAppearance();
            return DuziWallpaperEnvironment{platform_.desktopWallpaper(), appearance && appearance->dark().value()};
        }});

    // The events that may change the picture; each refresh does nothing while the cache is stopped.
    DuziWallpaperCache* cache = cache_.get();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, &events_, [cache](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) cache->refresh(false);
        });
        auto screensChanged = [cache] { cache->refresh(false); };
        QObject::connect(app, &QGuiApplication::screenAdded, &events_, screensChanged);
        QObject::connect(app, &QGuiApplication::screenRemoved, &events_, screensChanged);
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, &events_, screensChanged);
    }
    if (DesktopChangeEvents* changes = platform.desktopChanges())
        changes->onWallpaperChanged([cache] { cache->desktopChanged(); });
    workspace_ = platform.workspaceChanges().add([cache] { cache->refresh(false); });
}

WallpaperWiring::~WallpaperWiring()
{
    if (DesktopChangeEvents* changes = platform_.desktopChanges()) changes->onWallpaperChanged({});
}

} // namespace vorn
