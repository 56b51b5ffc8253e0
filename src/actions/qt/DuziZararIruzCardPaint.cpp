#include "actions/qt/DuziZararIruzCardPaint.h"

#include "kit/KitColour.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VornRunArrow.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

QColor duziGreyColour(const DuziGrey& grey)
{
    return QColor::fromRgbF(grey.level, grey.level, grey.level, grey.alpha);
}

QFont duziCardFont(const QWidget* widget, double size, int weight, double tracking)
{
    // Sizes are pixels: the card is laid out in points without the settings window's content scale.
    (void)widget;
    QFont font = QApplication::font();
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

double duziTextHeight(const QWidget* widget, const QFont& font, const QString& text, double width)
{
    (void)widget;
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text).height());
}

void paintZararIruzCardGlass(QPainter& painter, const DuziLockRect& card, const KitEnvironment& env)
{
    const QRectF rect(card.x, card.y, card.width, card.height);
    constexpr double kRadius = 38;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The card and its glass cast one shadow into the clear margin round the card.
    paintShadow(painter, rect, kRadius, KitShadow{black(0.45), 36, 20});
    paintFloatingGlass(painter, rect, kRadius, VornBacking::behindWindow, env);
    painter.restore();
}

void paintDuziPillLabel(QPainter& painter, const QWidget* widget, const QRectF& rect, const QString& title,
                        double active, bool dark)
{
    const auto colours = DuziLockCardColours::forScheme(dark);
    const QColor fill = duziGreyColour(colours.pillFill), ink = duziGreyColour(colours.pillInk);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(rect, rect.height() / 2), fill);
    painter.setPen(ink);
    painter.setFont(duziCardFont(widget, 14, 600));
    painter.drawText(rect.adjusted(18, 0, -(6 + 28 + 12), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title);
    paintRunArrow(painter, QRectF(rect.right() - 6 - 28, rect.center().y() - 14, 28, 28), active, ink, fill);
    painter.restore();
}

double duziPillLabelWidth(const QWidget* widget, const QString& title)
{
    const QFontMetricsF metrics(duziCardFont(widget, 14, 600));
    return std::ceil(18 + metrics.horizontalAdvance(title) + 12 + 6 + 28 + 6);
}

void paintDuziQuietPillLabel(QPainter& painter, const QWidget* widget, const QRectF& rect, const QString& title,
                             bool dark)
{
    const double radius = rect.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(rect, radius), toQColor(tint(dark, 0.1)));
    paintInnerBorder(painter, rect, radius, KitBorder{0.75, KitFill(tint(dark, 0.12)), 0}, dark);
    painter.setPen(toQColor(tint(dark)));
    painter.setFont(duziCardFont(widget, 13, 600));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.restore();
}

double duziQuietPillLabelWidth(const QWidget* widget, const QString& title)
{
    const QFontMetricsF metrics(duziCardFont(widget, 13, 600));
    return std::ceil(22 + metrics.horizontalAdvance(title) + 22);
}

} // namespace vorn
