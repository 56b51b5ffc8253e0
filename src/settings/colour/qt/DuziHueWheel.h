#pragma once
// The round disc of hues (angle, clockwise from the right) and saturations (distance from the centre)
// at the top of every colour popover. It writes a new colour through its binding on every drag step
// and keeps the brightness chosen on the shade strip. The disc is drawn once per size and kept; its
// shadow (black 0.35, radius 10, 4 down) reaches beyond the wheel, so the popover paints it.
// From the keyboard, Left and Right turn the hue and Up and Down move the saturation; assistive
// technology meets it as a dial of hue degrees whose value also says the saturation.

#include "base/Rgba.h"
#include "kit/ControlModels.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitShadowCaster.h"
#include "kit/qt/KitWidget.h"

#include <QImage>

namespace vorn {

class DuziHueWheel : public KitWidget, public KitShadowCaster, public KitAccessibleSource {
public:
    DuziHueWheel(Binding<Rgba> colour, double diameter = 168, double knobSize = 18, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // One drag step at a point in the wheel's own content units.
    void pickAt(QPointF point);
    // The disc as drawn (device pixels), for the repaint benchmark to keep warm.
    const QImage& disc();
    std::optional<KitCastShadow> castShadow() const override;
    // One step: the hue by `hueDirection`, the saturation by `saturationDirection` (each -1, 0, +1).
    void step(int hueDirection, int saturationDirection);

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;
    std::optional<KitAccessibleRange> accessibleRange() const override;
    void setAccessibleCurrent(double value) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override;

private:
    void write(const Rgba& colour);
    Binding<Rgba> colour_;
    double diameter_;
    double knobSize_;
    QImage disc_;
};

} // namespace vorn
