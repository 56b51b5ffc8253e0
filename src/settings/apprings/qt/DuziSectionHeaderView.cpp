#include "settings/apprings/qt/DuziSectionHeaderView.h"

#include "settings/apprings/qt/DuziAppRingsInks.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "toolkit/render/BrandMark.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorn {

void paintSectionSymbol(QPainter& painter, const std::string& symbol, const QRectF& box, const QColor& ink)
{
    if (symbol == "circle.hexagongrid.fill") {
        paintBrandMark(painter, box);
        return;
    }
    if (symbol == "magnifyingglass") {
        paintKitSymbol(painter, KitSymbol::magnifier, box.adjusted(2, 2, -2, -2), ink, 1.4);
        return;
    }
    if (symbol == "plus.app.fill") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 3.5, 3.5);
        // The plus is cut out of the square: dark on a light square, light on a dark one.
        const QColor cut = ink.lightness() > 128 ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 230);
        paintKitSymbol(painter, KitSymbol::plus, box.adjusted(4.5, 4.5, -4.5, -4.5), cut, 1.8);
        return;
    }
    if (symbol == "poweroff") {
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(box.adjusted(2.5, 3, -2.5, -2), 120 * 16, 300 * 16);
        painter.drawLine(QPointF(box.center().x(), box.top() + 1.5), QPointF(box.center().x(), box.center().y()));
        return;
    }
    if (symbolGlyph(painter, QString::fromStdString(symbol), box.adjusted(1, 1, -1, -1), ink)) return;
    // A plain dot where neither the catalogue nor the theme has the symbol.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(box.center(), 3, 3);
}

DuziSectionHeaderView::DuziSectionHeaderView(std::string symbol, QString title, std::size_t count, QWidget* parent)
    : KitWidget(parent), symbol_(std::move(symbol)), title_(std::move(title)), count_(count)
{
    setAccessibleName(title_);
    setFixedHeight(static_cast<int>(toPixels(20)));
}

void DuziSectionHeaderView::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double height = contentSize().height();
    const QColor ink = appRingsBrightGrey(dark);
    paintSectionSymbol(painter, symbol_, QRectF(0, (height - 16) / 2, 16, 16), ink);
    const QFont titleFont = kitFont(this, 13 / kContentScale, 600);
    painter.setFont(titleFont);
    painter.setPen(ink);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title_);
    painter.drawText(QRectF(24, 0, titleWidth + 2, height), Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter.setFont(kitFont(this, 12 / kContentScale, 500));
    QColor countInk = appRingsGrey(dark);
    countInk.setAlphaF(0.75);
    painter.setPen(countInk);
    painter.drawText(QRectF(24 + titleWidth + 8, 0, 80, height), Qt::AlignLeft | Qt::AlignVCenter, QString::number(count_));
}

} // namespace vorn
