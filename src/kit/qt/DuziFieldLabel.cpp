#include "kit/qt/DuziFieldLabel.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorn {

DuziFieldLabel::DuziFieldLabel(QString text, QWidget* parent) : KitWidget(parent), text_(std::move(text))
{
    setAccessibleName(text_);
    setFixedWidth(static_cast<int>(toPixels(84)));
    setMinimumHeight(sizeHint().height());
}

QSize DuziFieldLabel::sizeHint() const
{
    return pixels(84, std::ceil(QFontMetricsF(kitFont(this, shownAs(12), 400)).height()));
}

void DuziFieldLabel::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setFont(kitFont(this, shownAs(12), 400));
    painter.setPen(toQColor(tint(dark, 0.55)));
    painter.drawText(QRectF(QPointF(0, 0), contentSize()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

} // namespace vorn
