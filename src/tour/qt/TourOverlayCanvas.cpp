/*
 * Draws through the callback given at construction, while follow() copies another widget's
 * geometry and visibility onto this one.
 */
#include "tour/qt/TourOverlayCanvas.h"

#include <QPainter>

namespace vorn {

TourOverlayCanvas::TourOverlayCanvas(QWidget* parent, Painter paint) : QWidget(parent), paint_(std::move(paint))
{
    setObjectName("vorn-welcome-tour-canvas");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TourOverlayCanvas::follow(QWidget* input)
{
    if (geometry() != input->geometry()) setGeometry(input->geometry());
    setVisible(input->isVisible());
    // stackUnder only works between siblings, so `input` must share this widget's parent.
    stackUnder(input);
}

void TourOverlayCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_(painter);
}

} // namespace vorn
