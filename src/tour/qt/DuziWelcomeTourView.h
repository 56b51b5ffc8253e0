#pragma once
// The welcome tour over the settings content: the veil with its holes and outlines, the card and
// its tail, the keyboard (Return: Next, Escape: Skip), the pointer guide, and the window side of the
// tour: it listens to the marked controls while it lives, scrolls a step's control into view and
// makes the controls report again. On a step whose controls stay usable, clicks inside a hole reach
// them (this widget leaves the holes out of its input region); elsewhere every click outside the card
// is swallowed. It draws on a sibling canvas just under it, so its input mask never clips the picture.

#include "base/Subscription.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Spring.h"
#include "tour/DuziWelcomeTour.h"
#include "tour/SpotlightSlots.h"
#include "tour/TourGuideCursor.h"
#include "tour/TourOverlayLayout.h"
#include "tour/TourRegistry.h"
#include "tour/qt/TourCardPainter.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class TourOverlayCanvas;

class DuziWelcomeTourView : public KitWidget {
public:
    struct Services {
        Scheduler& scheduler;
        TourRegistry& registry;
        // The settings window's side; the view fills in scrolling, rescans and ticks itself.
        DuziWelcomeTourHost host;
        // Moves the pointer in desktop pixels; none uses Qt's own.
        std::function<bool(int, int)> warp;
    };

    explicit DuziWelcomeTourView(Services services, QWidget* parent = nullptr);
    ~DuziWelcomeTourView() override;

    DuziWelcomeTour& tour() { return *tour_; }
    // The card's rectangle and its buttons in this widget's pixels, as drawn at their resting place.
    QRectF cardRect() const;
    QRectF nextButtonRect() const;
    QRectF backButtonRect() const;
    QRectF skipButtonRect() const;
    QRectF tileRect() const;
    // The holes, in this widget's pixels, at their resting place.
    std::vector<QRectF> holeRects() const;
    // The card's glass box as it shows now (it follows the content's height on a spring), in this
    // widget's pixels, and the text block's cross-fade between steps.
    double shownBoxHeight() const;
    TourTextTransition textTransition() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pose {
        SpotlightSlots slots;
        QPointF cardOrigin;
        QSizeF cardSize;
        TourCardPlacement placement;
    };
    void paintOverlay(QPainter& painter);
    void repaintOverlay();
    void placeCanvas();
    void stateChanged();
    void measure();
    void scrollTo(const std::optional<TourTarget>& target);
    void rescanSoon(double seconds);
    void frame();
    void updateMask();
    void aimGuide();
    void keepAnimating(double seconds);
    Vec2 overlayOrigin() const;
    QRectF contentRect() const;
    SpotlightSlots shownSlots() const;
    double appearedAmount() const;
    double litAmount() const;
    bool reduceMotion() const;

    Services services_;
    std::unique_ptr<DuziWelcomeTour> tour_;
    Subscription revision_;
    Subscription frames_;
    std::optional<std::optional<TourShown>> lastMeasurement_;

    // Animated geometry: where it comes from, where it goes, since when and on which spring.
    SpotlightSlots slotsFrom_, slotsTo_;
    double slotsStart_ = -1e9;
    Spring slotsSpring_{0.18, 1, 0};
    SpotlightSlots outlineTo_;
    QPointF cardFrom_, cardTo_;
    QSizeF sizeFrom_, sizeTo_;
    double cardStart_ = -1e9;
    TourCardPlacement placement_;
    TourCardModel model_;
    TourCardGeometry geometry_;
    TourCardPicture picture_;
    TourCardBox box_;
    int textStep_ = -1;
    bool textForward_ = true;
    double textChanged_ = -1e9;
    int outlineCount_ = 0;
    bool lit_ = true;
    double litChanged_ = -1e9;
    bool appeared_ = false;
    double appearedChanged_ = -1e9;
    bool nextHover_ = false;
    double hoverChanged_ = -1e9;
    bool backHover_ = false;
    double backHoverChanged_ = -1e9;
    bool placedOnce_ = false;
    int guideStep_ = -1;
    std::unique_ptr<TourGuideCursor> guide_;

    QPointer<TourOverlayCanvas> canvas_;
    QTimer frames60_;
    double animatingUntil_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
