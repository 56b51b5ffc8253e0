#pragma once
// The strip under the hue wheel that sets a colour's brightness (0.12 to 1) and keeps its hue and
// saturation. To assistive technology it is one adjustable "Shade" reading a percentage.

#include "base/Rgba.h"
#include "kit/ControlModels.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziShadeStrip : public KitWidget, public KitAccessibleSource {
public:
    DuziShadeStrip(Binding<Rgba> colour, double width = 168, double knob = 16, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void dragTo(double x);
    // One accessibility step: +1 brighter, −1 darker.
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
    Binding<Rgba> colour_;
    double width_;
    double knob_;
};

} // namespace vorn
