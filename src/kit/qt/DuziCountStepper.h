#pragma once
// A whole-number counter: a pill with a minus button, the value and a plus button. Steps go through
// the binding, pulled into the range; at a bound the button still clicks and leaves the value. A
// locked stepper is dimmed and takes no clicks. To the keyboard and assistive technology it is a spin
// box: the arrows (up and right add one) and the bus's increase and decrease step it, unless locked;
// its value is always the number, whatever text is shown.

#include "kit/ControlModels.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <optional>

namespace vorn {

class DuziCountStepper : public KitWidget, public KitAccessibleSource {
public:
    DuziCountStepper(Binding<int> value, int lower, int upper, QWidget* parent = nullptr);

    void setLocked(bool locked);
    void setCompact(bool compact);
    void setValueText(std::optional<QString> text);
    // The name assistive technology reads for the counter.
    void setTitle(const QString& title);
    // A fixed least width for the reading, content units (else 52, or 0 when compact).
    void setReadingWidth(std::optional<double> width);
    // Stretches to the width offered: the reading takes the room and the buttons sit at the ends.
    void setFillsWidth(bool fills);
    // A floating glass pill instead of the field surface (over pictures, like the history buttons).
    void setGlassPill(bool glass);
    // Which step button the pointer is over: -1 minus, +1 plus, 0 neither.
    int hoveredButton() const { return hoveredButton_; }
    void step(int delta);

    QString shownText() const;
    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;
    std::optional<KitAccessibleRange> accessibleRange() const override;
    void setAccessibleCurrent(double value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverChanged() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    double buttonSize() const { return compact_ ? 18 : 24; }
    double padding() const { return compact_ ? 2 : 3; }
    double readingWidth() const;
    void applySize();
    void setHoveredButton(int button);

    Binding<int> value_;
    StepperRules rules_;
    bool compact_ = false;
    std::optional<QString> valueText_;
    std::optional<double> fixedReadingWidth_;
    bool fillsWidth_ = false;
    bool glassPill_ = false;
    int hoveredButton_ = 0;
    Animated<double> minusLight_{0.0};
    Animated<double> plusLight_{0.0};
};

} // namespace vorn
