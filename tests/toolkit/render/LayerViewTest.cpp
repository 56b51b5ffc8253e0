#include "toolkit/render/FrameClock.h"
#include "toolkit/render/LayerView.h"
#include "toolkit/render/OverlayWindow.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace vorn;

namespace {

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

LayerTree discTree(bool animating, std::optional<double> tick = std::nullopt)
{
    LayerTree tree;
    tree.size = {100, 100};
    tree.layers.push_back(ShapeLayer{Path::circle({50, 50}, 30), Fill{Rgba{1, 0, 0, 1}}, std::nullopt});
    tree.animating = animating;
    tree.tickInterval = tick;
    return tree;
}

} // namespace

TEST(FrameClock, SchedulesFramesOnlyWhileNeeded)
{
    FrameClock clock;
    int frames = 0;
    QObject::connect(&clock, &FrameClock::frameDue, [&] { ++frames; });
    clock.frameDrawn(false, std::nullopt);
    EXPECT_FALSE(clock.isScheduled());
    clock.frameDrawn(true, std::nullopt);
    EXPECT_TRUE(clock.isScheduled());
    runEventsFor(100);
    EXPECT_EQ(frames, 1); // one frame per report: the view reports again after drawing
    clock.requestFrame();
    clock.stop();
    runEventsFor(30);
    EXPECT_EQ(frames, 1);
}

TEST(FrameClock, TheNextFrameIsDueAnIntervalAfterTheLastWasDueNotAfterItWasDrawn)
{
    struct Case {
        const char* when;
        std::optional<double> lastDue;
        double now;
        double delay;
        double expected;
    };
    const Case cases[] = {
        {"drawn 4 ms after it was due", 5.000, 5.004, 0.010, 5.010},
        {"drawn past the next one's time: that one at once", 5.000, 5.013, 0.010, 5.010},
        {"drawn more than an interval late: afresh from now", 5.000, 5.025, 0.010, 5.025},
        {"a frame the clock did not ask for (a paint): from now", std::nullopt, 5.004, 0.010, 5.014},
        {"no interval", 5.000, 5.004, 0, 5.004},
        {"an interval that is not a number", 5.000, 5.004, std::numeric_limits<double>::quiet_NaN(), 5.004},
    };
    for (const Case& c : cases) EXPECT_NEAR(FrameClock::nextDue(c.lastDue, c.now, c.delay), c.expected, 1e-9) << c.when;

    // A second of 60 Hz motion whose frames each take 5 ms to draw keeps to the display's 60 frames:
    // the drawing does not stretch every interval.
    const double interval = 1.0 / 60;
    double due = 100;
    for (int frame = 0; frame < 60; ++frame) due = FrameClock::nextDue(due, due + 0.005, interval);
    EXPECT_NEAR(due, 101, 1e-6);
}

TEST(LayerView, RedrawsWhileAnimatingAndRestsAfterwards)
{
    bool animating = true;
    int built = 0;
    LayerView view;
    view.resize(100, 100);
    view.setBuilder([&](double) {
        ++built;
        return discTree(animating);
    });
    view.show();
    runEventsFor(400);
    EXPECT_GE(view.framesDrawn(), 3u); // 60 Hz here; a busy machine draws fewer
    animating = false;
    runEventsFor(100);
    const auto settled = view.framesDrawn();
    runEventsFor(200);
    EXPECT_EQ(view.framesDrawn(), settled);

    view.invalidate(); // a change of state draws one frame
    runEventsFor(300);
    EXPECT_EQ(view.framesDrawn(), settled + 1);
    EXPECT_EQ(built, int(view.framesDrawn()));
}

namespace {

class TickTellingView : public LayerView {
public:
    using LayerView::buildingTick;
};

} // namespace

// A frame that only the clock asked for is told to the builder as a tick (it may draw just what moves by
// the clock); the first frame and one after an invalidate are not.
TEST(LayerView, TimeDrivenContentTicksAtItsOwnInterval)
{
    TickTellingView view;
    view.resize(100, 100);
    double seen = -1;
    std::vector<bool> ticks;
    view.setBuilder([&](double t) {
        seen = t;
        ticks.push_back(view.buildingTick());
        return discTree(false, 0.25);
    });
    view.setClock([] { return 42.0; });
    view.show();
    runEventsFor(150);
    const auto first = view.framesDrawn();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(seen, 42.0);
    runEventsFor(700);
    EXPECT_GE(view.framesDrawn(), first + 1);
    EXPECT_LE(view.framesDrawn(), first + 3);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_FALSE(ticks.front()) << "the first frame is not a tick";
    EXPECT_TRUE(ticks.back()) << "a frame the clock alone asked for is a tick";
    view.invalidate();
    runEventsFor(100);
    EXPECT_FALSE(ticks.back()) << "a frame after an invalidate is not a tick";
}

TEST(LayerView, CutsTheWindowToWhatItDrawsWithoutACompositor)
{
    LayerView view;
    makeOverlayWindow(view, false);
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(view.testAttribute(Qt::WA_TranslucentBackground));
    view.resize(100, 100);
    view.setBuilder([](double) { return discTree(false); });
    view.setShapeMask(true);
    view.grab(); // paints a frame
    const QRegion mask = view.mask();
    EXPECT_TRUE(mask.contains(QPoint(50, 50)));
    EXPECT_FALSE(mask.contains(QPoint(5, 5)));

    // A given shape is used as it is.
    view.setShapeMask(true, Path::rect({0, 0, 20, 20}));
    EXPECT_TRUE(view.mask().contains(QPoint(5, 5)));
    EXPECT_FALSE(view.mask().contains(QPoint(50, 50)));
    view.setShapeMask(false);
    EXPECT_TRUE(view.mask().isEmpty());

    LayerView translucent;
    makeOverlayWindow(translucent, true);
    EXPECT_TRUE(translucent.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(OverlayWindow, CompositorQuestionDoesNotApplyOffX11)
{
    if (QGuiApplication::platformName() == "xcb")
        GTEST_SKIP() << "running on a real X display";
    EXPECT_EQ(x11CompositorRunning(), std::nullopt);
}

// A widget repainted in part draws only its update region: kept pictures the renderer composites
// itself must stay inside it like everything Qt draws, or they would paint over what lies beyond.
TEST(LayerView, KeptPicturesStayInsideTheRepaintedRegion)
{
    LayerView view;
    view.resize(100, 100);
    view.setBuilder([](double) {
        GroupLayer kept;
        kept.key = "square";
        kept.transform = AffineTransform::scaling(1.1); // scaled, so not a plain copy
        kept.children.push_back(ShapeLayer{Path::rect({0, 0, 90, 90}), Fill{Rgba{1, 0, 0, 1}}, std::nullopt});
        LayerTree tree;
        tree.size = {100, 100};
        tree.layers.push_back(std::move(kept));
        return tree;
    });
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    const QPoint offset(10, 5); // where the widget lies in the image, as in a window's backing store
    for (const QRegion& region : {QRegion(0, 0, 50, 100), QRegion(0, 0, 50, 100) + QRegion(60, 60, 20, 20)}) {
        image.fill(Qt::blue);
        view.render(&image, offset, region);
        for (const QPoint p : {QPoint(20, 50), QPoint(70, 20), QPoint(70, 70), QPoint(85, 90), QPoint(55, 55), QPoint(5, 3)})
            EXPECT_EQ(image.pixel(p + offset), region.contains(p) ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << p.x() << "," << p.y();
    }
}

namespace {

// Records the region of each paint.
class PaintRecordingView : public LayerView {
public:
    QRegion painted;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        ++paints;
        LayerView::paintEvent(event);
    }
};

} // namespace

// A window lit in one place (a hovered seat) repaints that place, not the whole window, and shows the
// new frame there and the old one elsewhere.
TEST(LayerView, AChangeInOnePlaceRepaintsOnlyThatPlace)
{
    int lit = -1;
    PaintRecordingView view;
    view.resize(200, 100);
    view.setBuilder([&](double) {
        LayerTree tree;
        tree.size = {200, 100};
        for (int k = 0; k < 2; ++k)
            tree.layers.push_back(
                ShapeLayer{Path::circle({50.0 + 100 * k, 50}, 30), Fill{k == lit ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 1, 1}}, std::nullopt});
        return tree;
    });
    view.show();
    runEventsFor(150);
    ASSERT_GE(view.paints, 1);

    view.painted = QRegion();
    view.paints = 0;
    lit = 1;
    view.invalidate();
    runEventsFor(150);
    ASSERT_GE(view.paints, 1);
    EXPECT_TRUE((QRegion(120, 20, 60, 60) - view.painted).isEmpty()) << "the lit disc was not all repainted";
    EXPECT_FALSE(view.painted.intersects(QRect(20, 20, 60, 60))) << "the disc that stayed was repainted";

    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixel(150, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(50, 50), qRgb(0, 0, 255));
}

namespace {

LayerTree discsAt(std::vector<double> xs, Rgba colour, Vec2 size)
{
    LayerTree tree;
    tree.size = size;
    for (const double x : xs)
        tree.layers.push_back(ShapeLayer{Path::circle({x, 50}, 30), Fill{colour}, std::nullopt});
    return tree;
}

// The first frame a shown view draws, as the window shows it.
QImage firstShownFrame(LayerView& view, QSize size, LayerTree tree)
{
    view.resize(size);
    view.setBuilder([tree](double) { return tree; });
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (view.framesDrawn() == 0 && waited.elapsed() < 2000)
        QCoreApplication::processEvents();
    return view.grab().toImage();
}

} // namespace

// A window that goes leaves its frame image for the next one of its size, which draws its first frame
// into it whole: the same pixels as in a new image, nothing of the old frame left over.
TEST(LayerView, ANewViewDrawsItsFirstFrameIntoTheImageTheLastOneLeft)
{
    const struct {
        const char* name;
        QSize size;
        bool taken;
    } cases[] = {{"the same size", {200, 100}, true}, {"another size", {160, 100}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spare = std::make_shared<QImage>();
        const uchar* left = nullptr;
        {
            LayerView old;
            old.shareSpareFrame(spare);
            firstShownFrame(old, {200, 100}, discsAt({40, 160}, Rgba{1, 0, 0, 1}, {200, 100}));
        }
        ASSERT_FALSE(spare->isNull()) << "the view that went left its frame image";
        left = spare->constBits();

        const LayerTree tree = discsAt({100}, Rgba{0, 0, 1, 0.6}, {double(c.size.width()), 100});
        auto next = std::make_unique<LayerView>();
        next->shareSpareFrame(spare);
        const QImage shown = firstShownFrame(*next, c.size, tree);
        LayerView fresh;
        const QImage expected = firstShownFrame(fresh, c.size, tree);
        EXPECT_EQ(shown, expected);
        EXPECT_NE(shown.pixel(40, 50), qRgb(255, 0, 0)) << "nothing of the old frame shows";
        EXPECT_EQ(spare->isNull(), c.taken);
        // The image the next view leaves in turn is the one it took, when the size let it.
        next.reset();
        ASSERT_FALSE(spare->isNull());
        EXPECT_EQ(spare->constBits() == left, c.taken);
        EXPECT_EQ(spare->size(), c.size);
    }
}

// A window's backing store is made at the window's size as it is shown, before the first paint, so
// that its fresh pages are taken in while the first frame is built (and Qt's first paint keeps it);
// the frame painted into it is the one a view shows otherwise. A view inside another widget paints
// into its window's store and makes none.
TEST(LayerView, AWindowsBackingStoreIsMadeAtItsSizeAsItIsShown)
{
    const LayerTree tree = discsAt({60, 140}, Rgba{0, 0.5, 1, 0.8}, {200, 100});
    LayerView window;
    window.resize(200, 100);
    window.setBuilder([tree](double) { return tree; });
    window.show();
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), QSize(200, 100)) << "made on show, before any event is handled";
    EXPECT_EQ(window.framesDrawn(), 0u);
    QElapsedTimer waited;
    waited.start();
    while (window.framesDrawn() == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_EQ(window.backingStore()->size(), QSize(200, 100));
    const QImage shown = window.grab().toImage();
    LayerView fresh;
    EXPECT_EQ(shown, firstShownFrame(fresh, {200, 100}, tree));

    QWidget parent;
    parent.resize(300, 200);
    auto* inside = new LayerView(&parent);
    inside->resize(100, 100);
    inside->setBuilder([tree](double) { return tree; });
    parent.show();
    EXPECT_EQ(inside->backingStore(), parent.backingStore()) << "the window's own store, not one of the view's";
    EXPECT_NE(parent.backingStore()->size(), QSize(100, 100)) << "not made at the view's size";
}

namespace {

// A parent that paints itself blue and counts its paints.
class CountingParent : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::blue);
    }
};

} // namespace

// A view inside another widget, its frames kept inside, given what lies beneath it: a frame that changes
// repaints the view alone, not its parent under it, and shows the same pixels as the view laid over its
// parent. Without a ground the parent is painted again under every change; a ground of another size
// than the view (it was resized) is dropped, and the parent is painted again there.
TEST(LayerView, AViewGivenWhatLiesBeneathItRepaintsNothingUnderIt)
{
    QImage overParent; // the changed frame as drawn over the parent's own pixels
    for (const bool grounded : {false, true}) {
        SCOPED_TRACE(grounded ? "given a ground" : "without one");
        CountingParent parent;
        parent.resize(200, 120);
        int lit = -1;
        auto* view = new PaintRecordingView;
        view->setParent(&parent);
        view->setGeometry(0, 10, 200, 100);
        view->setKeepsFrameInside(true);
        view->setBuilder([&](double) {
            LayerTree tree;
            tree.size = {200, 100};
            for (int k = 0; k < 2; ++k)
                tree.layers.push_back(ShapeLayer{Path::circle({50.0 + 100 * k, 50}, 30),
                                                 Fill{k == lit ? Rgba{1, 0, 0, 0.5} : Rgba{0, 1, 0, 1}}, std::nullopt});
            return tree;
        });
        if (grounded) {
            QImage blue(200, 100, QImage::Format_ARGB32_Premultiplied);
            blue.fill(Qt::blue);
            view->setGround(blue);
        }
        parent.show();
        runEventsFor(150);
        ASSERT_GE(view->paints, 1);

        parent.paints = 0;
        lit = 1;
        view->invalidate();
        runEventsFor(150);
        EXPECT_EQ(parent.paints > 0, !grounded) << "the parent under the changed place";
        const QImage shown = parent.grab().toImage();
        EXPECT_NEAR(qRed(shown.pixel(150, 60)), 128, 1) << "half red over the blue beneath";
        EXPECT_NEAR(qBlue(shown.pixel(150, 60)), 128, 1);
        EXPECT_EQ(shown.pixel(50, 60), qRgb(0, 255, 0));
        EXPECT_EQ(shown.pixel(100, 60), qRgb(0, 0, 255));
        if (grounded) {
            EXPECT_EQ(shown, overParent);
        } else {
            overParent = shown;
        }

        view->resize(180, 100);
        runEventsFor(50);
        parent.paints = 0;
        lit = 0;
        view->invalidate();
        runEventsFor(150);
        EXPECT_GT(parent.paints, 0) << "a ground of the old size is not painted";
        EXPECT_EQ(parent.grab().toImage().pixel(100, 60), qRgb(0, 0, 255));
    }
}

namespace {

// A disc that slides with the clock, inside a group kept as one picture, and a still square beside it.
LayerTree slidingDiscTree(int step)
{
    GroupLayer sliding;
    sliding.key = "sliding disc";
    sliding.children.push_back(ShapeLayer{Path::circle({40.0 + 30 * step, 50}, 15), Fill{Rgba{1, 0, 0, 1}}, std::nullopt});
    LayerTree tree;
    tree.size = {200, 100};
    tree.layers.push_back(ShapeLayer{Path::rect({150, 10, 30, 30}), Fill{Rgba{0, 0, 1, 1}}, std::nullopt});
    tree.layers.push_back(std::move(sliding));
    tree.tickInterval = 1.0 / 30;
    return tree;
}

} // namespace

// A tick the clock alone asks for (a still ring's light, 30 times a second) is painted before the clock's
// event returns, both for a window and for a view inside another widget: waiting for the event loop's
// next pass would cost every tick a second wake-up. What it paints is the tick's change, and it shows.
TEST(LayerView, ATickIsPaintedWithoutWaitingForTheEventLoop)
{
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside another widget" : "a window");
        QWidget parent;
        parent.resize(200, 100);
        auto* view = new PaintRecordingView;
        std::unique_ptr<PaintRecordingView> window;
        if (inside) {
            view->setParent(&parent);
            view->setGeometry(0, 0, 200, 100);
            view->setKeepsFrameInside(true);
        } else {
            window.reset(view);
            view->resize(200, 100);
        }
        int step = 0, ticks = 0;
        view->setBuilder([&](double) { return slidingDiscTree(step); });
        view->setTicker([&](double, const LayerTree&) -> std::optional<FrameDamage::InPlace> {
            ++ticks;
            return FrameDamage::InPlace{{{1}}, [&](LayerTree& tree) { tree.layers[1] = slidingDiscTree(step).layers[1]; }};
        });
        inside ? parent.show() : view->show();
        runEventsFor(100);
        ASSERT_GE(view->paints, 1);

        view->painted = QRegion();
        view->paints = 0;
        ticks = 0;
        step = 1;
        Q_EMIT view->frameClock().frameDue();
        EXPECT_EQ(ticks, 1) << "the tick was not drawn in place";
        EXPECT_GE(view->paints, 1) << "the tick waits for the event loop to be painted";
        EXPECT_TRUE((QRegion(26, 36, 58, 28) - view->painted).isEmpty()) << "the disc's old and new places were not all painted";
        EXPECT_FALSE(view->painted.intersects(QRect(155, 15, 20, 20))) << "the still square was painted again";
        const QImage shown = (inside ? static_cast<QWidget&>(parent) : *view).grab().toImage();
        EXPECT_EQ(shown.pixel(70, 50), qRgb(255, 0, 0));
        EXPECT_NE(shown.pixel(40, 50), qRgb(255, 0, 0));
    }
}
