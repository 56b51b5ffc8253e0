#pragma once
// Draws a widget (with its children) faded and scaled about its centre: how a counter enters and
// leaves the row along the preview card. At full opacity and a scale of 1 it draws the widget as is.

#include <QGraphicsEffect>

namespace vorn {

class DuziScaleFadeEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setLook(double opacity, double scale);
    double opacity() const { return opacity_; }
    double scale() const { return scale_; }

protected:
    void draw(QPainter* painter) override;

private:
    double opacity_ = 1;
    double scale_ = 1;
};

} // namespace vorn
