#pragma once
// Where the tour's overlay is drawn: a sibling laid just under the overlay's input widget, the same
// size, that mouse events pass through. The input widget can then leave holes out of its input
// region (its mask) without the mask also cutting what is drawn: a card's shadow falling over a
// hole keeps its soft edge.

#include <QWidget>

#include <functional>

namespace vorn {

class TourOverlayCanvas : public QWidget {
public:
    using Painter = std::function<void(QPainter&)>;
    TourOverlayCanvas(QWidget* parent, Painter paint);

    // Takes the input widget's place and size, just under it.
    void follow(QWidget* input);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter paint_;
};

} // namespace vorn
