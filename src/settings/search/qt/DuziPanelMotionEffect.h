#pragma once
// Draws a widget (with its children) faded, shrunk about the middle of its top edge and moved up or
// down, the way the search panel arrives and goes. Fully opaque at a scale of 1 and no shift it draws
// the widget as is. One effect does all three: Qt cannot nest a fade of the parent around it.

#include <QGraphicsEffect>

namespace vorn {

class DuziPanelMotionEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    // `shift` in device pixels, negative is up.
    void setMotion(double opacity, double scale, double shift);
    double opacity() const { return opacity_; }
    double scale() const { return scale_; }
    double shift() const { return shift_; }

    QRectF boundingRectFor(const QRectF& source) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QTransform transformFor(const QRectF& source) const;

    double opacity_ = 1;
    double scale_ = 1;
    double shift_ = 0;
};

} // namespace vorn
