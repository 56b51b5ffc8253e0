#pragma once
// Presses a painted part of a view from outside, as the pointer would: a left-button press and
// release at the part's centre, sent straight to the view. Views that paint their parts act on the
// pointer only; this is how assistive technology reaches them without a second path into their code.

#include <QRectF>

class QWidget;

namespace vorn {

void pressPaintedPart(QWidget* view, const QRectF& part);

// A frame the view gives in content units, in its pixels.
QRectF contentInPixels(const QRectF& content);

} // namespace vorn
