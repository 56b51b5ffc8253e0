#include "settings/slots/qt/DuziSymbolSheetFrame.h"

#include "kit/ContentScale.h"
#include "kit/KitPaint.h"
#include "kit/qt/KitPainter.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn {

namespace {

constexpr double kSheetCorner = 30;

KitShadow symbolSheetShadow(bool dark)
{
    return KitShadow{Rgba{0, 0, 0, dark ? 0.5 : 0.22}, 30, 14};
}

} // namespace

DuziSymbolSheetFrame::DuziSymbolSheetFrame(DuziSymbolSheetView* sheet, QWidget* parent) : KitWidget(parent), sheet_(sheet)
{
    sheet_->setParent(this);
    setFocusProxy(sheet_);
    resize(sizeHint());
}

QRectF DuziSymbolSheetFrame::cardRect() const
{
    const QSizeF size = contentSize();
    return {kShadowRoom, kShadowRoom, std::max(0.0, size.width() - 2 * kShadowRoom), std::max(0.0, size.height() - 2 * kShadowRoom)};
}

QSize DuziSymbolSheetFrame::sizeHint() const
{
    return pixels(DuziSymbolSheetView::sheetWidth + 2 * kShadowRoom, DuziSymbolSheetView::sheetHeight + 2 * kShadowRoom);
}

void DuziSymbolSheetFrame::resizeEvent(QResizeEvent*)
{
    const QRectF card = cardRect();
    sheet_->setGeometry(static_cast<int>(std::lround(toPixels(card.x()))), static_cast<int>(std::lround(toPixels(card.y()))),
                        static_cast<int>(std::lround(toPixels(card.width()))), static_cast<int>(std::lround(toPixels(card.height()))));
}

void DuziSymbolSheetFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    // Only round the card: its glass lets through what lies under it, and that is not its own shadow.
    QPainterPath room;
    room.addRect(QRectF(QPointF(0, 0), contentSize()));
    painter.setClipPath(room.subtracted(roundedPath(cardRect(), kSheetCorner)));
    paintShadow(painter, cardRect(), kSheetCorner, symbolSheetShadow(environment().dark));
}

void DuziSymbolSheetFrame::mousePressEvent(QMouseEvent* event) { event->ignore(); }

void DuziSymbolSheetFrame::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

} // namespace vorn
