// The ring panel on a real X server: a private Xvfb, the X11 platform, Qt windows on the xcb platform,
// and a second client that types and clicks with XTest as a person would.
#include "EndToEndRequirement.h"
#include "PanelTestDriver.h"
#include "QtOnXvfb.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "model/DuziGroup.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RootBackground.h"
#include "platform/x11/X11ScreenBackdrop.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#undef slots // Qt's keyword; the ring's layers have a field of that name

// Xlib last: its macros (Bool, Status, KeyPress ...) break Qt's headers.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

// A namespace of its own: the end-to-end files of several folders compile together.
namespace panel_end_to_end {
namespace {

// One X server and one application per test process: Qt cannot move to another display.
QtOnXvfb& world()
{
    static QtOnXvfb world({.name = "panel-e2e", .keepToExit = true});
    return world;
}

class PanelEndToEnd : public ::testing::Test, protected PanelTestDriver {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(world().ready, world().failure);
        openClient(world().server.displayName());
        ASSERT_NO_FATAL_FAILURE(openHost(world().server.displayName(), sixAppRing(),
                                         (world().home / "state" / "panel-host.log").string()));
    }
    void TearDown() override { closeAll(); }
};

TEST_F(PanelEndToEnd, HoldTheShortcutMoveOntoASeatAndReleaseRunsIt)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    EXPECT_EQ(countLines("info DUZI SHOWN pointer=512,384 centre=512,384"), 1) << host->log.lines.front();
    const auto [x, y] = seat(1);
    client->warpPointer(x, y);
    client->sync();
    // Past the hold threshold (a loaded machine's stalls push it later, so wait for it).
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isHoldGesture(); }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, 1}; }, 10000));
    pumpFor(100); // a frame with the hovered seat drawn
    saveScreenshot("panel-e2e-open-ring.png");

    releaseShortcut();
    ASSERT_TRUE(pumpUntil([&] { return !host->panel.isShowingRing(); }, 10000));
    EXPECT_EQ(closedReason(), "activating a slot");
    EXPECT_EQ(host->activated, std::vector<std::string>{"Terminal"});
    EXPECT_EQ(countLines("info DUZI CLOSED reason=\"activating a slot\""), 1);
    const auto closed = std::find_if(host->log.lines.begin(), host->log.lines.end(),
                                     [](const std::string& l) { return l.rfind("info DUZI CLOSED", 0) == 0; });
    const auto shownLine = std::find_if(host->log.lines.begin(), host->log.lines.end(),
                                        [](const std::string& l) { return l.rfind("info DUZI SHOWN", 0) == 0; });
    EXPECT_LT(shownLine, closed);
    EXPECT_NE(closed->find("hold=true"), std::string::npos);
}

TEST_F(PanelEndToEnd, AQuickTapLeavesTheRingUpAndAClickOnASeatRunsIt)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    releaseShortcut();
    pumpFor(300);
    ASSERT_TRUE(host->panel.isShowingRing());
    EXPECT_TRUE(host->panel.trigger().isProgrammatic());
    const auto [x, y] = seat(3);
    client->warpPointer(x, y);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, 3}; }, 10000));
    ASSERT_TRUE(clickUntilClosed(x, y));
    EXPECT_EQ(closedReason(), "activating a slot");
    EXPECT_EQ(host->activated, std::vector<std::string>{"Mail"});
}

TEST_F(PanelEndToEnd, EscapeClosesTheRing)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    releaseShortcut();
    pumpFor(300);
    key(XK_Escape, true);
    key(XK_Escape, false);
    ASSERT_TRUE(pumpUntil([&] { return !host->panel.isShowingRing(); }, 10000));
    EXPECT_EQ(closedReason(), "escape");
    EXPECT_TRUE(host->activated.empty());
}

TEST_F(PanelEndToEnd, AClickOutsideTheRingClosesIt)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    releaseShortcut();
    pumpFor(300);
    ASSERT_TRUE(clickUntilClosed(30, 30));
    EXPECT_EQ(closedReason(), "clicked away");
    EXPECT_TRUE(host->activated.empty());
}

TEST_F(PanelEndToEnd, TheShortcutAgainClosesTheRing)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    releaseShortcut();
    pumpFor(300);
    pressShortcut();
    releaseShortcut();
    ASSERT_TRUE(pumpUntil([&] { return !host->panel.isShowingRing(); }, 10000));
    EXPECT_EQ(closedReason(), "toggle: same ring");
}

TEST_F(PanelEndToEnd, ARingOpenedInACornerLiesWhollyOnScreenAndItsSeatsCanBeChosen)
{
    struct Case {
        int x, y;  // where the pointer is when the shortcut is pressed
        int slot;  // a seat the unshifted ring would have put off screen
        const char* title;
        const char* screenshot;
    };
    const Case cases[] = {
        {5, 5, 0, "Files", "panel-e2e-corner-top-left.png"},
        {1023, 767, 3, "Mail", "panel-e2e-corner-bottom-right.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        host->activated.clear();
        client->warpPointer(c.x, c.y);
        client->sync();
        pumpFor(50);
        pressShortcut();
        ASSERT_TRUE(shown());
        const DuziGroup& ring = host->config().groups.front();
        const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, host->config());
        const DuziPoint centre = host->panel.duziCentre(); // y up from the screen's bottom edge
        const double hubX = centre.x, hubY = 768 - centre.y;
        const double R = geometry.radius(), below = geometry.reachBelow(host->config().showsLabels, false);
        EXPECT_GE(hubX - R, 0);
        EXPECT_LE(hubX + R, 1024);
        EXPECT_GE(hubY - R, 0);
        EXPECT_LE(hubY + below, 768);

        // The pointer went along to the hub.
        Window rootReturn = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        XQueryPointer(client->display(), client->root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
        EXPECT_NEAR(rootX, hubX, 1);
        EXPECT_NEAR(rootY, hubY, 1);

        const DuziPoint offset = geometry.iconOffset(0, c.slot, static_cast<int>(ring.layers[0].slots.size()));
        const int seatX = static_cast<int>(std::lround(hubX + offset.x));
        const int seatY = static_cast<int>(std::lround(hubY + offset.y));
        ASSERT_TRUE(seatX >= 0 && seatX < 1024 && seatY >= 0 && seatY < 768) << seatX << "," << seatY;
        client->warpPointer(seatX, seatY);
        client->sync();
        ASSERT_TRUE(pumpUntil([&] { return host->panel.isHoldGesture(); }, 5000));
        ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, c.slot}; }, 10000));
        pumpFor(100);
        saveScreenshot(c.screenshot, static_cast<int>(hubX), static_cast<int>(hubY));

        releaseShortcut();
        ASSERT_TRUE(pumpUntil([&] { return !host->panel.isShowingRing(); }, 10000));
        EXPECT_EQ(host->activated, std::vector<std::string>{c.title});
    }
}

// A ring with frost reads what lies behind it just before it is shown (so not itself) and hands it to
// its glass; a ring without glass reads nothing.
TEST(PanelBackdropEndToEnd, AFrostRingOverAColouredWindowShowsThatColourAndAPlainRingCapturesNothing)
{
    VORN_E2E_REQUIRE(world().ready, world().failure);
    const std::string display = world().server.displayName();
    PanelTestDriver driver;
    driver.openClient(display);
    auto connection = X11Connection::open(display);
    ASSERT_TRUE(connection);
    X11RootBackground wallpaper(*connection);
    X11ScreenBackdrop screen(*connection, &wallpaper);
    int captures = 0;
    std::shared_ptr<const DuziMaterialBackdrop> last;
    const DuziBackdropCapture capture = [&](const ScreenArea& area, Vec2 points, const std::vector<std::uint64_t>& own,
                                            DuziGlassKind glass) {
        ++captures;
        last = duziCaptureBackdrop(screen, area, points, own, glass);
        return last;
    };

    // An orange window under where the ring opens.
    Display* x = driver.client->display();
    const Window coloured = XCreateSimpleWindow(x, DefaultRootWindow(x), 262, 134, 500, 500, 0, 0, 0xE07020);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(x, coloured, CWOverrideRedirect, &attributes);
    XMapRaised(x, coloured);
    XSync(x, False);

    DuziDesignKit kit;
    for (const bool frost : {true, false}) {
        SCOPED_TRACE(frost ? "frost" : "plain");
        DuziConfiguration config = sixAppRing();
        config.appearance.liquidGlass = frost;
        config.appearance.trueLiquidGlass = false;
        ASSERT_NO_FATAL_FAILURE(driver.openHost(display, config, (world().home / "state" / "panel-backdrop.log").string(), &kit, capture));
        last.reset();
        captures = 0;
        driver.pressShortcut();
        ASSERT_TRUE(driver.shown());
        driver.releaseShortcut();
        pumpFor(400);
        if (!frost) {
            EXPECT_EQ(captures, 0);
            EXPECT_FALSE(last);
        } else {
            EXPECT_EQ(captures, 1);
            ASSERT_TRUE(last);
            // Frost shows no clear picture, so none is prepared.
            EXPECT_FALSE(last->clear);
            // The middle of the soft picture is the window's colour (its saturation × 1.2), not the
            // ring's hub.
            const QImage soft = duziBackdropQImage(*last->soft);
            const QColor middle = soft.pixelColor(soft.width() / 2, soft.width() / 2);
            EXPECT_NEAR(middle.red(), 243, 6);
            EXPECT_NEAR(middle.green(), 108, 6);
            EXPECT_NEAR(middle.blue(), 12, 6);
            driver.saveScreenshot("panel-e2e-frost-ring.png");
        }
        driver.key(XK_Escape, true);
        driver.key(XK_Escape, false);
        ASSERT_TRUE(pumpUntil([&] { return !driver.host->panel.isShowingRing(); }, 10000));
        driver.host.reset();
        pumpFor(50);
    }
    XDestroyWindow(x, coloured);
    XSync(x, False);
    driver.closeAll();
}

} // namespace
} // namespace panel_end_to_end
