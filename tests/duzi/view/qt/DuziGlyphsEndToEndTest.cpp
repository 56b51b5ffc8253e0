// The ring's glyphs, hub and caption on a real X server: a private Xvfb, the X11 platform and Qt on
// xcb, the fixture icon theme and desktop entries, and a second client that moves the pointer and
// types as a person would. The screenshot of the open ring is kept under test-artifacts.
#include "EndToEndRequirement.h"
#include "GlyphSceneSupport.h"
#include "PanelTestDriver.h"
#include "QtOnXvfb.h"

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

// One X server and one application per test process, with the fixture icon theme and the icon caches
// the program sets up at start.
QtOnXvfb& glyphsWorld()
{
    static QtOnXvfb world({.name = "glyphs-e2e", .ownHome = true, .ownCache = true, .keepToExit = true});
    static const bool iconsSet = [] {
        if (!world.ready) return false;
        QIcon::setThemeSearchPaths({QString::fromStdString(iconFixtures() + "/theme")});
        QIcon::setThemeName(QStringLiteral("vorn-test"));
        DuziIconCaches& caches = DuziIconCaches::shared();
        caches.setSource(std::make_shared<DuziQtIconSource>());
        caches.setPieces(std::make_shared<OpaqueTracer>());
        caches.setMarkFolder(DuziIconCaches::defaultMarkFolder());
        return true;
    }();
    (void)iconsSet;
    return world;
}

// How many pixels of a region differ between two pictures.
int changed(const QImage& a, const QImage& b, QRect region)
{
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) n += distance(a.pixel(x, y), b.pixel(x, y)) > 30 ? 1 : 0;
    return n;
}

class GlyphsEndToEnd : public ::testing::Test, protected PanelTestDriver {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(glyphsWorld().ready, glyphsWorld().failure);
        openClient(glyphsWorld().server.displayName());
    }
    void TearDown() override { closeAll(); }
    void openHost() { PanelTestDriver::openHost(glyphsWorld().server.displayName(), glyphRing(), (glyphsWorld().home / "state" / "host.log").string()); }
    void move(int x, int y)
    {
        client->warpPointer(x, y);
        client->sync();
    }
    int xdotool(const std::string& arguments)
    {
        return std::system(("DISPLAY=" + glyphsWorld().server.displayName() + " xdotool " + arguments + " >/dev/null 2>&1").c_str());
    }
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
    ASSERT_NO_FATAL_FAILURE(keepPicture(open, "glyphs-open-ring.png"));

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
