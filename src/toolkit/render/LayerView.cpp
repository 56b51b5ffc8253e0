#include "toolkit/render/LayerView.h"

#include "toolkit/render/QtPaint.h"

#include <QBackingStore>
#include <QBitmap>
#include <QPainter>
#include <QWindow>
#include <QRegion>
#include <QScreen>

#include <utility>

namespace vorn {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// While a frame-derived mask animates it is refreshed at most this often: deriving it reads every
// pixel, and the fallback is for desktops that cannot show smooth edges anyway.
constexpr double kMaskInterval = 0.1;

} // namespace

LayerView::LayerView(QWidget* parent) : QWidget(parent), now_(steadySeconds)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&clock_, &FrameClock::frameDue, this, [this] {
        if (keepsFrame()) {
            drawFrame(false, !stale_ && !frame_.isNull());
        } else {
            stale_ = true;
            update();
        }
    });
}

LayerView::~LayerView()
{
    if (spare_ && !frame_.isNull())
        *spare_ = std::move(frame_);
}

void LayerView::prepareFrameImage()
{
    const QSize size = LayerRenderer::frameSize({static_cast<double>(width()), static_cast<double>(height())}, devicePixelRatioF());
    if (frame_.size() == size)
        return;
    if (spare_ && spare_->size() == size)
        frame_ = std::exchange(*spare_, QImage());
    else
        frame_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
    shown_.reset();
    stale_ = true;
}

void LayerView::setBuilder(Builder builder)
{
    builder_ = std::move(builder);
    invalidate();
}

void LayerView::setClock(std::function<double()> clock)
{
    now_ = clock ? std::move(clock) : std::function<double()>(steadySeconds);
}

void LayerView::invalidate()
{
    stale_ = true;
    clock_.requestFrame();
}

void LayerView::warm()
{
    if (builder_)
        renderer_->warm(builder_(now_()), devicePixelRatioF());
}

void LayerView::shareRenderer(std::shared_ptr<LayerRenderer> renderer)
{
    if (!renderer) return;
    renderer_ = std::move(renderer);
    // The frame kept here is this view's, but start whole with the renderer taken over.
    shown_.reset();
    invalidate();
}

void LayerView::setKeepsFrameInside(bool keeps)
{
    if (keepsFrameInside_ == keeps) return;
    keepsFrameInside_ = keeps;
    frame_ = QImage();
    shown_.reset();
    followGround();
    invalidate();
    update();
}

bool LayerView::groundCovers() const
{
    if (isWindow() || !keepsFrameInside_ || ground_.isNull()) return false;
    const QSize needed = LayerRenderer::frameSize({static_cast<double>(width()), static_cast<double>(height())}, devicePixelRatioF());
    return ground_.size() == needed;
}

void LayerView::followGround()
{
    // Qt paints what lies under a widget that is not opaque before the widget, at every update.
    if (!isWindow()) setAttribute(Qt::WA_OpaquePaintEvent, groundCovers());
}

void LayerView::setShapeMask(bool enabled, std::optional<Path> shape)
{
    shapeMask_ = enabled;
    shape_ = std::move(shape);
    lastMaskTime_ = -1;
    shown_.reset();
    if (!enabled)
        clearMask();
    else if (shape_)
        setMask(QRegion(toQPainterPath(*shape_).toFillPolygon().toPolygon()));
    invalidate();
}

void LayerView::setGround(QImage ground)
{
    ground_ = std::move(ground);
    if (!ground_.isNull()) ground_.setDevicePixelRatio(devicePixelRatioF());
    followGround();
    update();
}

void LayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clock_.followScreen(screen());
    warmWindowBuffer();
    invalidate();
}

void LayerView::hideEvent(QHideEvent* event)
{
    bufferWarmer_.finish();
    QWidget::hideEvent(event);
}

bool LayerView::event(QEvent* event)
{
    // Qt paints into the backing store as it handles these, before any paint event.
    if (event->type() == QEvent::UpdateRequest)
        bufferWarmer_.finish();
    return QWidget::event(event);
}

bool LayerView::eventFilter(QObject* watched, QEvent* event)
{
    if (bufferWarmer_.running() && watched == windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::PlatformSurface:
            bufferWarmer_.finish();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LayerView::warmWindowBuffer()
{
    // A window shown again at the size it had paints into pages it has touched already.
    QBackingStore* store = isWindow() ? backingStore() : nullptr;
    QWindow* window = windowHandle();
    if (!store || !window || size().isEmpty() || store->size() == size())
        return;
    // Made now at the size Qt's first paint asks for, so that paint keeps it. An empty paint hands out
    // the buffer without writing to it.
    store->resize(size());
    store->beginPaint(QRegion());
    QPaintDevice* device = store->paintDevice();
    QImage* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // constBits: the image only borrows the store's memory, and nothing is to be copied.
    uchar* const bits = image && !image->isNull() ? const_cast<uchar*>(image->constBits()) : nullptr;
    const auto bytes = image ? static_cast<std::size_t>(image->sizeInBytes()) : 0;
    store->endPaint();
    if (!bits)
        return;
    window->removeEventFilter(this);
    window->installEventFilter(this);
    bufferWarmer_.start(bits, bytes);
}

void LayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The builder may make a tree of the new size; the repaint Qt asks for draws it.
    stale_ = true;
    // A ground of the old size no longer tells what lies beneath.
    if (!isWindow() && !ground_.isNull() && !groundCovers()) {
        ground_ = QImage();
        followGround();
    }
}

void LayerView::drawFrame(bool painting, bool byClock)
{
    if (!builder_) {
        clock_.stop();
        frame_ = QImage();
        shown_.reset();
        if (!painting)
            update();
        return;
    }
    const double t = now_();
    if (byClock && !painting && drawTick(t))
        return;
    ++frames_;
    stale_ = false;
    buildingTick_ = byClock;
    LayerTree tree = builder_(t);
    buildingTick_ = false;
    const bool animating = tree.animating;
    const std::optional<double> tick = tree.tickInterval;
    const double ratio = devicePixelRatioF();
    // A window cut to the opaque part of each frame reads all of it.
    if (shapeMask_ && !shape_)
        shown_.reset();
    // A first frame draws into the image the last view of this size left, when there is one.
    if (frame_.isNull() && spare_ && spare_->size() == LayerRenderer::frameSize(tree.size, ratio)) {
        frame_ = std::exchange(*spare_, QImage());
        shown_.reset();
    }
    const FrameDamage::Change change = renderer_->renderChanged(frame_, std::move(tree), ratio, shown_);
    if (shapeMask_ && !shape_)
        updateShapeMask(frame_, animating);
    if (!painting)
        repaintChange(change, ratio);
    clock_.frameDrawn(animating, tick);
}

bool LayerView::drawTick(double t)
{
    // A window cut to the opaque part of each frame reads all of it: its frames are drawn whole.
    const LayerTree* last = shown_.keptTree();
    if (!ticker_ || !last || (shapeMask_ && !shape_) || frame_.isNull())
        return false;
    const std::optional<FrameDamage::InPlace> tick = ticker_(t, *last);
    if (!tick)
        return false;
    const double ratio = devicePixelRatioF();
    const std::optional<FrameDamage::Change> change = renderer_->renderTicked(frame_, ratio, shown_, *tick);
    if (!change)
        return false;
    ++frames_;
    stale_ = false;
    // The clock's timer is the only event of a tick: painted now, the tick costs no second pass of the
    // event loop (its wake-up and poll) for a posted update, 30 times a second while the view is still.
    // The clock is told first, so that a paint that takes long does not push the next tick back.
    clock_.frameDrawn(last->animating, last->tickInterval);
    repaintChange(*change, ratio, true);
    return true;
}

void LayerView::repaintChange(const FrameDamage::Change& change, double ratio, bool now)
{
    if (now)
        bufferWarmer_.finish(); // a repaint paints into the backing store at once

    if (change.whole) {
        now ? repaint() : update();
        return;
    }
    // The changed pixels in the widget's points, rounded out.
    QRegion region;
    for (const QRect& r : change.rects)
        region += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
    if (region.isEmpty())
        return;
    now ? repaint(region) : update(region);
}

void LayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!keepsFrame()) {
        // A view inside another widget draws over its parent, whose pixels its blend modes read: it
        // draws its whole tree straight onto them, as no kept image of its own could.
        shown_.reset();
        frame_ = QImage();
        if (!builder_) {
            clock_.stop();
            return;
        }
        ++frames_;
        stale_ = false;
        const LayerTree tree = builder_(now_());
        renderer_->render(painter, tree);
        clock_.frameDrawn(tree.animating, tree.tickInterval);
        return;
    }
    // A paint asked for by Qt (a first show, an expose, a grab) after the state changed draws the
    // frame now; one that follows a drawn frame repaints from it.
    if (stale_ || frame_.isNull() || frame_.devicePixelRatio() != devicePixelRatioF())
        drawFrame(isWindow());
    // Only the update region is painted (Qt holds the painter to it): inside another widget the kept
    // frame over the parent's pixels there; a window's frame copied in (or the ground laid under it).
    if (!isWindow()) {
        if (!groundCovers() && testAttribute(Qt::WA_OpaquePaintEvent)) {
            // Moved to a screen of another pixel ratio: what lies beneath is painted again first.
            followGround();
            update();
            return;
        }
        if (groundCovers()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPointF(0, 0), ground_);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (!frame_.isNull())
            painter.drawImage(QPointF(0, 0), frame_);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (ground_.isNull()) {
        // Source over a clear pixel is the source pixel: the frame is copied in, rather than the area
        // cleared and the frame blended over it (together about a seventh of a ring's frame at scale 2).
        const QSize needed = LayerRenderer::frameSize({static_cast<double>(width()), static_cast<double>(height())}, devicePixelRatioF());
        if (frame_.isNull() || frame_.width() < needed.width() || frame_.height() < needed.height())
            painter.fillRect(rect(), Qt::transparent);
        if (!frame_.isNull())
            painter.drawImage(QPointF(0, 0), frame_);
        return;
    }
    painter.fillRect(rect(), Qt::black); // past the ground's edge, should the window outgrow it
    painter.drawImage(QPointF(0, 0), ground_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!frame_.isNull())
        painter.drawImage(QPointF(0, 0), frame_);
}

void LayerView::updateShapeMask(const QImage& frame, bool animating)
{
    const double now = now_();
    if (animating && lastMaskTime_ >= 0 && now - lastMaskTime_ < kMaskInterval)
        return;
    lastMaskTime_ = now;
    // Pixels at least half opaque belong to the window.
    QImage alpha = frame.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        uchar* row = alpha.scanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            row[x] = row[x] >= 128 ? 255 : 0;
    }
    QImage mono = alpha.convertToFormat(QImage::Format_ARGB32).createAlphaMask();
    QBitmap bitmap = QBitmap::fromImage(mono);
    QRegion region(bitmap);
    const double ratio = frame.devicePixelRatio();
    if (ratio != 1) {
        // The bitmap is in device pixels; the mask is in the widget's points.
        QRegion scaled;
        for (const QRect& r : region)
            scaled += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
        region = scaled;
    }
    setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

} // namespace vorn
