#pragma once
// A capsule call to action with a round arrow at its end: 42 high, the title on the leading side and
// the run arrow, whose arrow slides out and back in while the pointer is over the pill.

#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VDArrowPill : public KitWidget, public KitAccessibleSource {
public:
    VDArrowPill(QString title, bool filled, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // How far the arrow has slid (0 at rest, 1 while hovered).
    double arrowProgress() const;

    QSize sizeHint() const override { return pixels(240, 42); }

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverChanged() override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    QString title_;
    bool filled_;
    std::function<void()> action_;
    Animated<double> active_{0.0};
    KitAnimator* animator_;
};

} // namespace vorn
