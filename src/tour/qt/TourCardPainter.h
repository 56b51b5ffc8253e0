#pragma once
// The tour's card drawn with QPainter: its rows laid out with the settings window's fonts (so its
// height follows the step's text), the buttons' hit rectangles, and the tail. Content units.

#include "tour/TourCardModel.h"

#include <QRectF>

class QPainter;
class QPaintDevice;

namespace vorn {

struct KitEnvironment;

struct TourCardGeometry {
    QSizeF size;
    QRectF skip; // empty on the last step
    QRectF back;
    QRectF next;
    // Rows' tops, for painting.
    double tileTop = 0;
    double textTop = 0;
    double barsTop = 0;
    double buttonsTop = 0;
    double kickerHeight = 0;
    double titleHeight = 0;
    double bodyHeight = 0;
};

class TourCardPainter {
public:
    static constexpr double kWidth = 430;
    static constexpr double kRadius = 30;

    static TourCardGeometry measure(const TourCardModel& model, const QPaintDevice* device);
    // Painted with its top-left corner at the painter's origin. `reveal` runs the symbol's entrance,
    // `nextHover` the Next button's arrow.
    static void paint(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep,
                      double reveal, double nextHover, const KitEnvironment& environment);
    // The diamond that points from the card to the control, centred on `centre`.
    static void paintTail(QPainter& painter, QPointF centre, bool dark);
};

} // namespace vorn
