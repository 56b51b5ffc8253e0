// The root shows the desktop picture and names its pixmap as picture tools do, and a screenshot
// shows the picture wherever no window is, with a compositor or without, and after one ends.
#include "SharedDesktop.h"

#include <gtest/gtest.h>

// Xlib last: its macros break Qt's headers.
#include "DesktopConnection.h"

namespace vorn::test {
namespace {

TEST(Picture, TheRootNamesItsPixmapInBothProperties)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    const auto pixmap = desktop.x().windowProperty(desktop.x().root(), "_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap && *pixmap);
    EXPECT_EQ(desktop.x().windowProperty(desktop.x().root(), "ESETROOT_PMAP_ID"), pixmap);
    // The pixmap is alive, of the screen's size: a reader that draws it gets the picture.
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    ASSERT_TRUE(XGetGeometry(desktop.x().display(), *pixmap, &root, &x, &y, &width, &height, &border, &depth));
    EXPECT_EQ(QSize(int(width), int(height)), desktop.picture().size());
}

TEST(Picture, IsColourful)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    // A comparison with a black or a one-coloured picture would not tell a window from the root.
    std::set<QRgb> colours;
    const QImage& picture = desktop.picture();
    for (int y = 0; y < picture.height(); y += 40)
        for (int x = 0; x < picture.width(); x += 40) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 200u);
}

TEST(Picture, OffLeavesABlackRootThatNamesNoPixmap)
{
    TestDesktop desktop({.name = "no-picture", .windowManager = WindowManager::Absent, .picture = false});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_FALSE(desktop.x().windowProperty(desktop.x().root(), "_XROOTPMAP_ID"));
    EXPECT_FALSE(desktop.x().windowProperty(desktop.x().root(), "ESETROOT_PMAP_ID"));
    const QImage shot = desktop.screenshot();
    EXPECT_EQ(desktop.differencesFromPicture(shot), 0);
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 0, 0));
}

struct CompositorCase {
    const char* name;
    bool compositor;
};

void PrintTo(const CompositorCase& value, std::ostream* out)
{
    *out << value.name;
}


class PictureOnScreen : public ::testing::TestWithParam<CompositorCase> {};

TEST_P(PictureOnScreen, ShowsWhereNoWindowIs)
{
    TestDesktop desktop({.name = GetParam().name, .compositor = GetParam().compositor, .tray = true});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_EQ(desktop.compositorRunning(), GetParam().compositor);
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("over the picture"));
    ASSERT_NE(reader, nullptr);
    const QImage shot = desktop.screenshot();
    desktop.keep(shot, "screen");
    EXPECT_EQ(desktop.differencesFromPicture(shot), 0);
    // The comparison leaves out what windows cover: a compositor's window over the whole screen,
    // taken for one, would leave nothing to compare.
    long covered = 0;
    for (const QRect& area : desktop.x().shownAreas()) covered += long(area.width()) * area.height();
    EXPECT_LT(covered, long(shot.width()) * shot.height() / 4);
    // And the window is not the picture: a screenshot that missed the windows would pass above.
    const QRect window = desktop.areaOf(reader->window);
    EXPECT_EQ(shot.pixel(window.center()), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Compositor, PictureOnScreen,
                         ::testing::Values(CompositorCase{"composited", true}, CompositorCase{"uncomposited", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compositor, StartedAndStoppedMidwayOwnsAndLeavesItsSelection)
{
    TestDesktop desktop({.name = "compositor-midway"});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_FALSE(desktop.compositorRunning());
    ASSERT_TRUE(desktop.startCompositor());
    EXPECT_TRUE(desktop.compositorRunning());
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("composited"));
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(desktop.stopCompositor());
    EXPECT_FALSE(desktop.compositorRunning());
    // The windows are drawn again by the server itself: the picture and the window still show.
    const QImage shot = desktop.screenshot();
    desktop.keep(shot, "after-compositor");
    EXPECT_EQ(desktop.differencesFromPicture(shot), 0);
    EXPECT_EQ(shot.pixel(desktop.areaOf(reader->window).center()), qRgb(255, 255, 255));
}

} // namespace
} // namespace vorn::test
