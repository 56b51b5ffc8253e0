// The ring's glyphs, hub and caption on a real X server: a private Xvfb, the X11 platform and Qt on
// xcb, the fixture icon theme and desktop entries, and a second client that moves the pointer and
// types as a person would. The screenshot of the open ring is kept under test-artifacts.
#include "GlyphSceneSupport.h"
#include "PanelTestHost.h"
#include "XvfbServer.h"

#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziGroup.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#undef slots

// Xlib last: its macros break Qt's headers.
#include "X11TestSupport.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

// The leak suppression for libdbus is declared once for this program, in DuziViewEndToEndTest.cpp.

namespace {

DuziAction slotOf(DuziActionKind kind, const std::string& title, DuziIcon icon, const std::string& target)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = kind;
    slot.title = title;
    slot.icon = std::move(icon);
    slot.target = target;
    return slot;
}

DuziConfiguration glyphRing()
{
    const std::string apps = iconFixtures() + "/applications/";
    DuziConfiguration config;
    config.iconColour = DuziIconColour::original;
    config.usesAppIcons = true;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    ring.layers.push_back(DuziLayer{{
        slotOf(DuziActionKind::app, "Editor", DuziIcon::file(apps + "vorn-test-editor.desktop"), apps + "vorn-test-editor.desktop"),
        slotOf(DuziActionKind::file, "Projects", DuziIcon::symbol("folder.fill"), "/tmp"),
        slotOf(DuziActionKind::app, "Player", DuziIcon::flat(apps + "vorn-test-player.desktop"), apps + "vorn-test-player.desktop"),
        slotOf(DuziActionKind::link, "Web", DuziIcon::symbol("lc.globe"), "https://example.org"),
        slotOf(DuziActionKind::app, "Editor too", DuziIcon::file(apps + "vorn-test-editor.desktop"), apps + "vorn-test-editor.desktop"),
        slotOf(DuziActionKind::app, "Player too", DuziIcon::file(apps + "vorn-test-player.desktop"), apps + "vorn-test-player.desktop"),
    }});
    config.groups = {ring};
    return config;
}

struct World {
    XvfbServer server;
    // Kept to the end of the process: icon theme lookups leave Qt globals that an application torn
    // down at exit would reach after they are gone.
    QApplication* app = nullptr;
    std::filesystem::path home;
    bool ready = false;
    std::string failure;

    World()
    {
        if (!server.running()) {
            failure = "Xvfb: " + server.failure();
            return;
        }
        home = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "glyphs-e2e" / std::to_string(::getpid());
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "state");
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("DISPLAY", server.displayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "glyphs-e2e";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        QIcon::setThemeSearchPaths({QString::fromStdString(iconFixtures() + "/theme")});
        QIcon::setThemeName(QStringLiteral("vorn-test"));
        DuziIconCaches& caches = DuziIconCaches::shared();
        caches.setSource(std::make_shared<DuziQtIconSource>());
        caches.setPieces(std::make_shared<OpaqueTracer>());
        caches.setMarkFolder(DuziIconCaches::defaultMarkFolder());
        ready = true;
    }
    static World& get()
    {
        static World world;
        return world;
    }
};

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How many pixels of a region differ between two pictures.
int changed(const QImage& a, const QImage& b, QRect region)
{
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) n += distance(a.pixel(x, y), b.pixel(x, y)) > 30 ? 1 : 0;
    return n;
}

class GlyphsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        World& world = World::get();
        if (!world.ready) GTEST_SKIP() << world.failure;
        client = std::make_unique<TestClient>(world.server.displayName());
    }
    void TearDown() override
    {
        host.reset();
        client.reset();
        pumpFor(20);
    }
    void openHost()
    {
        auto x11 = X11Services::open(World::get().server.displayName());
        ASSERT_TRUE(x11);
        host = std::make_unique<PanelTestHost>(std::move(x11), glyphRing(), (World::get().home / "state" / "host.log").string());
        ASSERT_TRUE(host->grabbedShortcut());
        client->warpPointer(512, 384);
        client->sync();
        pumpFor(50);
    }
    void key(KeySym symbol, bool press)
    {
        XTestFakeKeyEvent(client->display(), client->keyCode(symbol), press, CurrentTime);
        client->sync();
    }
    void move(int x, int y)
    {
        client->warpPointer(x, y);
        client->sync();
    }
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
    int xdotool(const std::string& arguments)
    {
        return std::system(("DISPLAY=" + World::get().server.displayName() + " xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }

    std::unique_ptr<TestClient> client;
    std::unique_ptr<PanelTestHost> host;
};

TEST_F(GlyphsEndToEnd, TheOpenRingShowsItsGlyphsAndAnswersHoverInCaptionAndHub)
{
    openHost();
    key(XK_Control_L, true);
    key(XK_Alt_L, true);
    key(XK_q, true);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.isShowingRing(); }, 3000));
    pumpFor(700);
    const QImage open = screenshot();
    const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(open.save(QString::fromStdString((dir / "glyphs-open-ring.png").string())));

    // The editor's orange theme icon, the player's traced blue mark and the library symbol's ink.
    const auto nearColour = [&](std::pair<int, int> at, auto&& test) {
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx)
                if (test(QColor(open.pixel(at.first + dx, at.second + dy)))) return true;
        return false;
    };
    EXPECT_TRUE(nearColour(seat(0), [](QColor c) { return c.red() > 200 && c.green() > 100 && c.blue() < 90; })) << "app icon";
    EXPECT_TRUE(nearColour(seat(2), [](QColor c) { return c.blue() > 180 && c.red() < 120; })) << "traced mark";
    EXPECT_TRUE(nearColour(seat(1), [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; })) << "library symbol";

    const DuziGroup& ring = host->config().groups.front();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, host->config());
    const int captionY = 384 + static_cast<int>(geometry.captionRestRadius());
    const QRect caption(512 - 90, captionY - 12, 180, 24);
    const QRect hub(512 - 14, 384 - 14, 28, 28);

    const auto [x0, y0] = seat(0);
    move(x0, y0);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, 0}; }, 3000));
    pumpFor(250);
    const QImage onFirst = screenshot();
    const auto [x1, y1] = seat(1);
    move(x1, y1);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->hovered() == DuziSlotIndex{0, 1}; }, 3000));
    pumpFor(250);
    const QImage onSecond = screenshot();
    EXPECT_GT(changed(onFirst, onSecond, caption), 20) << "the caption names the seat under the pointer";

    move(512, 384);
    ASSERT_TRUE(pumpUntil([&] { return host->panel.session()->isCentreHovered(); }, 3000));
    pumpFor(700);
    const QImage onHub = screenshot();
    EXPECT_GT(changed(onSecond, onHub, hub), 10) << "the hub answers hover";

    key(XK_q, false);
    key(XK_Alt_L, false);
    key(XK_Control_L, false);
    pumpUntil([&] { return !host->panel.isShowingRing(); }, 2000);
}

TEST_F(GlyphsEndToEnd, ThePreviewsCaptionRenamesTheRingOnce)
{
    FakeScheduler scheduler{5};
    DuziPlainDesignPieces pieces;
    DuziViewWidget widget(DuziViewServices{scheduler, pieces});
    DuziConfiguration config = glyphRing();
    int renames = 0;
    std::string renamed;
    DuziView preview = DuziView::preview(config.groups.front(), config);
    preview.onRename = [&](std::string name) {
        ++renames;
        renamed = std::move(name);
    };
    widget.setView(preview);
    scheduler.advance(3);
    const DuziViewFrame& frame = widget.buildFrame();
    widget.resize(static_cast<int>(frame.tree.size.x), static_cast<int>(frame.tree.size.y));
    widget.move(100, 100);
    widget.show();
    widget.activateWindow();
    pumpFor(300);
    ASSERT_TRUE(widget.buildFrame().caption && widget.buildFrame().caption->editable);
    const Vec2 centre = widget.buildFrame().caption->frame.centre();
    const QPoint global = widget.mapToGlobal(QPoint(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    move(global.x(), global.y());
    pumpFor(50);
    XTestFakeButtonEvent(client->display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(client->display(), 1, False, CurrentTime);
    client->sync();
    ASSERT_TRUE(pumpUntil([&] { return widget.renameField() && widget.renameField()->hasFocus(); }, 3000));
    EXPECT_EQ(widget.renameField()->text().toStdString(), "Main");
    xdotool("key --clearmodifiers ctrl+a");
    xdotool("type --delay 30 'Deep Work'");
    ASSERT_TRUE(pumpUntil([&] { return widget.renameField()->text() == QStringLiteral("Deep Work"); }, 5000))
        << widget.renameField()->text().toStdString();
    xdotool("key Return");
    ASSERT_TRUE(pumpUntil([&] { return renames > 0; }, 3000));
    pumpFor(200);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(renamed, "Deep Work");
}

} // namespace
