#include "kit/qt/DuziPopoutLabel.h"

#include "kit/qt/DuziSheetInks.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

QFont labelFont()
{
    QFont font = sheetFont(11 / 1.12, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return font;
}

} // namespace

DuziPopoutLabel::DuziPopoutLabel(QString text, QWidget* trailing, QWidget* parent)
    : KitWidget(parent), text_(std::move(text)), trailing_(trailing)
{
    if (trailing_) trailing_->setParent(this);
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

double DuziPopoutLabel::textWidth() const
{
    return QFontMetricsF(labelFont()).horizontalAdvance(text_.toUpper());
}

QSize DuziPopoutLabel::sizeHint() const
{
    const int trailing = trailing_ ? trailing_->sizeHint().height() : 0;
    return QSize(static_cast<int>(6 + textWidth() + 8 + (trailing_ ? trailing_->sizeHint().width() : 0)),
                 12 + std::max(trailing, static_cast<int>(std::ceil(QFontMetricsF(labelFont()).height()))));
}

void DuziPopoutLabel::resizeEvent(QResizeEvent*)
{
    if (!trailing_) return;
    const QSize hint = trailing_->sizeHint();
    trailing_->setGeometry(static_cast<int>(6 + textWidth() + 8), 12 + (height() - 12 - hint.height()) / 2, hint.width(),
                           hint.height());
}

void DuziPopoutLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(labelFont());
    painter.setPen(sheetSecondaryInk(environment().dark));
    painter.drawText(QRectF(6, 12, width() - 6, height() - 12), Qt::AlignLeft | Qt::AlignVCenter, text_.toUpper());
}

DuziSheetBadge::DuziSheetBadge(QString text, bool plain, QWidget* parent)
    : KitWidget(parent), text_(std::move(text)), plain_(plain)
{
}

QSize DuziSheetBadge::sizeHint() const
{
    const QFont font = plain_ ? sheetFont(11 / 1.12) : sheetFont(10.5 / 1.12, QFont::DemiBold);
    return QSize(static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text_))) + (plain_ ? 0 : 18), 20);
}

void DuziSheetBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = environment().dark;
    if (!plain_) {
        SurfacePaint surface = surfacePaint(VDRole::field, environment().material, dark);
        surface.shadow = {};
        paintSurface(painter, QRectF(rect()), height() / 2.0, surface, dark);
    }
    painter.setFont(plain_ ? sheetFont(11 / 1.12) : sheetFont(10.5 / 1.12, QFont::DemiBold));
    painter.setPen(plain_ ? sheetSecondaryInk(dark) : sheetCaptionInk(dark));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text_);
}

} // namespace vorn
