// The desktop picture behind the preview, end to end on a private X server: a setter publishes a
// root background, the backdrop in a window shows it (dimmed), and follows a new one after the
// setter changes the property. The screen is kept under test-artifacts/wallpaper.

#include <gtest/gtest.h>

#include "EndToEndRequirement.h"
#include "QtOnXvfb.h"
#include "platform/linux/QtScheduler.h"
#include "settings/wallpaper/DuziRootPictureCapturer.h"
#include "settings/wallpaper/qt/DuziDesktopBackdrop.h"
#include "settings/wallpaper/qt/DuziQtSettingsWindowProbe.h"
#include "settings/wallpaper/qt/DuziQtWallpaperLoader.h"

#include <QVBoxLayout>
#include <QWidget>

// Xlib's macros last: they clash with Qt's names.
#include "RootPixmapSetter.h"
#include "X11TestSupport.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopChangeWatch.h"
#include "platform/x11/X11RootBackground.h"

namespace vorn {
namespace {

using test::QtOnXvfb;

QtOnXvfb& world()
{
    static QtOnXvfb world({.name = "wallpaper-e2e", .ownHome = true});
    return world;
}

TEST(DesktopPictureEndToEnd, TheBackdropShowsTheRootBackgroundAndFollowsANewOne)
{
    VORN_E2E_REQUIRE(world().ready, world().failure);
    test::TestClient setter(world().server.displayName());
    test::publishRootPixmap(setter.display(), 1024, 768, 0xC03020, 0xC03020);

    auto connection = X11Connection::open(world().server.displayName());
    ASSERT_TRUE(connection);
    connection->watchInEventLoop();
    QtScheduler main;
    X11RootBackground root(*connection);
    DuziRootPictureCapturer capturer(root, main);
    DuziRootPictureAccess access;
    DuziQtWallpaperLoader loader(main);
    QWidget window;
    DuziQtSettingsWindowProbe probe([&window] { return &window; });
    DuziWallpaperCache cache({main, access, capturer, loader, probe, [] { return DuziWallpaperEnvironment{}; }});
    X11DesktopChangeWatch changes(*connection);
    changes.onWallpaperChanged([&cache] { cache.desktopChanged(); });

    window.setWindowTitle("Desktop picture");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* backdrop = new DuziDesktopBackdrop(cache, true);
    layout->addWidget(backdrop);
    window.setGeometry(60, 60, 420, 300);
    window.show();

    ASSERT_TRUE(test::pumpUntil([&] { return !backdrop->picture().isNull(); }, 5000));
    EXPECT_EQ(cache.origin().value(), DuziWallpaperOrigin::live());
    const QPoint middle = backdrop->mapToGlobal(backdrop->rect().center());
    auto colourNow = [&] {
        test::pumpFor(100);
        return test::screenshot(setter).pixel(middle);
    };
    // The picture under the dark styling's black at 0.28.
    const QRgb dimmedRed = qRgb(0xC0 * 72 / 100, 0x30 * 72 / 100, 0x20 * 72 / 100);
    EXPECT_LE(test::distance(colourNow(), dimmedRed), 12) << std::hex << colourNow();

    test::publishRootPixmap(setter.display(), 1024, 768, 0x20A040, 0x20A040);
    const QRgb dimmedGreen = qRgb(0x20 * 72 / 100, 0xA0 * 72 / 100, 0x40 * 72 / 100);
    EXPECT_TRUE(test::pumpUntil([&] { return test::distance(test::screenshot(setter).pixel(middle), dimmedGreen) <= 12; }, 5000))
        << std::hex << colourNow();
    test::keepPicture(test::screenshot(setter).copy(window.geometry().adjusted(-10, -10, 10, 10)), "wallpaper-backdrop-live.png");
    cache.stop();
}

} // namespace
} // namespace vorn
