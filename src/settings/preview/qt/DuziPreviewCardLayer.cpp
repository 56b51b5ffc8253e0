#include "settings/preview/qt/DuziPreviewCardLayer.h"

#include "kit/ContentScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace vorn {

namespace {

constexpr double kCorner = 36;
constexpr double kTopShade = 118;
constexpr double kBottomShade = 44;
constexpr double kOutline = 1.25;

QColor black(double opacity) { return QColor(0, 0, 0, static_cast<int>(opacity * 255 + 0.5)); }
QColor white(double opacity) { return QColor(255, 255, 255, static_cast<int>(opacity * 255 + 0.5)); }

// The pixels the outline can touch: a band along the edge, and the corner squares its rounding
// crosses, each a pixel wider for the antialiased edge.
QRegion outlineBand(const QSize& size)
{
    const int band = static_cast<int>(std::ceil(toPixels(kOutline))) + 1;
    const int corner = static_cast<int>(std::ceil(toPixels(kCorner))) + 1;
    const QRect whole(QPoint(0, 0), size);
    const QRegion inside = QRegion(whole.adjusted(corner, band, -corner, -band)) + QRegion(whole.adjusted(band, corner, -band, -corner));
    return QRegion(whole) - inside;
}

} // namespace

DuziPreviewCardLayer::DuziPreviewCardLayer(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DuziPreviewCardLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline lies over the whole card and the live ring under it: held to its edge, it leaves
    // Qt free to repaint the ring's moving pixels alone, not the card and the window beneath them.
    if (kind_ == Kind::outline) setMask(outlineBand(size()));
}

void DuziPreviewCardLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    const double corner = toPixels(kCorner);
    if (kind_ == Kind::shades) {
        QPainterPath clip;
        clip.addRoundedRect(card, corner, corner);
        painter.setClipPath(clip);
        const double top = toPixels(kTopShade);
        QLinearGradient down(0, 0, 0, top);
        down.setColorAt(0, black(0.62));
        down.setColorAt(0.5, black(0.3));
        down.setColorAt(1, black(0));
        painter.fillRect(QRectF(0, 0, card.width(), top), down);
        const double bottom = toPixels(kBottomShade);
        QLinearGradient up(0, card.height() - bottom, 0, card.height());
        up.setColorAt(0, black(0));
        up.setColorAt(0.5, black(0.14));
        up.setColorAt(1, black(0.3));
        painter.fillRect(QRectF(0, card.height() - bottom, card.width(), bottom), up);
        return;
    }
    // The stroke lies inside the card's edge.
    const double width = toPixels(kOutline);
    const QRectF edge = card.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QLinearGradient light(0, 0, 0, card.height());
    light.setColorAt(0, white(0.42));
    light.setColorAt(0.5, white(0.16));
    light.setColorAt(1, white(0.24));
    painter.setPen(QPen(QBrush(light), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge, corner - width / 2, corner - width / 2);
}

} // namespace vorn
