// The ring view in the ring panel on a real X server: a private Xvfb, the X11 platform, Qt windows on
// the xcb platform, and a second client that types and moves the pointer with XTest as a person would.
// The screenshot of the open ring is kept under the build's test-artifacts folder.
#include "PanelTestHost.h"
#include "XvfbServer.h"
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

// Qt's xcb platform connects to the session bus; libdbus keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

DuziAction app(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

DuziConfiguration ringConfiguration()
{
    DuziConfiguration config;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    ring.layers.push_back(DuziLayer{{app("Files"), app("Terminal"), app("Browser"), app("Mail"), app("Music"), app("Notes")}});
    config.groups = {ring};
    return config;
}

// One X server and one application per test process: Qt cannot move to another display.
struct World {
    XvfbServer server;
    std::unique_ptr<QApplication> app;
    std::filesystem::path home;
    bool ready = false;
    std::string failure;

    World()
    {
        if (!server.running()) {
            failure = "Xvfb: " + server.failure();
            return;
        }
        home = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "view-e2e" / std::to_string(::getpid());
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "state");
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::setenv("DISPLAY", server.displayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "view-e2e";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        ready = true;
    }
    static World& get()
    {
        static World world;
        return world;
    }
};

class ViewEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        World& world = World::get();
        if (!world.ready) GTEST_SKIP() << world.failure;
        client = std::make_unique<TestClient>(world.server.displayName());
        auto x11 = X11Services::open(world.server.displayName());
        ASSERT_TRUE(x11);
        host = std::make_unique<PanelTestHost>(std::move(x11), ringConfiguration(),
                                               (world.home / "state" / "view-host.log").string());
        ASSERT_TRUE(host->grabbedShortcut());
        client->warpPointer(512, 384);
        client->sync();
        pumpFor(50);
    }
    void TearDown() override
    {
        host.reset();
        client.reset();
        pumpFor(20);
    }

    void key(KeySym symbol, bool press)
    {
        XTestFakeKeyEvent(client->display(), client->keyCode(symbol), press, CurrentTime);
        client->sync();
    }
    void click(int x, int y)
    {
        client->warpPointer(x, y);
        client->sync();
        pumpFor(60);
        // A loaded machine's stalls move the click grace on; a click before it is ignored by design.
        pumpUntil([&] { return host->now() > host->panel.acceptsClicksAfter() + 0.02; }, 3000);
        XTestFakeButtonEvent(client->display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(client->display(), 1, False, CurrentTime);
        client->sync();
    }
    void pressShortcut()
    {
        key(XK_Control_L, true);
        key(XK_Alt_L, true);
        key(XK_q, true);
    }
    void releaseShortcut()
    {
        key(XK_q, false);
        key(XK_Alt_L, false);
        key(XK_Control_L, false);
    }
    int countLines(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& line : host->log.lines)
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::string closedReason() const
    {
        for (auto it = host->log.lines.rbegin(); it != host->log.lines.rend(); ++it)
            if (it->rfind("info DUZI CLOSED reason=\"", 0) == 0) {
                const auto start = it->find('"') + 1;
                return it->substr(start, it->find('"', start) - start);
            }
        return {};
    }
    // Clicks until the ring closes, at most three times: on a loaded machine a stall of the main thread
    // can move the click grace on between the wait and the press, and a click inside it is ignored.
    bool clickUntilClosed(int x, int y)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            click(x, y);
            if (pumpUntil([&] { return !host->panel.isShowingRing(); }, 1500)) return true;
        }
        return false;
    }
    bool shown() { return pumpUntil([&] { return host->panel.isShowingRing(); }, 3000); }
    // The pixel position of seat `slot` of the ring opened at (512, 384).
    std::pair<int, int> seat(int slot) const
    {
        const DuziGroup& ring = host->config().groups.front();
        const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, host->config());
        const DuziPoint offset = geometry.iconOffset(0, slot, static_cast<int>(ring.layers[0].slots.size()));
        return {static_cast<int>(512 + offset.x), static_cast<int>(384 + offset.y)};
    }
    QImage screenshot()
    {
        Display* display = client->display();
        const Window root = client->root();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
        if (!image) return picture;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        return picture;
    }
    void saveScreenshot(const std::string& name)
    {
        Display* display = client->display();
        const Window root = client->root();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
        const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string())));
        // The ring is there: the pixel at its centre is not the empty screen's black.
        EXPECT_NE(picture.pixel(512, 384) & 0xFFFFFFu, 0u);
    }

    std::unique_ptr<TestClient> client;
    std::unique_ptr<PanelTestHost> host;
};

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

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
