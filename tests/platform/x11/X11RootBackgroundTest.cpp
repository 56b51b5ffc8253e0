// The desktop picture read back from the root window: what a wallpaper setter publishes (a pixmap named
// by _XROOTPMAP_ID, or by ESETROOT_PMAP_ID alone) is found, reduced and placed by area; a new pixmap
// gives a new identity; a missing or freed pixmap is no picture, never an X error that ends us.

#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RootBackground.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <memory>

namespace vorn {
namespace {

// A wallpaper setter: a pixmap the size given, its left half `left` and right half `right` (0xRRGGBB),
// published on the root window under `property`.
Pixmap publishWallpaper(Display* display, const char* property, int width, int height, unsigned long left,
                        unsigned long right)
{
    const Window root = DefaultRootWindow(display);
    const Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, gc, left);
    XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned>(width / 2), static_cast<unsigned>(height));
    XSetForeground(display, gc, right);
    XFillRectangle(display, pixmap, gc, width / 2, 0, static_cast<unsigned>(width - width / 2), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    const unsigned long id = pixmap;
    XChangeProperty(display, root, XInternAtom(display, property, False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
    XSync(display, False);
    return pixmap;
}

// The mean red, green and blue of a thumbnail's columns [from, to).
std::array<double, 3> meanOf(const DesktopPictureImage& image, int from, int to)
{
    std::array<double, 3> sum{};
    int n = 0;
    for (int row = 0; row < image.height; ++row)
        for (int column = from; column < to; ++column) {
            const auto* p = &image.rgba[(static_cast<std::size_t>(row) * image.width + column) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++n;
        }
    for (double& s : sum) s /= n;
    return sum;
}

class X11RootBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        setter = std::make_unique<test::TestClient>(server.displayName());
        background = std::make_unique<X11RootBackground>(*connection);
    }

    test::XvfbServer server;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<test::TestClient> setter;
    std::unique_ptr<X11RootBackground> background;
};

TEST_F(X11RootBackgroundTest, NoPublishedPixmapIsNoPicture)
{
    const ScreenFrame screen{0, 0, 320, 200};
    EXPECT_FALSE(background->identity(screen));
    EXPECT_FALSE(background->pixels(screen, 96));
}

TEST_F(X11RootBackgroundTest, ThePublishedPixmapIsReducedAndReadByArea)
{
    publishWallpaper(setter->display(), "_XROOTPMAP_ID", 640, 400, 0xF0E0D0, 0x102030);

    const auto whole = background->pixels({0, 0, 640, 400}, 96);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 96);
    EXPECT_EQ(whole->height, 60) << "the aspect is kept";
    ASSERT_EQ(whole->rgba.size(), 96u * 60u * 4u);
    const auto left = meanOf(*whole, 0, 47);
    const auto right = meanOf(*whole, 49, 96);
    EXPECT_NEAR(left[0], 0xF0, 1);
    EXPECT_NEAR(left[1], 0xE0, 1);
    EXPECT_NEAR(left[2], 0xD0, 1) << "channels in RGBA order";
    EXPECT_NEAR(right[0], 0x10, 1);
    EXPECT_NEAR(right[2], 0x30, 1);
    EXPECT_EQ(whole->rgba[3], 255) << "opaque";

    struct Case {
        ScreenFrame area;
        int maxWidth;
        int width;
        double red; // mean red of the whole thumbnail
    };
    const Case cases[] = {
        {{320, 0, 320, 400}, 96, 96, 0x10},   // the right half: dark throughout
        {{0, 100, 100, 50}, 96, 96, 0xF0},    // a small area of the left half
        {{0, 0, 40, 40}, 96, 40, 0xF0},       // narrower than the limit: not enlarged
        {{600, 0, 200, 400}, 96, 40, 0x10},   // partly off the pixmap: only its own extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height);
        const auto image = background->pixels(c.area, c.maxWidth);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_NEAR(meanOf(*image, 0, image->width)[0], c.red, 1);
    }
    EXPECT_FALSE(background->pixels({700, 0, 100, 100}, 96)) << "wholly off the pixmap";
    EXPECT_FALSE(background->pixels({0, 0, 640, 400}, 0));
}

TEST_F(X11RootBackgroundTest, TheOlderPropertyServesAloneAndANewPixmapIsANewPicture)
{
    Display* display = setter->display();
    const Pixmap first = publishWallpaper(display, "ESETROOT_PMAP_ID", 200, 100, 0xFFFFFF, 0xFFFFFF);
    const ScreenFrame screen{0, 0, 200, 100};
    const auto firstIdentity = background->identity(screen);
    ASSERT_TRUE(firstIdentity);
    ASSERT_TRUE(background->pixels(screen, 50));
    EXPECT_NEAR(meanOf(*background->pixels(screen, 50), 0, 50)[1], 255, 1);
    EXPECT_NE(background->identity({0, 0, 100, 100}), firstIdentity) << "the area is part of the identity";

    const Pixmap second = publishWallpaper(display, "_XROOTPMAP_ID", 200, 100, 0x000000, 0x000000);
    const auto secondIdentity = background->identity(screen);
    ASSERT_TRUE(secondIdentity);
    EXPECT_NE(*secondIdentity, *firstIdentity) << "the newer property wins and names its own pixmap";
    EXPECT_NEAR(meanOf(*background->pixels(screen, 50), 0, 50)[1], 0, 1);

    // A setter that frees its pixmap but leaves the property behind: the older property is used.
    XFreePixmap(display, second);
    XSync(display, False);
    EXPECT_EQ(background->identity(screen), firstIdentity);
    XFreePixmap(display, first);
    XSync(display, False);
    EXPECT_FALSE(background->identity(screen));
    EXPECT_FALSE(background->pixels(screen, 50));
    EXPECT_EQ(connection->untrappedErrors(), 0u) << "the freed pixmaps' errors were trapped";
}

} // namespace
} // namespace vorn
