#include "actions/qt/DuziZararIruzCardPaint.h"

#include "settings/kit/HoverLooks.h"
#include "settings/kit/qt/FloatingGlass.h"
#include "settings/kit/qt/KitPainter.h"
#include "settings/kit/qt/KitSymbols.h"
#include "settings/kit/qt/KitWidget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vorn {

QColor duziGreyColour(const DuziGrey& grey)
{
    return QColor::fromRgbF(grey.level, grey.level, grey.level, grey.alpha);
}

QFont duziCardFont(const QWidget* widget, double size, int weight, double tracking)
{
    QFont font = kitFont(widget, size, weight);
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
    paintShadow(painter, rect.translated(0, 0), kRadius, KitShadow{Rgba{0, 0, 0, 0.45}, 36, 20});
    paintFloatingGlass(painter, rect, kRadius, VornBacking::behindWindow, env);
}

void paintDuziPillLabel(QPainter& painter, const QWidget* widget, const QRectF& rect, const QString& title,
                        bool hovered, bool dark)
{
    const auto colours = DuziLockCardColours::forScheme(dark);
    const QColor fill = duziGreyColour(colours.pillFill), ink = duziGreyColour(colours.pillInk);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setPen(ink);
    painter.setFont(duziCardFont(widget, 14, 600));
    painter.drawText(rect.adjusted(18, 0, -(6 + 28 + 12), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title);
    const RunArrowPose pose = runArrowPose(hovered ? 1 : 0, 28);
    const QRectF disc(rect.right() - 6 - 28, rect.center().y() - 14, 28, 28);
    painter.translate(disc.center());
    painter.scale(pose.scale, pose.scale);
    painter.translate(-disc.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(disc);
    QPainterPath clip;
    clip.addEllipse(disc);
    painter.setClipPath(clip, Qt::IntersectClip);
    const QRectF arrow(disc.center().x() - 5.5, disc.center().y() - 5.5, 11, 11);
    paintKitSymbol(painter, KitSymbol::arrowRight, arrow.translated(pose.firstOffset, 0), fill, 1.8);
    paintKitSymbol(painter, KitSymbol::arrowRight, arrow.translated(pose.secondOffset, 0), fill, 1.8);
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
    const QColor primary = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    QColor fill = primary;
    fill.setAlphaF(0.1);
    painter.fillPath(capsule, fill);
    QColor border = primary;
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 0.75));
    const QRectF inset = rect.adjusted(0.375, 0.375, -0.375, -0.375);
    painter.drawRoundedRect(inset, inset.height() / 2, inset.height() / 2);
    painter.setPen(primary);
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
