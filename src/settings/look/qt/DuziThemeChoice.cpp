#include "settings/look/qt/DuziThemeChoice.h"

#include "duzi/designs/pieces/DuziThemeCover.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "toolkit/render/LayerRenderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziThemeChoice::DuziThemeChoice(DuziThemeKind theme, std::function<void()> onSelect, QWidget* parent)
    : KitWidget(parent), theme_(theme), onSelect_(std::move(onSelect))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromUtf8(title(theme).data(), static_cast<int>(title(theme).size())));
    setToolTip(QString::fromUtf8(summary(theme).data(), static_cast<int>(summary(theme).size())));
}

QSize DuziThemeChoice::sizeHint() const { return pixels(84, kCoverHeight + kSpacing + kCaptionHeight); }

void DuziThemeChoice::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    setAccessibleDescription(selected ? "Selected" : "");
    update();
}

const QImage& DuziThemeChoice::cover(double width)
{
    const double scale = devicePixelRatioF() * kContentScale;
    const int wanted = static_cast<int>(std::ceil(width * scale));
    if (cover_.width() == wanted) return cover_;
    const DuziThemeCover drawing(theme_, true, 6);
    LayerTree tree;
    tree.size = Vec2{width, kCoverHeight};
    tree.layers.push_back(drawing.layer(Vec2{width, kCoverHeight}));
    LayerRenderer renderer(std::size_t(8) << 20);
    cover_ = renderer.renderImage(tree, scale);
    return cover_;
}

double DuziThemeChoice::rimOpacity() const { return std::clamp(rim_.value(animator().now()), 0.0, 1.0); }

void DuziThemeChoice::hoverChanged()
{
    const double target = hovering() ? 1 : 0;
    const double now = animator().now();
    lift_.set(target, now, reduceMotion_ ? Transaction::immediate() : Transaction::animated(Animation::spring(0.35, 0.8)));
    animator().run([this](double t) { return lift_.isAnimating(t) || rim_.isAnimating(t); });
    update();
}

void DuziThemeChoice::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kContentScale, kContentScale);
    const double now = animator().now();
    const double width = contentSize().width();
    const QRectF coverRect(0, 0, width, kCoverHeight);
    const double lift = lift_.value(now);
    painter.save();
    const double scale = selected_ ? 1 : 1 + 0.025 * lift;
    painter.translate(coverRect.center());
    painter.scale(scale, scale);
    painter.translate(-coverRect.center());
    if (lift > 0.01) {
        // The lifted card's shadow: black at 0.35, 7 soft, 3 down.
        for (int i = 3; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(0.35 * lift / 4)));
            painter.drawPath(roundedPath(coverRect.translated(0, 3).adjusted(-i * 2.0, -i * 1.0, i * 2.0, i * 2.0), 12 + i));
        }
    }
    const QPainterPath shape = roundedPath(coverRect, 12);
    painter.setClipPath(shape);
    painter.drawImage(coverRect, cover(width));
    painter.setClipping(false);
    // The rim of light round the cover, strongest near the pointer; once the pointer has left it
    // fades out round the middle of the cover.
    if (const double rim = rimOpacity(); rim > 0.01) {
        QRadialGradient spot(pointer_.value_or(coverRect.center()), 40);
        spot.setColorAt(0, QColor::fromRgbF(1, 1, 1, static_cast<float>(0.75 * rim)));
        spot.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(spot), 1));
        painter.drawPath(roundedPath(coverRect.adjusted(0.5, 0.5, -0.5, -0.5), 11.5));
    }
    const int ink = dark ? 246 : 30;
    if (selected_) {
        painter.setPen(QPen(QColor(ink, ink, ink), 2.5));
        painter.drawPath(roundedPath(coverRect.adjusted(1.25, 1.25, -1.25, -1.25), 10.75));
    } else {
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 1));
        painter.drawPath(roundedPath(coverRect.adjusted(0.5, 0.5, -0.5, -0.5), 11.5));
    }
    painter.restore();
    const int grey = dark ? 178 : 106;
    const int shade = selected_ || hovering() ? ink : grey;
    painter.setPen(QColor(shade, shade, shade));
    painter.setFont(kitFont(this, shownAs(11.5), 500));
    painter.drawText(QRectF(0, kCoverHeight + kSpacing, width, kCaptionHeight), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     accessibleName());
}

void DuziThemeChoice::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position() / kContentScale;
    const bool inside = at.y() <= kCoverHeight;
    const bool had = pointer_.has_value();
    pointer_ = inside ? std::optional<QPointF>(at) : std::nullopt;
    if (had != pointer_.has_value()) {
        rim_.set(pointer_ ? 1 : 0, animator().now(), Transaction::animated(Animation::easeOut(0.18)));
        animator().run([this](double t) { return lift_.isAnimating(t) || rim_.isAnimating(t); });
    }
    update();
}

void DuziThemeChoice::leaveEvent(QEvent* event)
{
    KitWidget::leaveEvent(event);
    if (pointer_) {
        pointer_.reset();
        rim_.set(0, animator().now(), Transaction::animated(Animation::easeOut(0.18)));
        animator().run([this](double t) { return rim_.isAnimating(t); });
    }
}

void DuziThemeChoice::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()) && onSelect_) onSelect_();
}

} // namespace vorn
