#include "actions/qt/DuziZararIruzCardPaint.h"

#include "settings/kit/HoverLooks.h"
#include "settings/kit/qt/KitSymbols.h"
#include "settings/kit/qt/KitWidget.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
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
    // Sizes are pixels, as the settings kit's fonts are (its painter is not linked here: see below).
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
    // The kit's own glass painter defines a colour conversion the ring's renderer defines too, so the
    // two cannot share one program yet: the card paints the floating glass's plain fill itself.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The shadow: black at 0.45 spread over 36 points, 20 points down, as stacked soft rings.
    constexpr int kSteps = 12;
    for (int step = kSteps; step >= 1; --step) {
        const double spread = 36.0 * step / kSteps;
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.45 / kSteps * (1.0 - static_cast<double>(step - 1) / kSteps));
        painter.setBrush(shade);
        painter.drawRoundedRect(rect.translated(0, 20).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
                                kRadius + spread / 2, kRadius + spread / 2);
    }
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    const double opacity = env.material == VornMaterial::plain ? 1.0 : 1.0 - 0.35 * env.transparency;
    QColor top = env.dark ? QColor(44, 44, 46) : QColor(250, 250, 252);
    QColor bottom = env.dark ? QColor(22, 22, 24) : QColor(236, 236, 240);
    top.setAlphaF(opacity);
    bottom.setAlphaF(opacity);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, kRadius, kRadius);
    painter.setBrush(Qt::NoBrush);
    QColor edge = env.dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    edge.setAlphaF(env.dark ? 0.12 : 0.08);
    painter.setPen(QPen(edge, 1));
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
    painter.restore();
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
