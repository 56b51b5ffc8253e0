#pragma once
// The round disc of hues (angle, clockwise from the right) and saturations (distance from the centre)
// at the top of every colour popover. It writes a new colour through its binding on every drag step
// and keeps the brightness chosen on the shade strip. The disc is drawn once per size and kept; its
// shadow (black 0.35, radius 10, 4 down) reaches beyond the wheel, so the popover paints it.

#include "base/Rgba.h"
#include "kit/ControlModels.h"
#include "kit/qt/KitShadowCaster.h"
#include "kit/qt/KitWidget.h"

#include <QImage>

namespace vorn {

class DuziHueWheel : public KitWidget, public KitShadowCaster {
public:
    DuziHueWheel(Binding<Rgba> colour, double diameter = 168, double knobSize = 18, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // One drag step at a point in the wheel's own content units.
    void pickAt(QPointF point);
    // The disc as drawn (device pixels), for the repaint benchmark to keep warm.
    const QImage& disc();
    std::optional<KitCastShadow> castShadow() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Binding<Rgba> colour_;
    double diameter_;
    double knobSize_;
    QImage disc_;
};

} // namespace vorn
