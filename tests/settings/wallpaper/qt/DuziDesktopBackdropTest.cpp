// The backdrop drawn offscreen: the bare plate in either styling, and a picture filling the plate
// with its aspect kept under the styling's tint. Renders are kept under test-artifacts.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "settings/wallpaper/qt/DuziDesktopBackdrop.h"
#include "TestApplication.h"

#include <QApplication>
#include <QImage>

#include <filesystem>

namespace vorn {
namespace {

using vorn::test::application;

// A capture that answers at once with the picture the test holds.
struct Capturer final : DuziDesktopCapturer {
    std::optional<DesktopPictureImage> picture;
    void capture(const DuziWallpaperScreen&, DuziWallpaperImageDone done) override { done(picture); }
};
struct Access final : DuziScreenCaptureAccess {
    bool preflight() override { return true; }
};
struct NoFiles final : DuziWallpaperFileLoader {
    void load(const DuziWallpaperPick&, DuziWallpaperImageDone done) override { done(std::nullopt); }
};
struct Windows final : DuziSettingsWindowProbe {
    std::optional<DuziWallpaperScreen> settingsWindowScreen() override
    {
        return DuziWallpaperScreen{{"DP-1", false, 1920, 1080}, {0, 0, 1920, 1080}};
    }
    bool settingsWindowIsVisible() override { return true; }
};

// A portrait picture: blue top and bottom fifths, orange between.
DesktopPictureImage portrait()
{
    DesktopPictureImage image{200, 500, {}};
    image.rgba.resize(200 * 500 * 4);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 200; ++x) {
            auto* p = &image.rgba[(static_cast<std::size_t>(y) * 200 + x) * 4];
            const bool edge = y < 100 || y >= 400;
            p[0] = edge ? 0 : 255;
            p[1] = edge ? 0 : 160;
            p[2] = edge ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

QImage render(QWidget& widget, const std::string& artifact)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / artifact).string()));
    return image;
}

int gap(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

class DuziDesktopBackdropTest : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    FakeScheduler main;
    Capturer capturer;
    Access access;
    NoFiles files;
    Windows windows;
    DuziWallpaperCache cache{{main, access, capturer, files, windows, [] { return DuziWallpaperEnvironment{}; }}};
};

TEST_F(DuziDesktopBackdropTest, WithoutAPictureOnlyThePlateShows)
{
    for (const bool dark : {true, false}) {
        DuziDesktopBackdrop backdrop(cache, dark);
        backdrop.resize(300, 200);
        const QImage image = render(backdrop, dark ? "wallpaper-plate-dark.png" : "wallpaper-plate-light.png");
        const int level = dark ? 15 : 219;
        EXPECT_LE(gap(image.pixel(150, 100), qRgb(level, level, level)), 2) << dark;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is rounded off";
    }
}

TEST_F(DuziDesktopBackdropTest, APortraitPictureFillsThePlateWidthUnderTheTint)
{
    capturer.picture = portrait();
    cache.start();
    ASSERT_TRUE(cache.image().value());
    for (const bool dark : {true, false}) {
        DuziDesktopBackdrop backdrop(cache, dark);
        backdrop.resize(400, 240);
        const QImage image = render(backdrop, dark ? "wallpaper-portrait-dark.png" : "wallpaper-portrait-light.png");
        // Scaled to the width (400 / 200 = 2, 1000 high, centred): the plate shows only the orange
        // middle, from the left edge to the right one.
        const QRgb orange = dark ? qRgb(255 * 72 / 100, 160 * 72 / 100, 0)
                                 : qRgb(255, 160 + (255 - 160) * 12 / 100, 255 * 12 / 100);
        for (const QPoint point : {QPoint(200, 5), QPoint(200, 234), QPoint(3, 120), QPoint(396, 120)})
            EXPECT_LE(gap(image.pixel(point), orange), 6) << dark << " " << point.x() << "," << point.y();
    }
}

} // namespace
} // namespace vorn
