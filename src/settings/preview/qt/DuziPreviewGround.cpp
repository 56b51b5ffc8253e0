#include "settings/preview/qt/DuziPreviewGround.h"

#include "toolkit/render/LayerView.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The points of `area` (in the card's points) whose every device pixel in `beneath` is opaque, in the
// area's own points.
QRegion opaquePoints(const QImage& beneath, const QRect& area, qreal ratio)
{
    QRegion region;
    const QRect within = area & QRect(QPoint(0, 0), QSize(int(beneath.width() / ratio), int(beneath.height() / ratio)));
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const int top = static_cast<int>(std::floor(y * ratio));
        const int bottom = std::min(static_cast<int>(std::ceil((y + 1) * ratio)), beneath.height());
        int runStart = -1;
        for (int x = within.left(); x <= within.right() + 1; ++x) {
            bool opaque = x <= within.right();
            if (opaque) {
                const int left = static_cast<int>(std::floor(x * ratio));
                const int right = std::min(static_cast<int>(std::ceil((x + 1) * ratio)), beneath.width());
                for (int py = top; py < bottom && opaque; ++py) {
                    const auto* row = reinterpret_cast<const QRgb*>(beneath.constScanLine(py));
                    for (int px = left; px < right && opaque; ++px) opaque = qAlpha(row[px]) == 255;
                }
            }
            if (opaque && runStart < 0) runStart = x;
            if (!opaque && runStart >= 0) {
                region += QRect(runStart - area.x(), y - area.y(), x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

} // namespace

QImage DuziPreviewGround::paintBeneath() const
{
    const qreal ratio = card_.devicePixelRatioF();
    QImage image(card_.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCard_(painter);
    // The card's children are stacked in their order: those before the ring lie beneath it.
    for (QObject* child : card_.children()) {
        if (child == &ring_) break;
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isHidden() || widget->isWindow()) continue;
        widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

void DuziPreviewGround::follow(qint64 pictureKey, bool revealed)
{
    // Rendering the layers lets Qt deliver the card's pending moves and resizes, which place the ring
    // again: that placing is left to this one, which looks again once they are painted.
    if (painting_) return;
    Made now{card_.size(), card_.devicePixelRatioF(), pictureKey, revealed};
    for (int tries = 0; tries < 3 && !(now == made_); ++tries) {
        painting_ = true;
        beneath_ = paintBeneath();
        painting_ = false;
        made_ = now;
        now = Made{card_.size(), card_.devicePixelRatioF(), pictureKey, revealed};
    }
    const QRect area = ring_.geometry();
    if (now == made_ && area == area_) return;
    if (!(now == made_)) {
        // The card would not stand still: no ground until it is placed again.
        made_ = Made{};
        ring_.clearMask();
        ring_.setGround(QImage());
        return;
    }
    area_ = area;
    // The ring paints only where the card's layers are opaque: its square may reach past the card,
    // which cuts it anyway, and into the card's rounded corners, where the window shows through.
    const QRegion opaque = opaquePoints(beneath_, area, now.ratio);
    if (opaque.isEmpty()) {
        ring_.clearMask();
        ring_.setGround(QImage());
        return;
    }
    // Past the card the copy is clear: the mask keeps the ring from painting there.
    const QSize side = LayerRenderer::frameSize({static_cast<double>(area.width()), static_cast<double>(area.height())}, now.ratio);
    QImage ground = beneath_.copy(QRect(QPoint(qRound(area.x() * now.ratio), qRound(area.y() * now.ratio)), side));
    if (opaque == QRegion(QRect(QPoint(0, 0), area.size()))) ring_.clearMask();
    else ring_.setMask(opaque);
    ring_.setGround(std::move(ground));
}

} // namespace vorn
