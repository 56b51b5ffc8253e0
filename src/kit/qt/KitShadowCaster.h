#pragma once
// A widget whose shadow reaches beyond its own bounds, where it cannot paint: it says what shadow it
// casts, and the widget that holds it paints that shadow behind it (paintCastShadows).

#include "kit/KitPaint.h"

#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace vorn {

struct KitCastShadow {
    QRectF shape;        // the caster's pixels
    double cornerRadius; // of the shape, in the same pixels (half its side for a circle)
    KitShadow shadow;    // radius and offset in the same pixels
};

class KitShadowCaster {
public:
    virtual ~KitShadowCaster() = default;
    virtual std::optional<KitCastShadow> castShadow() const = 0;
};

// Paints the shadows of the shown shadow casters inside `holder`, with `painter` in the holder's
// pixels; the holder calls it after its own background and before its children draw.
void paintCastShadows(QPainter& painter, const QWidget& holder);

} // namespace vorn
