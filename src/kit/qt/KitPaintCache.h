#pragma once
// A widget's picture that changes only with a few values: painted once into an image at the target's
// pixel ratio, then copied on every repaint until the widget's size, the pixel ratio or the key
// changes. Cards, row texts, switches at rest and the window background repaint far more often
// (hover, scrolling, a glow passing) than they change.

#include <QImage>

#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace vorn {

class KitPaintCache {
public:
    // Draws the cached picture at the widget's origin; `paint` draws it in content units (under the
    // 1.12 scale) when the cache is stale. `painter` may carry any transform: the picture is copied
    // in the widget's own pixels.
    void draw(QPainter& painter, const QWidget& widget, std::vector<double> key, const std::function<void(QPainter&)>& paint);
    void invalidate() { key_.clear(); }
    // How many times the picture was painted (for tests).
    int paints() const { return paints_; }

private:
    QImage image_;
    std::vector<double> key_;
    int paints_ = 0;
};

} // namespace vorn
