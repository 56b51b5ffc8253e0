#pragma once
// Conversions from layer values to QPainter's vocabulary.

#include "toolkit/layer/AffineTransform.h"
#include "toolkit/layer/BlendMode.h"
#include "toolkit/layer/Fill.h"
#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

namespace vorn {

QColor toQColor(const Rgba& colour);
QTransform toQTransform(const AffineTransform& transform);
QPainterPath toQPainterPath(const Path& path);
QBrush toQBrush(const Fill& fill);
QPen toQPen(const Stroke& stroke);
QPainter::CompositionMode toCompositionMode(BlendMode mode);

} // namespace vorn
