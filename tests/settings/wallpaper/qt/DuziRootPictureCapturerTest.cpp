// The live capture on X11: the root background a setter published, cut to the screen asked for and
// kept 1200 pixels wide; no published pixmap is no picture.

#include <gtest/gtest.h>

#include "RootPixmapSetter.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"
#include "base/FakeScheduler.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RootBackground.h"
#include "settings/wallpaper/DuziRootPictureCapturer.h"

namespace vorn {
namespace {

std::array<int, 3> colourAt(const DesktopPictureImage& image, int x, int y)
{
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST(DuziRootPictureCapturerTest, CapturesThePublishedRootPictureScaledToThePreview)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    test::TestClient setter(server.displayName());
    X11RootBackground root(*connection);
    FakeScheduler main;
    DuziRootPictureCapturer capturer(root, main);
    const ScreenFrame screen{0, 0, 1024, 768};

    EXPECT_FALSE(capturer.captureNow(screen)); // nothing published yet

    test::publishRootPixmap(setter.display(), 1024, 768, 0xFF0000, 0x0000FF);
    std::optional<DesktopPictureImage> captured;
    bool answered = false;
    capturer.capture({{"screen", false, 1024, 768}, screen}, [&](std::optional<DesktopPictureImage> picture) {
        captured = std::move(picture);
        answered = true;
    });
    EXPECT_FALSE(answered); // the answer comes through the main loop
    main.runPending();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->width, 1200);
    EXPECT_EQ(captured->height, 900);
    EXPECT_EQ(colourAt(*captured, 20, 450), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(colourAt(*captured, 1180, 450), (std::array<int, 3>{0, 0, 255}));

    // A narrow part of the desktop (a portrait screen's worth) keeps its aspect.
    const auto portrait = capturer.captureNow({0, 0, 432, 768});
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->width, 1200);
    EXPECT_EQ(portrait->height, 2133);
    EXPECT_EQ(colourAt(*portrait, 600, 1000), (std::array<int, 3>{255, 0, 0}));

    test::removeRootPixmap(setter.display());
    EXPECT_FALSE(capturer.captureNow(screen));
}

} // namespace
} // namespace vorn
