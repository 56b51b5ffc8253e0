#include "toolkit/render/LayerView.h"

#include "toolkit/render/QtPaint.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QScreen>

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
    connect(&clock_, &FrameClock::frameDue, this, [this] { update(); });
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
    invalidate();
}

void LayerView::setShapeMask(bool enabled, std::optional<Path> shape)
{
    shapeMask_ = enabled;
    shape_ = std::move(shape);
    lastMaskTime_ = -1;
    if (!enabled)
        clearMask();
    else if (shape_)
        setMask(QRegion(toQPainterPath(*shape_).toFillPolygon().toPolygon()));
    invalidate();
}

void LayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clock_.followScreen(screen());
    invalidate();
}

void LayerView::paintEvent(QPaintEvent*)
{
    ++frames_;
    QPainter painter(this);
    // A window starts each frame from clear; a view inside another widget draws over its parent.
    if (isWindow()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!builder_) {
        clock_.stop();
        return;
    }
    const LayerTree tree = builder_(now_());
    if (shapeMask_ && !shape_) {
        // The frame goes through an image so that its opaque part can become the window's shape.
        const QImage frame = renderer_->renderImage(tree, devicePixelRatioF());
        painter.drawImage(QPointF(0, 0), frame);
        updateShapeMask(frame, tree.animating);
    } else {
        renderer_->render(painter, tree);
    }
    clock_.frameDrawn(tree.animating, tree.tickInterval);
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
