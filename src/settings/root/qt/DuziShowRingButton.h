#pragma once
// "Show the ring" in the window's top-trailing corner: a plain text button with no background of its
// own, that puts the edited ring on screen. A button to assistive technology and one Tab stop.

#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziShowRingButton : public KitWidget, public KitAccessibleSource {
public:
    explicit DuziShowRingButton(std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    std::function<void()> action_;
};

} // namespace vorn
