#include "kit/qt/DuziSupportRow.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziSupportRow::DuziSupportRow(QString title, QString caption, QString symbol, QColor tint, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), caption_(std::move(caption)), symbol_(std::move(symbol)),
      tint_(tint), cursor_([] { QGuiApplication::setOverrideCursor(Qt::PointingHandCursor); },
                           [] { QGuiApplication::restoreOverrideCursor(); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setFocusPolicy(Qt::TabFocus); // the whole row is the control: the keyboard reaches it as one
}

bool DuziSupportRow::keyActivate()
{
    if (action_) action_();
    return true;
}

DuziSupportRow::~DuziSupportRow() = default; // the cursor gives the hand back if still hovered

void DuziSupportRow::hoverChanged()
{
    if (hovering()) cursor_.enter();
    else cursor_.leave();
    update();
}

void DuziSupportRow::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    cursor_.leave();
}

void DuziSupportRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    update();
}

void DuziSupportRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) return event->ignore();
    pressed_ = false;
    update();
    if (isEnabled() && rect().contains(event->position().toPoint()) && action_) action_();
}

void DuziSupportRow::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const bool hover = hovering();
    const double t = isEnabled() ? hoverAmount() : 0; // the hover, eased
    auto between = [t](double rest, double lit) { return rest + (lit - rest) * t; };
    const Rgba primary = primaryInk(env.dark), secondary = secondaryInk(env.dark);
    painter.setOpacity((pressed_ ? 0.8 : 1) * between(solidHoverOpacity(SolidHoverKind::solid, false, false, isEnabled()),
                                                       solidHoverOpacity(SolidHoverKind::solid, true, false, isEnabled())));
    if (t > 0) painter.fillPath(roundedPath(rect, 10), toQColor(primary, (destructive_ ? 0.07 : 0.045) * t));

    const QRectF tile(8, (rect.height() - 30) / 2, 30, 30);
    // Without a tint of its own the symbol takes the ink of the scheme it is painted in.
    const QColor ink = tint_.isValid() ? tint_ : toQColor(primary);
    QColor tileColour = ink;
    tileColour.setAlphaF(static_cast<float>(between(0.16, 0.24)));
    painter.fillPath(roundedPath(tile, 9), tileColour);
    symbolGlyph(painter, symbol_, tile.adjusted(8, 8, -8, -8), ink);

    const double textX = tile.right() + 14;
    double trailing = rect.width() - 8;
    if (actionTitle_) {
        const QFont font = kitFont(this, shownAs(12), 500);
        const double w = QFontMetricsF(font, this).horizontalAdvance(*actionTitle_) + 24;
        const QRectF pill(trailing - w, (rect.height() - 26) / 2, w, 26);
        painter.fillPath(roundedPath(pill, 13), toQColor(primary, between(0.09, 0.16)));
        painter.setFont(font);
        painter.setPen(toQColor(primary));
        painter.drawText(pill, Qt::AlignCenter, *actionTitle_);
        trailing = pill.left() - 12;
    } else {
        const QRectF disc(trailing - 26 + between(0, 2), (rect.height() - 26) / 2, 26, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(primary, between(0.05, 0.12)));
        painter.drawEllipse(disc);
        paintKitSymbol(painter, KitSymbol::chevronRight, disc.adjusted(8, 8, -8, -8),
                       toQColor(destructive_ || hover ? primary : secondary), 1.6);
        trailing = disc.left() - 12;
    }
    const QFont titleFont = kitFont(this, shownAs(13), 500);
    const QFont captionFont = kitFont(this, shownAs(11), 400);
    const double titleHeight = QFontMetricsF(titleFont, this).height();
    const double captionHeight = QFontMetricsF(captionFont, this).height();
    const double top = (rect.height() - titleHeight - 3 - captionHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(toQColor(primary));
    painter.drawText(QRectF(textX, top, trailing - textX, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter.setFont(captionFont);
    painter.setPen(toQColor(secondary));
    painter.drawText(QRectF(textX, top + titleHeight + 3, trailing - textX, captionHeight + 20), Qt::AlignLeft | Qt::TextWordWrap,
                     caption_);
}

} // namespace vorn
