// The ring view's widget on Qt's offscreen platform: what assistive technology reads of the ring.
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziBrand.h"
#include "model/DuziCaseNames.h"
#include "toolkit/render/LayerRenderer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#undef slots

using namespace vorn;

namespace {

QApplication& viewApplication()
{
    static int argc = 1;
    static char name[] = "view-widget-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

DuziGroup sixSlots(const std::string& name)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = name;
    DuziLayer layer;
    for (int i = 0; i < 6; ++i) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = "App " + std::to_string(i);
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    return group;
}

} // namespace

TEST(DuziViewWidget, AssistiveTechnologyReadsTheRingAndClosesItThroughTheHub)
{
    viewApplication();
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    DuziViewWidget widget(DuziViewServices{scheduler, pieces});
    const DuziGroup group = sixSlots("Work");
    DuziConfiguration config;
    config.groups = {group};
    int closed = 0;
    DuziView view = DuziView::live(group, config, std::nullopt);
    view.onClose = [&] { ++closed; };
    widget.setView(view);
    widget.resize(400, 400);
    widget.buildFrame();

    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->text(QAccessible::Name).toStdString(), DuziBrand::name + ", Work");
    ASSERT_EQ(ring->childCount(), 7); // the hub and the six seats
    QAccessibleInterface* hub = ring->child(0);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->text(QAccessible::Name).toStdString(), "Close the ring");
    EXPECT_EQ(hub->role(), QAccessible::Button);
    auto* action = hub->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(closed, 1);
    QAccessibleInterface* seat = ring->child(3);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->text(QAccessible::Name).toStdString(), "App 2");
    EXPECT_EQ(seat->role(), QAccessible::Button);
}

TEST(DuziViewWidget, TheWidgetRendersTheRingOverAClearBackground)
{
    viewApplication();
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    DuziViewWidget widget(DuziViewServices{scheduler, pieces});
    const DuziGroup group = sixSlots("Work");
    DuziConfiguration config;
    config.groups = {group};
    config.motion.enabled = false;
    widget.setView(DuziView::live(group, config, std::nullopt));
    const DuziViewFrame& frame = widget.buildFrame();
    LayerRenderer renderer;
    const QImage image = renderer.renderImage(frame.tree, 1);
    const int middle = static_cast<int>(frame.tree.size.x / 2);
    EXPECT_GT(qAlpha(image.pixel(middle, middle)), 200); // the hub
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);             // the corner of the frame
}

// A console ring's hub pulses by the clock while the ring is shown; hidden (a preview behind another
// page of the settings window) it asks for no frames at all, moving or ticking, where it used to build
// and draw them 30 times a second for nobody.
TEST(DuziViewWidget, AHiddenViewAsksForNoTicks)
{
    application();
    FakeScheduler scheduler;
    DuziDesignKit pieces;
    DuziViewWidget widget(DuziViewServices{scheduler, pieces});
    const DuziGroup group = sixSlots("Work");
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(DuziThemeKind::console);
    widget.setView(DuziView::live(group, config, std::nullopt));
    widget.resize(400, 400);
    // Qt's events for a while; the frames are drawn as its timers fire.
    const auto pump = [](int milliseconds) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    widget.show();
    pump(100);
    scheduler.advance(3); // arrived and settled
    widget.invalidate();
    pump(300);
    ASSERT_TRUE(widget.lastFrame().tree.tickInterval) << "a shown console ring pulses";
    EXPECT_TRUE(widget.frameClock().isScheduled());
    widget.hide();
    widget.invalidate();
    pump(300);
    EXPECT_FALSE(widget.frameClock().isScheduled()) << "a hidden ring still asks for frames";
    const std::uint64_t drawn = widget.framesDrawn();
    pump(200);
    EXPECT_EQ(widget.framesDrawn(), drawn);
}

namespace {

// The key of the first kept group whose key starts with `prefix`; empty when none.
std::string keyStarting(const std::vector<Layer>& layers, const std::string& prefix)
{
    for (const Layer& layer : layers)
        if (const GroupLayer* group = layer.group()) {
            if (group->key.rfind(prefix, 0) == 0) return group->key;
            if (auto inner = keyStarting(group->children, prefix); !inner.empty()) return inner;
        }
    return {};
}

} // namespace

TEST(DuziViewWidget, AnAutoRingFollowsTheDesktopAndItsKeptRastersWithIt)
{
    viewApplication();
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    DuziDesktopLook desktop{DuziColourScheme::dark, Rgba{0.9, 0.3, 0.1, 1}};
    DuziViewServices services{scheduler, pieces};
    services.desktopLook = [&desktop] { return desktop; };
    DuziViewWidget widget(services);
    const DuziGroup group = sixSlots("Work");
    DuziConfiguration config;
    config.groups = {group};
    config.appearance.palette = DuziPalette::automatic;
    widget.setView(DuziView::live(group, config, std::nullopt));
    widget.resize(400, 400);

    const auto plateKey = [&] { return keyStarting(widget.buildFrame().tree.layers, "plate|"); };
    const std::string darkKey = plateKey();
    ASSERT_FALSE(darkKey.empty());
    EXPECT_EQ(widget.viewState().colourScheme(), DuziColourScheme::dark);

    // The desktop turns light: the scheme follows and the plate is not drawn from the dark raster.
    desktop.scheme = DuziColourScheme::light;
    const std::string lightKey = plateKey();
    EXPECT_EQ(widget.viewState().colourScheme(), DuziColourScheme::light);
    EXPECT_NE(lightKey, darkKey);
    // Back to dark: the dark raster's key again, so it is reused.
    desktop.scheme = DuziColourScheme::dark;
    EXPECT_EQ(plateKey(), darkKey);

    // A ring in its own dark palette ignores the desktop's scheme.
    config.appearance.palette = DuziPalette::dark;
    widget.setView(DuziView::live(group, config, std::nullopt));
    const std::string ownKey = plateKey();
    desktop.scheme = DuziColourScheme::light;
    EXPECT_EQ(plateKey(), ownKey);
}

// A panel laid out only to warm the shared caches prepares each seat's and the hub's hovered look, so
// the ring shown later draws a first hover from kept rasters (the glow that only exists while hovered
// and the lifted icon's larger raster included): it rasterises no more than the same hover repeated,
// whose only new pixels are what changes every frame anyway (the caption's text reveal, the hub's
// press). Without the warm, a first hover rasterises the hovered look too.
TEST(DuziViewWidget, WarmedHoverLooksLetAFirstHoverOnlyComposite)
{
    viewApplication();
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                       DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console})
        for (const bool warmed : {true, false}) {
            SCOPED_TRACE(std::string(duziCaseName(design)) + (warmed ? " warmed" : " not warmed"));
            FakeScheduler scheduler;
            DuziPlainDesignPieces pieces;
            const DuziGroup group = sixSlots("Work");
            DuziConfiguration config;
            config.groups = {group};
            config.appearance = DuziAppearance::standard(design);
            auto renderer = std::make_shared<LayerRenderer>();
            {
                DuziViewWidget warming(DuziViewServices{scheduler, pieces});
                warming.shareRenderer(renderer);
                warming.setView(DuziView::live(group, config, std::nullopt));
                warming.resize(420, 420);
                warming.warm();
                if (warmed) warming.warmHoveredSeats();
                EXPECT_FALSE(warming.viewState().view()->hoveredRaw) << "the warmed widget is left unhovered";
            }
            DuziViewWidget shown(DuziViewServices{scheduler, pieces});
            shown.shareRenderer(renderer);
            shown.resize(420, 420);
            shown.setView(DuziView::live(group, config, std::nullopt));
            shown.show();
            const auto run = [&](std::optional<DuziSlotIndex> hovered, int frames, bool hub = false) {
                const std::uint64_t before = renderer->statistics().rasterised;
                DuziView view = DuziView::live(group, config, hovered);
                view.isCentreHovered = hub;
                shown.setView(std::move(view));
                for (int frame = 0; frame < frames; ++frame) {
                    renderer->renderImage(shown.buildFrame().tree, 1);
                    scheduler.advance(1.0 / 60);
                }
                return renderer->statistics().rasterised - before;
            };
            run(std::nullopt, 180); // arrived and settled
            const std::uint64_t first = run(DuziSlotIndex{0, 2}, 40);
            run(std::nullopt, 120);
            const std::uint64_t repeated = run(DuziSlotIndex{0, 2}, 40);
            run(std::nullopt, 120);
            const std::uint64_t firstHub = run(std::nullopt, 40, true);
            run(std::nullopt, 120);
            const std::uint64_t repeatedHub = run(std::nullopt, 40, true);
            if (warmed) {
                EXPECT_EQ(first, repeated);
                // The chrome close glyph morphs while the hub is hovered and is drawn afresh each frame;
                // its first frame after the warm is one more of those.
                if (design != DuziThemeKind::chrome) EXPECT_EQ(firstHub, repeatedHub) << "the hub's first hover";
            } else if (design == DuziThemeKind::original) {
                EXPECT_GT(first, repeated) << "the cold glow is what the warm saves";
            } else if (design == DuziThemeKind::ceramic) {
                EXPECT_GT(firstHub, repeatedHub) << "the cold hub looks are what the warm saves";
            }
        }
}
