#include "kit/qt/DuziKitDivider.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kPillPadding = 14;
constexpr double kPillHeight = 30;
constexpr double kPillSpacing = 8;
constexpr double kChevronWidth = 8;
constexpr double kPillLongest = 260;

} // namespace

DuziKitDivider::DuziKitDivider(QWidget* parent, double leadingInset, double trailingInset)
    : KitWidget(parent), leading_(leadingInset), trailing_(trailingInset)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(std::max(1, static_cast<int>(std::round(toPixels(1)))));
}

void DuziKitDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(kContentScale, kContentScale);
    const QSizeF size = contentSize();
    painter.fillRect(QRectF(leading_, 0, std::max(0.0, size.width() - leading_ - trailing_), 1 / kContentScale),
                     toQColor(tint(environment().dark, 0.1), 1));
}

DuziMenuPill::DuziMenuPill(QString text, QWidget* parent) : KitWidget(parent), text_(std::move(text))
{
    setAccessibleName(text_);
    setCursor(Qt::PointingHandCursor);
}

void DuziMenuPill::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

QSize DuziMenuPill::sizeHint() const
{
    const QFontMetricsF metrics(kitFont(this, shownAs(12.5), 500));
    const double textWidth = std::min(kPillLongest, std::ceil(metrics.horizontalAdvance(text_)) + 1);
    return pixels(kPillPadding * 2 + textWidth + kPillSpacing + kChevronWidth, kPillHeight);
}

void DuziMenuPill::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF box(QPointF(0, 0), contentSize());
    paintSurface(painter, box, box.height() / 2, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
    if (hoverAmount() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(tint(env.dark, 0.06 * hoverAmount()), 1));
        painter.drawPath(roundedPath(box, box.height() / 2));
    }
    const QColor ink = toQColor(grey(env.dark ? 246 : 30), 1);
    painter.setFont(kitFont(this, shownAs(12.5), 500));
    const double textWidth = box.width() - kPillPadding * 2 - kPillSpacing - kChevronWidth;
    const QString shown = QFontMetricsF(painter.font()).elidedText(text_, Qt::ElideMiddle, textWidth);
    painter.setPen(ink);
    painter.drawText(QRectF(kPillPadding, 0, textWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    const QRectF chevrons(box.width() - kPillPadding - kChevronWidth, box.height() / 2 - 6, kChevronWidth, 12);
    if (!symbolGlyph(painter, QStringLiteral("chevron.up.chevron.down"), chevrons, ink)) {
        painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({chevrons.topLeft() + QPointF(0, 4), QPointF(chevrons.center().x(), chevrons.top() + 1),
                                        chevrons.topRight() + QPointF(0, 4)}));
        painter.drawPolyline(QPolygonF({chevrons.bottomLeft() - QPointF(0, 4), QPointF(chevrons.center().x(), chevrons.bottom() - 1),
                                        chevrons.bottomRight() - QPointF(0, 4)}));
    }
}

} // namespace vorn
