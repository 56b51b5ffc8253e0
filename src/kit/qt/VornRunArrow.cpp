#include "kit/qt/VornRunArrow.h"

#include "kit/HoverLooks.h"
#include "kit/qt/KitSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace vorn {

void paintRunArrow(QPainter& painter, const QRectF& disc, double activeProgress, const QColor& discColour,
                   const QColor& arrowColour, double symbolSize)
{
    const RunArrowPose pose = runArrowPose(activeProgress, disc.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(disc.center());
    painter.scale(pose.scale, pose.scale);
    painter.translate(-disc.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColour);
    painter.drawEllipse(disc);
    QPainterPath clip;
    clip.addEllipse(disc);
    painter.setClipPath(clip, Qt::IntersectClip);
    const QRectF arrow(disc.center().x() - symbolSize / 2, disc.center().y() - symbolSize / 2, symbolSize, symbolSize);
    paintKitSymbol(painter, KitSymbol::arrowRight, arrow.translated(pose.firstOffset, 0), arrowColour, 1.8);
    paintKitSymbol(painter, KitSymbol::arrowRight, arrow.translated(pose.secondOffset, 0), arrowColour, 1.8);
    painter.restore();
}

} // namespace vorn
