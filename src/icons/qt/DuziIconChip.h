#pragma once
// The chip that shows a slot's icon as the ring draws it under the pointer: the slot glyph at 8.1/7 of
// its size, white ink, in a dark circle with a light edge. The chooser's button around it carries the
// label and the action.

#include "duzi/view/DuziSlotGlyph.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziIconChip : public KitWidget, public KitAccessibleSource {
public:
    static constexpr double side = 36;
    static constexpr double glyphScale = 8.1 / 7;

    explicit DuziIconChip(QWidget* parent = nullptr);
    void setSlot(const DuziAction& action, const DuziConfiguration& config);
    void setAction(std::function<void()> pressed) { pressed_ = std::move(pressed); }
    // The glyph the chip draws.
    DuziSlotGlyph glyph() const;
    QSize sizeHint() const override { return pixels(side, side); }

    // A button to assistive technology that presses as a click does; it offers nothing without an action.
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DuziAction action_;
    DuziConfiguration config_;
    std::function<void()> pressed_;
};

} // namespace vorn
