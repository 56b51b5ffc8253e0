#pragma once
// The settings switch: a 50 × 30 track with a sliding knob. It never owns its value: a click writes
// the flipped value through its binding and slides the knob with a spring; a change made elsewhere
// (refresh) moves the knob at once, without the spring.

#include "kit/ControlModels.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPaintCache.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class VDToggle : public KitWidget, public KitAccessibleSource {
public:
    explicit VDToggle(Binding<bool> value, QWidget* parent = nullptr);

    // Reads the binding again (after an outside change).
    void refresh();
    // The knob's place: 0 at the leading end, 1 at the trailing end.
    double knobPosition() const;
    bool animating() const;
    // Draws the switch smaller or larger (the app tiles show it at about half size); 1 by default.
    void setScale(double scale);

    QSize sizeHint() const override { return pixels(50 * scale_, 30 * scale_); }

    // Flips the value through the binding, as a click does (nothing while disabled).
    void flip();
    bool isOn() const { return value_.get(); }
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    Binding<bool> value_;
    Animated<double> knob_;
    KitAnimator* animator_;
    KitPaintCache resting_;
    double scale_ = 1;
};

} // namespace vorn
