#pragma once
// What the update section's small buttons share: their own pointer-over state (also while they do
// not act, so a disabled button still takes its hover look), the pointing-hand cursor pushed only by
// a button that acts and popped only by the button that pushed it, the press that darkens the face
// by 0.08 for 0.12 s, and the action when a click ends on the button.

#include "kit/FineTuneGroup.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VornHoverButton : public KitWidget, public KitAccessibleSource {
public:
    explicit VornHoverButton(QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // A button that does not act draws dimmed, ignores clicks and sets no cursor.
    void setActive(bool active);
    bool active() const { return active_; }
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    // 0 at rest, 1 with the pointer over it, eased.
    double hover() const;
    // The darkening of a held button, 0 up to 0.08, eased.
    double pressDarkening() const;
    // Whether this button's cursor push is on the stack.
    bool holdsCursor() const { return cursor_.hovering(); }
    // Runs what a completed click runs (the turn of a reload arrow first).
    void click();

    // A button to assistive technology, named by its owner (else by its tooltip), pressed as a click.
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The hover's animation; an ease-out of 0.14 s unless a button says otherwise.
    virtual Animation hoverAnimation() const;
    virtual void clicked() {}
    void setPointerOver(bool over, bool animated);

private:
    std::function<void()> action_;
    bool active_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    Animated<double> hover_{0.0};
    Animated<double> press_{0.0};
    HoverCursor cursor_;
};

} // namespace vorn
