#pragma once
// The tour's card drawn with QPainter: its rows laid out with the settings window's fonts (so its
// height follows the step's text), the buttons' hit rectangles, and the tail. Content units.

#include "tour/TourCardModel.h"

#include <QImage>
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
    // The parts that stay while a step shows (glass, texts, bars, Back), and those that move (the
    // symbol's entrance, Next under the pointer): a cached picture of the first serves many frames.
    static void paintStill(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry,
                           const KitEnvironment& environment);
    static void paintMoving(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep,
                            double reveal, double nextHover, const KitEnvironment& environment);
    // The diamond that points from the card to the control, centred on `centre`.
    static void paintTail(QPainter& painter, QPointF centre, bool dark);
};

// The card's still parts kept as a picture at the device's scale, drawn again only when the step,
// its Back button, the scheme, the material or the size change.
class TourCardPicture {
public:
    void paint(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep, double reveal,
               double nextHover, const KitEnvironment& environment);

private:
    struct Key {
        int shownStep = -1;
        bool backEnabled = false;
        bool dark = false;
        int material = 0;
        double transparency = 0;
        double width = 0, height = 0;
        double scale = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key key_;
    QImage picture_;
};

} // namespace vorn
