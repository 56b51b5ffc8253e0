#pragma once
// The floating capsule of the preview's small controls (hint, offers, strip, toast): the flat glass
// stand-in for the thin material, a faint white edge inside it and a short shadow below.

#include <QRectF>

class QPainter;

namespace vorn {

// `box` in the painter's units; `fillAlpha` the base's opacity (0–255): opaque where what lies
// behind must not show through.
void paintPreviewCapsule(QPainter& painter, const QRectF& box, int fillAlpha = 150);

} // namespace vorn
