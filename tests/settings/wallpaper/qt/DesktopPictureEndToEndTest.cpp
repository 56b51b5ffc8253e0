// The desktop picture behind the preview, end to end on a private X server: a setter publishes a
// root background, the backdrop in a window shows it (dimmed), and follows a new one after the
// setter changes the property, or at the next check when a new pixmap came without a notice; while
// the picture stays, the checks read no pixels. The screen is kept under test-artifacts/wallpaper.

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
// A namespace of its own: the end-to-end files of several folders compile together.
namespace desktop_picture_end_to_end {
namespace {

using test::QtOnXvfb;

// The root background, counting the reads of its pixels.
class CountedPicture final : public DesktopPicture {
public:
    explicit CountedPicture(DesktopPicture& picture) : picture_(picture) {}
    std::optional<std::string> identity(const ScreenFrame& area) override { return picture_.identity(area); }
    std::optional<DesktopPictureImage> pixels(const ScreenFrame& area, int maxWidth) override
    {
        ++reads;
        return picture_.pixels(area, maxWidth);
    }
    int reads = 0;

private:
    DesktopPicture& picture_;
};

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
    X11RootBackground rootBackground(*connection);
    CountedPicture root(rootBackground);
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

    // The picture stays: the watch's checks read nothing.
    test::pumpFor(static_cast<int>(DuziWallpaperCache::kDesktopChangeDelay * 1000) + 200);
    const int reads = root.reads;
    for (int tick = 0; tick < 3; ++tick) {
        cache.watchTimerFired();
        test::pumpFor(50);
    }
    EXPECT_EQ(root.reads, reads) << "an unchanged root background was read again";

    // A new pixmap whose notice was missed is read at the next check.
    changes.onWallpaperChanged({});
    test::publishRootPixmap(setter.display(), 1024, 768, 0x2040C0, 0x2040C0);
    test::pumpFor(100);
    cache.watchTimerFired();
    const QRgb dimmedBlue = qRgb(0x20 * 72 / 100, 0x40 * 72 / 100, 0xC0 * 72 / 100);
    EXPECT_TRUE(test::pumpUntil([&] { return test::distance(test::screenshot(setter).pixel(middle), dimmedBlue) <= 12; }, 5000))
        << std::hex << colourNow();
    EXPECT_EQ(root.reads, reads + 1);
    cache.stop();
}

} // namespace
} // namespace desktop_picture_end_to_end
} // namespace vorn
