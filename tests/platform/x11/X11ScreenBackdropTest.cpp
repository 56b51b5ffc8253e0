// What the screen shows behind an area, read back on a private Xvfb: windows of known colours come back
// as those colours, off-screen parts are clipped, and when a compositing manager owns the screen (the
// test takes its selection) the picture is rebuilt from the wallpaper and the windows, leaving out ours.

#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RootBackground.h"
#include "platform/x11/X11ScreenBackdrop.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace vorn {
namespace {

class X11ScreenBackdropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        client = XOpenDisplay(server.displayName().c_str());
        ASSERT_TRUE(client);
        background = std::make_unique<X11RootBackground>(*connection);
        backdrop = std::make_unique<X11ScreenBackdrop>(*connection, background.get());
    }
    void TearDown() override
    {
        if (client) XCloseDisplay(client);
    }

    // A mapped window filled with `rgb`, keeping its pixels when covered (as a composited window does).
    Window window(int x, int y, int w, int h, unsigned long rgb)
    {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = rgb;
        attributes.backing_store = Always;
        attributes.override_redirect = True;
        const Window win = XCreateWindow(client, DefaultRootWindow(client), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                         CopyFromParent, InputOutput, CopyFromParent,
                                         CWBackPixel | CWBackingStore | CWOverrideRedirect, &attributes);
        XMapRaised(client, win);
        XClearWindow(client, win);
        XSync(client, False);
        return win;
    }

    static std::array<int, 3> at(const ScreenCapture& capture, int x, int y)
    {
        const auto* p = &capture.image.rgba[(static_cast<std::size_t>(y) * capture.image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    test::XvfbServer server{{"-screen", "0", "640x480x24", "+bs"}};
    std::unique_ptr<X11Connection> connection;
    Display* client = nullptr;
    std::unique_ptr<X11RootBackground> background;
    std::unique_ptr<X11ScreenBackdrop> backdrop;
};

TEST_F(X11ScreenBackdropTest, WindowsUnderTheAreaReadBackAsTheirColoursAndOffScreenPartsAreClipped)
{
    ASSERT_FALSE(backdrop->compositorRunning());
    window(100, 100, 200, 200, 0xC02010);
    window(200, 200, 200, 200, 0x1040E0);
    const auto capture = backdrop->capture({150, 150, 200, 200}, {});
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->area, (ScreenArea{150, 150, 200, 200}));
    ASSERT_EQ(capture->image.rgba.size(), 200u * 200u * 4u);
    EXPECT_EQ(at(*capture, 10, 10), (std::array<int, 3>{0xC0, 0x20, 0x10}));
    EXPECT_EQ(at(*capture, 120, 120), (std::array<int, 3>{0x10, 0x40, 0xE0})) << "the upper window wins";
    EXPECT_EQ(capture->image.rgba[3], 255);
    // An area whose rows end off a four-pixel step: the last columns are read like the first.
    const auto odd = backdrop->capture({150, 150, 103, 3}, {});
    ASSERT_TRUE(odd);
    for (const int x : {0, 99, 100, 101, 102}) EXPECT_EQ(at(*odd, x, 1), (std::array<int, 3>{0xC0, 0x20, 0x10})) << x;

    // Off the top-left corner: only the on-screen part is read.
    const auto corner = backdrop->capture({-50, -30, 200, 100}, {});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->area, (ScreenArea{0, 0, 150, 70}));
    EXPECT_EQ(corner->image.width, 150);
    // Wholly off screen, empty, or longer than 4096 a side: nothing.
    EXPECT_FALSE(backdrop->capture({700, 10, 50, 50}, {}));
    EXPECT_FALSE(backdrop->capture({10, 10, 0, 50}, {}));
    EXPECT_FALSE(backdrop->capture({0, 0, 5000, 50}, {}));
}

TEST_F(X11ScreenBackdropTest, AReducedCaptureIsTheMeanOfEachBlockAsIfReadWholeAndHalvedHere)
{
    // Window edges at odd places and an area at an odd corner with odd sides, so a block that straddles
    // two colours, a misplaced offset or a dropped last row shows. (No edge lies just past an area's odd
    // last row or column, where the server may average in the next screen pixel instead of repeating.)
    window(0, 0, 640, 480, 0x000000);
    window(101, 99, 131, 77, 0xFFFFFF);
    window(163, 141, 90, 121, 0x2080E0);
    window(57, 201, 300, 3, 0xE0A010);
    for (const ScreenArea area : {ScreenArea{87, 93, 203, 191}, ScreenArea{-31, 170, 131, 70}, ScreenArea{600, 430, 80, 80}}) {
        const auto whole = backdrop->capture(area, {});
        ASSERT_TRUE(whole);
        for (const int divisor : {2, 4}) {
            SCOPED_TRACE(testing::Message() << area.x << "," << area.y << " ÷" << divisor);
            const auto reduced = backdrop->captureReduced(area, {}, divisor);
            const auto expected = reduceScreenCapture(*whole, divisor);
            ASSERT_TRUE(reduced && expected);
            EXPECT_EQ(reduced->area, whole->area) << "clipped to the screen as a whole capture is";
            EXPECT_EQ(reduced->divisor, divisor);
            ASSERT_EQ(reduced->image.width, (whole->area.width + divisor - 1) / divisor);
            ASSERT_EQ(reduced->image.height, (whole->area.height + divisor - 1) / divisor);
            ASSERT_EQ(reduced->image.rgba.size(), expected->image.rgba.size());
            int worst = 0;
            for (std::size_t i = 0; i < reduced->image.rgba.size(); ++i)
                worst = std::max(worst, std::abs(int(reduced->image.rgba[i]) - int(expected->image.rgba[i])));
            EXPECT_LE(worst, 1) << "within a level of the block means";
        }
    }
    EXPECT_FALSE(backdrop->captureReduced({10, 10, 50, 50}, {}, 3)) << "only halvings";
    EXPECT_FALSE(backdrop->captureReduced({700, 10, 50, 50}, {}, 4)) << "wholly off screen";
}

TEST(X11ScreenBackdropWithoutRender, AReducedCaptureIsReadWholeAndReducedHere)
{
    test::XvfbServer server({"-screen", "0", "320x240x24", "-extension", "RENDER"});
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    Display* display = connection->display();
    int eventBase = 0, errorBase = 0, opcode = 0;
    ASSERT_FALSE(XQueryExtension(display, "RENDER", &opcode, &eventBase, &errorBase)) << "the server was meant to lack it";
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x2080E0;
    attributes.override_redirect = True;
    const Window window = XCreateWindow(display, connection->root(), 40, 40, 100, 100, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    XClearWindow(display, window);
    XSync(display, False);

    X11ScreenBackdrop backdrop(*connection, nullptr);
    const auto reduced = backdrop.captureReduced({20, 20, 150, 150}, {}, 4);
    ASSERT_TRUE(reduced) << "read whole and reduced here instead";
    EXPECT_EQ(reduced->divisor, 4);
    EXPECT_EQ(reduced->image.width, 38);
    const auto* middle = &reduced->image.rgba[(static_cast<std::size_t>(18) * 38 + 18) * 4];
    EXPECT_EQ((std::array<int, 3>{middle[0], middle[1], middle[2]}), (std::array<int, 3>{0x20, 0x80, 0xE0}));
}

TEST_F(X11ScreenBackdropTest, UnderACompositorTheWallpaperAndWindowsAreLaidTogetherWithoutOurs)
{
    // The test owns the compositing manager's selection.
    const Window manager = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(client, XInternAtom(client, "_NET_WM_CM_S0", False), manager, CurrentTime);
    XSync(client, False);
    ASSERT_TRUE(backdrop->compositorRunning());

    // A green wallpaper published as desktop setters do.
    const Window root = DefaultRootWindow(client);
    const Pixmap wallpaper = XCreatePixmap(client, root, 640, 480, static_cast<unsigned>(DefaultDepth(client, 0)));
    GC gc = XCreateGC(client, wallpaper, 0, nullptr);
    XSetForeground(client, gc, 0x20A040);
    XFillRectangle(client, wallpaper, gc, 0, 0, 640, 480);
    XFreeGC(client, gc);
    const unsigned long id = wallpaper;
    XChangeProperty(client, root, XInternAtom(client, "_XROOTPMAP_ID", False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
    XSync(client, False);

    window(100, 100, 100, 100, 0xC02010);
    const Window ours = window(120, 120, 60, 60, 0xF0F000);
    const auto capture = backdrop->capture({50, 50, 200, 200}, {static_cast<std::uint64_t>(ours)});
    ASSERT_TRUE(capture);
    EXPECT_EQ(at(*capture, 10, 10), (std::array<int, 3>{0x20, 0xA0, 0x40})) << "the wallpaper where no window is";
    EXPECT_EQ(at(*capture, 60, 60), (std::array<int, 3>{0xC0, 0x20, 0x10}));
    EXPECT_EQ(at(*capture, 100, 100), (std::array<int, 3>{0xC0, 0x20, 0x10})) << "our window is left out";
    const auto reduced = backdrop->captureReduced({50, 50, 200, 200}, {static_cast<std::uint64_t>(ours)}, 4);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(at(*reduced, 25, 25), (std::array<int, 3>{0xC0, 0x20, 0x10})) << "reduced, ours are left out too";

    // Without our window left out, it shows.
    const auto withOurs = backdrop->capture({50, 50, 200, 200}, {});
    ASSERT_TRUE(withOurs);
    EXPECT_EQ(at(*withOurs, 100, 100), (std::array<int, 3>{0xF0, 0xF0, 0x00}));
}

} // namespace
} // namespace vorn
