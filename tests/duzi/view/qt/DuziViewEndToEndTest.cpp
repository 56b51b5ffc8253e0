// The ring view in the ring panel on a real X server: a private Xvfb, the X11 platform, Qt windows on
// the xcb platform, and a second client that types and moves the pointer with XTest as a person would.
// The screenshot of the open ring is kept under the build's test-artifacts folder.
#include "EndToEndRequirement.h"
#include "PanelTestDriver.h"
#include "QtOnXvfb.h"
#include "model/DuziGroup.h"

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
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

// A namespace of its own: the end-to-end files of several folders compile together.
namespace view_end_to_end {
namespace {

// One X server and one application per test process: Qt cannot move to another display.
QtOnXvfb& world()
{
    static QtOnXvfb world({.name = "view-e2e", .keepToExit = true});
    return world;
}

class ViewEndToEnd : public ::testing::Test, protected PanelTestDriver {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(world().ready, world().failure);
        openClient(world().server.displayName());
        ASSERT_NO_FATAL_FAILURE(openHost(world().server.displayName(), sixAppRing(),
                                         (world().home / "state" / "view-host.log").string()));
    }
    void TearDown() override { closeAll(); }
};

TEST_F(ViewEndToEnd, TheOpenRingIsDrawnByTheViewHoverLightsASeatAndAReleaseRunsIt)
{
    pressShortcut();
    ASSERT_TRUE(shown());
    pumpFor(600); // the arrival has settled
    const QImage open = screenshot();
    const QRgb hub = open.pixel(512, 384);
    const auto [sx, sy] = seat(2);
    // Below the title and clear of the glyph at the seat's centre (other glyphs dim while one seat is
    // hovered), on the seat's face.
    const QRgb seatAtRest = open.pixel(sx, sy + 16);
    const QRgb outside = open.pixel(512 + 400, 384);
    EXPECT_EQ(outside & 0xFFFFFFu, 0u) << "outside the ring the empty screen shows";
    EXPECT_NE(hub & 0xFFFFFFu, 0u);
    EXPECT_NE(seatAtRest & 0xFFFFFFu, 0u);
    EXPECT_GT(distance(hub, seatAtRest), 6) << "the hub and a seat are painted apart";

    const auto [x, y] = seat(1);
    client->warpPointer(x, y);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isHoldGesture(); }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, 1}; }, 2000));
    pumpFor(700); // the seat's hover look fades in over half a second
    const QImage hovered = screenshot();
    // The look darkens the seat, shades its edges and lays a sheen across it: the largest change from
    // its inner to its outer edge is looked for.
    int lit = 0;
    const DuziGeometry geometry = DuziPanelController::panelGeometry(host->config().groups.front(), host->config());
    const DuziPolar polar = geometry.seatPolar(0, 1, 6, false);
    for (double dr : {-0.4, -0.2, 0.0, 0.2, 0.4}) {
        const DuziPoint p = DuziGeometry::point({polar.degrees, polar.radius + dr * geometry.layerThickness});
        const int px = static_cast<int>(512 + p.x);
        const int py = static_cast<int>(384 + p.y);
        lit = std::max(lit, distance(open.pixel(px, py), hovered.pixel(px, py)));
    }
    EXPECT_GT(lit, 20) << "the hovered seat lights up";
    EXPECT_LE(distance(open.pixel(sx, sy + 16), hovered.pixel(sx, sy + 16)), 6) << "another seat stays as it was";
    saveScreenshot("view-e2e-open-ring.png");

    releaseShortcut();
    ASSERT_TRUE(pumpUntil([&] { return !host->panel.isShowingRing(); }, 2000));
    EXPECT_EQ(host->activated, std::vector<std::string>{"Terminal"});
}

} // namespace
} // namespace view_end_to_end
