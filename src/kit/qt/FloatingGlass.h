#pragma once
// The rounded glass card behind floating cards, dialogs and menus: the floating fill in a rounded
// rectangle, with the design system's card surface around it.

#include "kit/FloatingFillPaint.h"
#include "kit/qt/KitWidget.h"

#include <QRectF>

class QPainter;

namespace vorn {

void paintFloatingGlass(QPainter& painter, const QRectF& rect, double radius, VornBacking backing, const KitEnvironment& env);

} // namespace vorn
