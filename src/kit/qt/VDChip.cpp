#include "kit/qt/VDChip.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

VDChip::VDChip(QString title, QWidget* parent) : KitWidget(parent), title_(std::move(title))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pixels(0, 30.4).height());
}

void VDChip::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void VDChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint()))
        return event->ignore();
    if (onSelect_) onSelect_();
}

void VDChip::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    // Hover eases between the resting and the hovered look.
    const double t = isEnabled() ? hoverAmount() : 0;
    const ChipLook rest = chipLook(selected_, false, env.dark);
    const ChipLook lit = chipLook(selected_, true, env.dark);
    auto mix = [t](const Rgba& a, const Rgba& b) {
        return Rgba{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                    a.alpha + (b.alpha - a.alpha) * t};
    };
    const ChipLook look{mix(rest.fill, lit.fill), mix(rest.text, lit.text), rest.border + (lit.border - rest.border) * t,
                        mix(rest.borderColour, lit.borderColour)};
    painter.fillPath(roundedPath(rect, rect.height() / 2), toQColor(look.fill));
    if (look.border > 0) paintInnerBorder(painter, rect, rect.height() / 2, {look.border, look.borderColour, 0}, env.dark);
    const QFont font = kitFont(this, shownAs(12.5), 500);
    painter.setFont(font);
    painter.setPen(toQColor(look.text));
    const QRectF text = rect.adjusted(10, 0, -10, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font, this).elidedText(title_, Qt::ElideRight, text.width() * kContentScale / kContentScale));
}

} // namespace vorn
