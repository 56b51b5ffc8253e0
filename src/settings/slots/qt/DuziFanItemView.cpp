#include "settings/slots/qt/DuziFanItemView.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziFanItemView::DuziFanItemView(QString symbol, QString tooltip, bool editing, std::function<void()> onClick,
                                 std::function<void()> onRemove, QWidget* parent)
    : KitWidget(parent), symbol_(std::move(symbol)), editing_(editing), onClick_(std::move(onClick)),
      onRemove_(std::move(onRemove))
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

QRectF DuziFanItemView::disc() const
{
    return {(cellWidth - diameter) / 2, (cellHeight - diameter) / 2, diameter, diameter};
}

QRectF DuziFanItemView::removeButton() const
{
    // 14 across, centred on the disc's top trailing corner moved 5 out.
    const QRectF d = disc();
    return {d.right() - 7 + 5 - 7, d.top() + 7 - 5 - 7, 14, 14};
}

void DuziFanItemView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF d = disc();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.07, 0.07, 0.07));
    painter.drawEllipse(d);
    const double rim = 0.34 + (0.62 - 0.34) * hoverAmount();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, rim), 1.25));
    painter.drawEllipse(d.adjusted(0.625, 0.625, -0.625, -0.625));
    const double glyph = diameter * 0.9 * 0.5;
    symbolGlyph(painter, symbol_, QRectF(d.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), Qt::white);
    if (editing_) {
        painter.setPen(QPen(toQColor(primaryInk(env.dark)), 1.5));
        painter.drawEllipse(d.adjusted(-3 + 0.75, -3 + 0.75, 3 - 0.75, 3 - 0.75));
    }
    // The remove button: a white cross on a grey disc.
    const QRectF r = removeButton();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.3, 0.3, 0.3));
    painter.drawEllipse(r);
    paintKitSymbol(painter, KitSymbol::cross, r.adjusted(4, 4, -4, -4), Qt::white, 1.6);
}

void DuziFanItemView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at(toContent(event->position().x()), toContent(event->position().y()));
    if (removeButton().adjusted(-2, -2, 2, 2).contains(at)) {
        if (onRemove_) onRemove_();
        return;
    }
    if (onClick_) onClick_();
}

} // namespace vorn
