#pragma once
// The tour's card drawn with QPainter: its rows laid out with the settings window's fonts (so its
// height follows the step's text), the buttons' hit rectangles, and the tail. Content units.

#include "tour/TourCardModel.h"
#include "tour/TourCardMotion.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vorn {

struct KitEnvironment;

struct TourCardGeometry {
    QSizeF size;
    QRectF skip; // empty on the last step
    QRectF back;
    QRectF next;
    QRectF tile; // the step symbol's tile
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
    // The glass box with its shadow, `box` high; the content above it stays pinned to its top.
    static void paintGlass(QPainter& painter, QSizeF box, const KitEnvironment& environment);
    // The parts that stay while a step shows (counter, tile, numeral, bars, Back), the text block
    // that cross-fades between steps, and those that move (the symbol's entrance, Next under the
    // pointer): cached pictures of the first two serve many frames.
    static void paintText(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry,
                          const KitEnvironment& environment);
    static void paintStill(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry,
                           const KitEnvironment& environment);
    static void paintMoving(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep,
                            double reveal, double nextHover, const KitEnvironment& environment);
    // The two moving parts on their own.
    static void paintSymbol(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep,
                            double reveal, const KitEnvironment& environment);
    static void paintNext(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, double nextHover,
                          const KitEnvironment& environment);
    // Back's hover lift (a wash and a thin rim over its capsule), `hover` from 0 to 1.
    static void paintBackLift(QPainter& painter, const TourCardGeometry& geometry, double hover,
                              const KitEnvironment& environment);
    // The rows the kicker, title and body take, with room for the text's slide on either side.
    static QRectF textArea(const TourCardGeometry& geometry);
    // The diamond that points from the card to the control, centred on `centre`.
    static void paintTail(QPainter& painter, QPointF centre, bool dark);
};

// One part of the card kept as a picture at the device's scale, painted again when its key changes;
// `pad` is the room around `size` for shadows.
class TourCardLayer {
public:
    void draw(QPainter& painter, std::vector<double> key, QSizeF size, double scale,
              const std::function<void(QPainter&)>& paint, double pad = 50);
    // Painted again if the key changed, without drawing it.
    void prepare(std::vector<double> key, QSizeF size, double scale, const std::function<void(QPainter&)>& paint,
                 double pad = 50);
    void drawAgain(QPainter& painter) const;
    bool empty() const { return image_.isNull(); }

private:
    std::vector<double> key_;
    QImage image_;
    QRectF placed_;
};

// How the card shows between two steps: the box's height and the text block's cross-fade.
struct TourCardMoment {
    double boxHeight = 0;
    TourTextTransition text;
    double backHover = 0; // Back's hover lift, 0 to 1 (drawn only while Back is enabled)
};

// The card's glass, still parts and text kept as pictures, drawn again only when the step, its Back
// button, the scheme, the material or the size change; the text of the step before stays while it
// fades out. At rest they and Next are one picture.
class TourCardPicture {
public:
    void paint(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep, double reveal,
               double nextHover, const KitEnvironment& environment, const TourCardMoment& moment);
    // The diamond between the card and its control, centred on `centre`.
    void paintTail(QPainter& painter, QPointF centre, const KitEnvironment& environment);

private:
    // The whole card at rest, and the tail.
    TourCardLayer whole_;
    TourCardLayer tail_;
    TourCardLayer glass_;
    TourCardLayer still_;
    TourCardLayer text_;
    TourCardLayer leavingText_;
    int textStep_ = -1;
};

} // namespace vorn
