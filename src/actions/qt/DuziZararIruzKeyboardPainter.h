#pragma once
// Paints the small keyboard of the lock cards and the padlock on its lock key, from the plain
// geometry in actions/lock.

#include "actions/lock/DuziKeyboardPicture.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace vorn {

void paintZararIruzKeyboard(QPainter& painter, QPointF origin, const DuziKeyboardPicture& picture, double lockOpen,
                            bool dark);
void paintLockGlyph(QPainter& painter, const DuziLockRect& box, double open, const QColor& colour);

} // namespace vorn
