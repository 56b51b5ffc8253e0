#pragma once
// A thin bar of hues with a round knob: it chooses a hue (always written at saturation 0.84 and full
// brightness). To assistive technology it is one adjustable "Prism hue" reading degrees; its steps
// wrap round.

#include "base/Rgba.h"
#include "kit/ControlModels.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziHueBar : public KitWidget, public KitAccessibleSource {
public:
    DuziHueBar(Binding<Rgba> colour, double width = 112, double knob = 12, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void dragTo(double x);
    void step(int direction);
    QString accessibilityValue() const;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;
    std::optional<KitAccessibleRange> accessibleRange() const override;
    void setAccessibleCurrent(double value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    void write(const Rgba& colour);
    double hue() const;
    Binding<Rgba> colour_;
    double width_;
    double knob_;
};

} // namespace vorn
