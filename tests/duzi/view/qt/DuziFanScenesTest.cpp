// An open fan in every design, drawn offscreen with the designs' kit: a live ring of eight apps whose
// third seat opens a fan of four, its second item hovered, kept as fans/fan-<design>.png, and the
// settings preview with the fan open and the remove button on its hovered item (fans/preview-fan.png).
// Two moments too: a dial fan half arrived, only the items whose turn has come drawn
// (fans/fan-dial-arriving.png), the same fan half folded, its labels fading with their items
// (fans/fan-dial-leaving.png), and a preview slot dragged out past the ring, its ghost under the
// pointer beside the remove badge (fans/preview-drag-out.png).
// Each fan item's centre is painted where the ring alone leaves the background. The console rail, kept as
// strips, draws the pixels the whole rail does (a seam where strips meet would show on its line).
#include "GlyphSceneSupport.h"

#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "model/DuziCaseNames.h"
#include "toolkit/render/LayerRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>

#undef slots

using namespace vorn;
using namespace vorn::test;

namespace {

DuziAction appNamed(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

struct FanScene {
    bool themed = (useFixtureTheme(), true); // the application first: the widget needs it
    FakeScheduler scheduler{10};
    DuziDesignKit kit;
    DuziViewWidget widget{DuziViewServices{scheduler, kit}};
    LayerRenderer renderer;
    DuziGroup ring;
    DuziGroup fanRing;
    DuziConfiguration config;

    explicit FanScene(DuziThemeKind design)
    {
        fanRing.id = Uuid::random();
        fanRing.name = "Tools";
        fanRing.layers.push_back(DuziLayer{{appNamed("Editor"), appNamed("Viewer"), appNamed("Player"), appNamed("Paint")}});
        ring.id = Uuid::random();
        ring.name = "Main";
        DuziLayer layer;
        for (const char* t : {"Files", "Terminal", "Tools", "Mail", "Music", "Notes", "Photos", "Clock"}) layer.slots.push_back(appNamed(t));
        layer.slots[2].kind = DuziActionKind::group;
        layer.slots[2].groupID = fanRing.id;
        ring.layers.push_back(layer);
        config.groups = {ring, fanRing};
        config.appearance = DuziAppearance::standard(design);
        config.appearance.showsSlotLabels = true;
        config.motion.enabled = true;
    }
    void show(DuziView view)
    {
        widget.setColourScheme(DuziColourScheme::dark);
        widget.setView(std::move(view));
        DuziViewHandlers::appear(widget.viewState());
        scheduler.advance(3);
    }
    std::optional<DuziExpansion> fan()
    {
        const DuziViewContext c = DuziViewContext::make(*widget.viewState().view(), widget.viewState(), scheduler.now());
        return DuziSeatPlacement::expansionFor(c, 0, 2);
    }
    QImage render() { return renderAfter(2); } // every item has arrived and its hover settled
    // The frame `seconds` after the one that takes the view's change.
    QImage renderAfter(double seconds)
    {
        widget.buildFrame();
        scheduler.advance(seconds);
        const DuziViewFrame& frame = widget.buildFrame();
        QImage image(static_cast<int>(frame.tree.size.x * 2), static_cast<int>(frame.tree.size.y * 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(58, 62, 72));
        QImage drawn = renderer.renderImage(frame.tree, 2);
        drawn.setDevicePixelRatio(1);
        QPainter painter(&image);
        painter.drawImage(0, 0, drawn);
        return image;
    }
    // The image pixel at fan item `item`'s centre.
    QPoint item(int index)
    {
        const DuziViewContext c = DuziViewContext::make(*widget.viewState().view(), widget.viewState(), scheduler.now());
        const auto p = DuziSeatPlacement::seatPoint(c, -1, index);
        return p ? QPoint(static_cast<int>(2 * (c.centre().x + p->x)), static_cast<int>(2 * (c.centre().y + p->y))) : QPoint();
    }
};

int distanceOf(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

class FanScenes : public ::testing::TestWithParam<DuziThemeKind> {};

TEST_P(FanScenes, AnOpenFanIsDrawnInTheRingsDesign)
{
    FanScene scene(GetParam());
    scene.show(DuziView::live(scene.ring, scene.config, std::nullopt));
    const QImage closed = scene.render();
    DuziView view = DuziView::live(scene.ring, scene.config, DuziSlotIndex::expansion(1));
    view.expansion = scene.fan();
    ASSERT_TRUE(view.expansion);
    scene.show(view);
    const QImage open = scene.render();
    open.save(QString::fromStdString((artifacts("fans") / ("fan-" + std::string(duziCaseName(GetParam())) + ".png")).string()));
    int drawn = 0;
    for (int i = 0; i < 4; ++i) {
        const QPoint at = scene.item(i);
        drawn += distanceOf(closed.pixel(at), open.pixel(at)) > 30;
    }
    EXPECT_GE(drawn, 3) << "the fan's items are drawn where the ring alone left the background";
}

INSTANTIATE_TEST_SUITE_P(EveryDesign, FanScenes,
                         ::testing::Values(DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                           DuziThemeKind::ceramic, DuziThemeKind::halo, DuziThemeKind::console,
                                           DuziThemeKind::dial, DuziThemeKind::solaris),
                         [](const ::testing::TestParamInfo<DuziThemeKind>& info) { return std::string(duziCaseName(info.param)); });

TEST(FanScenes, ThePreviewShowsItsOpenFanWithTheRemoveButton)
{
    FanScene scene(DuziThemeKind::chrome);
    DuziView view = DuziView::preview(scene.ring, scene.config);
    view.onRemove = [](Uuid, DuziSlotIndex) {};
    view.onMove = [](DuziSlotIndex, DuziSlotIndex) {};
    scene.show(view);
    scene.widget.viewState().previewFanParent = DuziSlotIndex{0, 2};
    scene.widget.viewState().fanHover->item = 1;
    const QImage image = scene.render();
    image.save(QString::fromStdString((artifacts("fans") / "preview-fan.png").string()));
    const QPoint at = scene.item(1);
    EXPECT_NE(image.pixel(at), QColor(58, 62, 72).rgb());
}

TEST(FanScenes, ADialFanArrivesItemByItem)
{
    FanScene scene(DuziThemeKind::dial);
    scene.show(DuziView::live(scene.ring, scene.config, std::nullopt));
    DuziView view = DuziView::live(scene.ring, scene.config, std::nullopt);
    view.expansion = scene.fan();
    ASSERT_TRUE(view.expansion);
    scene.widget.setView(view);
    // The second item's turn has just come; the last two are still to come.
    const DuziViewContext c = DuziViewContext::make(*scene.widget.viewState().view(), scene.widget.viewState(), scene.scheduler.now());
    const double second = DuziFanItems::pieceRevealDelay(c, *view.expansion, 1);
    const QImage arriving = scene.renderAfter(second + 0.02);
    arriving.save(QString::fromStdString((artifacts("fans") / "fan-dial-arriving.png").string()));
    const QImage arrived = scene.render();
    // The last item's place is still bare while the fan arrives, and drawn once it has.
    const QPoint last = scene.item(3);
    EXPECT_GT(distanceOf(arriving.pixel(last), arrived.pixel(last)), 30);
}

TEST(FanScenes, ADialFanFoldsWithItsLabels)
{
    FanScene scene(DuziThemeKind::dial);
    scene.show(DuziView::live(scene.ring, scene.config, std::nullopt));
    const QImage closed = scene.render();
    DuziView view = DuziView::live(scene.ring, scene.config, std::nullopt);
    view.expansion = scene.fan();
    ASSERT_TRUE(view.expansion);
    scene.show(view);
    scene.render();
    std::vector<QPoint> items;
    for (int i = 0; i < 4; ++i) items.push_back(scene.item(i));
    scene.widget.setView(DuziView::live(scene.ring, scene.config, std::nullopt));
    // Frame by frame until some item is half gone.
    QImage leaving;
    for (int frame = 0; frame < 120; ++frame) {
        leaving = scene.renderAfter(1.0 / 60);
        const DuziViewContext c = DuziViewContext::make(*scene.widget.viewState().view(), scene.widget.viewState(), scene.scheduler.now());
        const auto fans = DuziFanLayers::labelledFans(c);
        if (fans.empty()) break;
        const auto& shown = fans.front().itemOpacity;
        if (std::any_of(shown.begin(), shown.end(), [](double o) { return o > 0.3 && o < 0.7; })) break;
    }
    leaving.save(QString::fromStdString((artifacts("fans") / "fan-dial-leaving.png").string()));
    const QImage folded = scene.render();
    int leavingDrawn = 0, foldedDrawn = 0;
    for (const QPoint& at : items) {
        leavingDrawn += distanceOf(closed.pixel(at), leaving.pixel(at)) > 30;
        foldedDrawn += distanceOf(closed.pixel(at), folded.pixel(at)) > 30;
    }
    EXPECT_GE(leavingDrawn, 1) << "half way through the fold some item is still there";
    EXPECT_EQ(foldedDrawn, 0) << "once folded, nothing of the fan is left";
}

TEST(FanScenes, APreviewSlotDraggedOutShowsItsGhostAndTheRemoveBadge)
{
    FanScene scene(DuziThemeKind::chrome);
    DuziView view = DuziView::preview(scene.ring, scene.config);
    view.onRemove = [](Uuid, DuziSlotIndex) {};
    view.onMove = [](DuziSlotIndex, DuziSlotIndex) {};
    scene.show(view);
    DuziViewState& state = scene.widget.viewState();
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, scene.scheduler.now());
    const Vec2 out{c.centre().x + c.geometry.size() / 2 + 26 * c.scale(), c.centre().y - 30 * c.scale()};
    state.dragging = DuziSlotIndex{0, 1};
    state.dragPoint = out;
    state.dragLift.set(1, scene.scheduler.now(), Transaction::immediate());
    const QImage image = scene.render();
    image.save(QString::fromStdString((artifacts("fans") / "preview-drag-out.png").string()));
    // The badge's white rim at the pointer.
    const QPoint rim(static_cast<int>(2 * out.x), static_cast<int>(2 * (out.y - 10.4 * c.scale())));
    EXPECT_GT(qGray(image.pixel(rim)), 200);
}

namespace {

// The layer with every stroke's path replaced by `path`.
Layer withPath(Layer layer, const Path& path)
{
    if (auto* shape = std::get_if<ShapeLayer>(&layer.node)) shape->path = path;
    if (auto* group = std::get_if<GroupLayer>(&layer.node))
        for (Layer& child : group->children) child = withPath(std::move(child), path);
    return layer;
}

} // namespace

TEST(FanScenes, TheConsoleRailCutInStripsDrawsWhatTheWholeRailDoes)
{
    FanScene scene(DuziThemeKind::console);
    scene.show(DuziView::live(scene.ring, scene.config, std::nullopt));
    DuziView view = DuziView::live(scene.ring, scene.config, DuziSlotIndex::expansion(1));
    view.expansion = scene.fan();
    ASSERT_TRUE(view.expansion);
    scene.show(view);
    scene.widget.buildFrame();
    scene.scheduler.advance(1);
    DuziViewState& state = scene.widget.viewState();
    const DuziViewContext c = DuziViewContext::make(*state.view(), state, scene.scheduler.now());
    const auto rail = DuziFanLayers::consoleFanRail(c);
    ASSERT_TRUE(rail && rail->group());
    const GroupLayer& strips = *rail->group()->children.at(0).group();
    ASSERT_GT(strips.children.size(), 3u) << "the rail is cut in strips";

    // The whole rail: one strip's stroke and mask, unclipped, along the whole arc.
    const DuziGeometry& g = c.geometry;
    const int n = static_cast<int>(view.expansion->items().size());
    const auto [from, to] = DuziFanShapes::consoleRail(view.expansion->centreAngle, g.expansionItemWidth(n, view.expansion->origin()), n);
    const Vec2 corner{rail->group()->transform.tx, rail->group()->transform.ty};
    const Vec2 mid{c.centre().x - corner.x, c.centre().y - corner.y};
    const double radius = g.outerRadius(std::max(g.layerCount - 1, 0)) - 0.8 * g.scale;
    Path arc;
    for (int k = 0; k <= 64; ++k) {
        const double phi = (from + (to - from) * k / 64.0) * std::numbers::pi / 180;
        const Vec2 p{mid.x + radius * std::sin(phi), mid.y - radius * std::cos(phi)};
        if (k == 0) arc.moveTo(p);
        else arc.lineTo(p);
    }
    GroupLayer whole = *strips.children.front().group();
    whole.clip.reset();
    whole.key.clear();
    for (Layer& child : whole.children) child = withPath(std::move(child), arc);
    GroupLayer wholeRail = *rail->group();
    wholeRail.children = {Layer(std::move(whole))};

    const LayerTree cut{{c.geometry.frameSize(), c.geometry.frameSize()}, {*rail}};
    const LayerTree reference{cut.size, {Layer(std::move(wholeRail))}};
    LayerRenderer renderer;
    const QImage a = renderer.renderImage(cut, 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = renderer.renderImage(reference, 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0, lit = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            lit += qAlpha(q) > 128;
            for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    EXPECT_GT(lit, 500) << "the rail is drawn";
    EXPECT_LE(worst, 3) << "no seam where strips meet";
}

namespace {

// The console rail of `scene` with its fan open (the seat hovered a second after it opened).
std::optional<Layer> openConsoleRail(FanScene& scene)
{
    scene.show(DuziView::live(scene.ring, scene.config, std::nullopt));
    DuziView view = DuziView::live(scene.ring, scene.config, DuziSlotIndex::expansion(1));
    view.expansion = scene.fan();
    if (!view.expansion) return std::nullopt;
    scene.show(view);
    scene.widget.buildFrame();
    scene.scheduler.advance(1);
    DuziViewState& state = scene.widget.viewState();
    return DuziFanLayers::consoleFanRail(DuziViewContext::make(*state.view(), state, scene.scheduler.now()));
}

} // namespace

// The rail's strips are kept from frame to frame; a ring whose rail changes (another light, another
// count of items and so another arc) shows the rail a fresh ring shows, not the kept one.
TEST(FanScenes, TheKeptConsoleRailFollowsItsLightAndArc)
{
    const std::function<void(FanScene&)> changes[] = {
        [](FanScene& s) { s.config.appearance.consoleLight = "#40C0FF"; },
        [](FanScene& s) {
            s.fanRing.layers[0].slots.pop_back();
            s.config.groups = {s.ring, s.fanRing};
        },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        FanScene kept(DuziThemeKind::console), fresh(DuziThemeKind::console);
        const auto before = openConsoleRail(kept);
        ASSERT_TRUE(before) << "change " << k;
        changes[k](kept);
        changes[k](fresh);
        const auto after = openConsoleRail(kept);
        const auto expected = openConsoleRail(fresh);
        ASSERT_TRUE(after && expected) << "change " << k;
        EXPECT_FALSE(*after == *before) << "change " << k;
        EXPECT_TRUE(*after == *expected) << "change " << k;
    }
}
