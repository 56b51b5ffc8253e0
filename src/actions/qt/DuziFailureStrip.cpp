/*
 * Fits a failure message into a row of a given width and paints it into a pixmap. render() takes
 * the text and its size from fit(), then measures and draws with the same textFont(), so the
 * centring agrees with what was fitted. No state is kept between calls.
 */
#include "actions/qt/DuziFailureStrip.h"

#include "toolkit/fonts/AppFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vorn {

namespace {

// The program's sans face, medium; the system font of that weight when the face cannot be made.
QFont textFont(double size)
{
    const AppFontChoice choice = appFont(FontDesign::standard, size, FontWeight::medium);
    QFont font;
    if (choice.custom) font.setFamily(QString::fromStdString(choice.family));
    // Rounds to whole pixels and never below 1: 12 stays 12, and the reduced 12 × 0.85 = 10.2
    // becomes 10.
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setWeight(static_cast<QFont::Weight>(choice.weight));
    return font;
}

const QColor amber = QColor::fromRgbF(1.0f, 0.72f, 0.28f);

} // namespace

DuziFailureStrip::Fit DuziFailureStrip::fit(const QString& message, double width)
{
    // What the paddings, the symbol and the gap leave for the text: 300 wide gives 300 - 32 - 13 -
    // 8 = 247, and anything under 53 gives 0 instead of a negative width.
    const double room = std::max(width - 2 * padding - symbolSize - spacing, 0.0);
    Fit fit;
    fit.text = message;
    if (QFontMetricsF(textFont(textSize)).horizontalAdvance(message) <= room) return fit;
    fit.size = textSize * 0.85;
    const QFontMetricsF smaller(textFont(fit.size));
    if (smaller.horizontalAdvance(message) > room) fit.text = smaller.elidedText(message, Qt::ElideRight, room);
    return fit;
}

QPixmap DuziFailureStrip::render(const QString& message, int width, int height, double pixelRatio)
{
    // Allocated in device pixels; the ratio set next lets the drawing below use logical units. 300
    // × 40 at ratio 2 makes a 600 × 80 pixmap.
    QPixmap pixmap(QSize(static_cast<int>(width * pixelRatio), static_cast<int>(height * pixelRatio)));
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Fit f = fit(message, width);
    const QFont font = textFont(f.size);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(f.text);
    const double rowWidth = symbolSize + spacing + textWidth;
    const double left = std::max(padding, (width - rowWidth) / 2);
    const double middle = height / 2.0;

    // The symbol: a filled amber circle with the exclamation mark cut out.
    const QRectF circle(left, middle - symbolSize / 2, symbolSize, symbolSize);
    QPainterPath symbol;
    symbol.addEllipse(circle);
    QPainterPath mark;
    const double stroke = symbolSize * 0.14;
    mark.addRoundedRect(QRectF(circle.center().x() - stroke / 2, circle.top() + symbolSize * 0.2, stroke, symbolSize * 0.38),
                        stroke / 2, stroke / 2);
    mark.addEllipse(QPointF(circle.center().x(), circle.top() + symbolSize * 0.76), stroke * 0.62, stroke * 0.62);
    // Subtracting the mark leaves real holes, so whatever lies behind the strip shows through it.
    painter.fillPath(symbol.subtracted(mark), amber);

    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left + symbolSize + spacing, 0, textWidth + 2, height), Qt::AlignVCenter | Qt::AlignLeft, f.text);
    return pixmap;
}

} // namespace vorn
