#pragma once
// The run arrow at the end of call-to-action pills: a disc holding an arrow that, as the control turns
// active, slides out to the right while a second one slides in from the left (runArrowPose). Drawn
// by the kit's arrow pills and by any card that carries the same call to action.

#include <QColor>
#include <QRectF>

class QPainter;

namespace vorn {

// `activeProgress` runs 0 (resting) … 1 (active); `symbolSize` is the arrow's box, centred in `disc`.
void paintRunArrow(QPainter& painter, const QRectF& disc, double activeProgress, const QColor& discColour,
                   const QColor& arrowColour, double symbolSize = 11);

} // namespace vorn
