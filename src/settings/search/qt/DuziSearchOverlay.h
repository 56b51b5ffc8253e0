#pragma once
// The floating search over the settings window: a dimming scrim over everything (one click on it
// closes the search) and the search panel on floating glass, at most 540 wide, 14 from the sides and
// 58 from the top. A new overlay (and so a new panel) is made every time the search opens. It comes
// and goes with a fade; the panel (glass and field together) arrives from 98% of its size, hanging
// from the middle of its top edge, and 8 above its place, and goes back the same way.

#include "kit/qt/KitWidget.h"
#include "settings/search/DuziSearchPanelState.h"
#include "toolkit/animation/Animated.h"

#include <QTransform>

namespace vorn {

class DuziPanelMotionEffect;
class DuziSidebarSearchField;
class Scheduler;
class KitAnimator;

class DuziSearchOverlay : public KitWidget {
public:
    static constexpr double kAwayScale = 0.98;
    static constexpr double kAwayShift = -8; // content units, up

    // `scheduler` times the panel's scroll indicator and must outlive the overlay.
    DuziSearchOverlay(DuziSearchPanelState::Outward outward, Scheduler& scheduler, QWidget* parent);

    DuziSidebarSearchField* panel() const { return panel_; }
    // The glass card around the panel, in content units.
    QRectF cardRect() const;
    // The card as drawn now: smaller and higher while the panel arrives or goes.
    QRectF drawnCardRect() const;
    // The overlay fades in and the panel moves into its place with `animation`.
    void arrive(const Animation& animation);
    // The overlay fades out and the panel moves away; it takes no clicks and is deleted at the end.
    void depart(const Animation& animation);
    // 0 away (and transparent), 1 in place, as drawn now.
    double placed() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void moveTo(double target, const Animation& animation);
    bool stepMotion(double now);
    // The card's transform about the middle of its top edge for `placed`, in content units.
    QTransform motionOf(double placed) const;

    std::function<void()> dismiss_;
    DuziSidebarSearchField* panel_;
    Animated<double> placed_{1.0};
    KitAnimator* animator_ = nullptr;
    DuziPanelMotionEffect* motion_ = nullptr;
    bool leaving_ = false;
};

} // namespace vorn
