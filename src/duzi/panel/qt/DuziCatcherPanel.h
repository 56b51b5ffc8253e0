#pragma once
// The catcher behind the ring where windows can be see-through: a window over the whole display,
// filled with black at alpha 0.004 (nothing to the eye, but it takes clicks), never taking the
// keyboard focus. Any mouse button pressed on it reports a click outside the ring.
//
// Its pixels cover the display, so a new window's first paint fills a buffer of the display's size
// that the system has yet to hand over page by page: the ring's windows keep one catcher from ring to
// ring (see DuziQtPanelWindows) and fill its buffer once at launch (`prepareBuffer`).

#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"

#include <QWidget>

#include <functional>

class QPainter;

namespace vorn {

class DuziCatcherPanel final : public QWidget, public DuziCatcherWindow {
public:
    DuziCatcherPanel(const DuziRect& displayFrame, const DuziScreenSpace& space, std::function<void()> onClick);

    // Covers this display frame from now on.
    void place(const DuziRect& displayFrame, const DuziScreenSpace& space);
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Paints the window's buffer once without showing the window, so that its memory is in place
    // before the first ring shows it.
    void prepareBuffer();

    void orderBelow(DuziPanelWindow* panel) override;
    void orderOut() override { hide(); }
    // It shows nothing to fade: it leaves at once, so a click made while the ring fades out reaches
    // the window under it instead of a catcher whose ring is already closing.
    void fadeOut(double, const DuziCloseCurve&) override { hide(); }
    void setHiddenFromCapture(bool) override {}
    void removeContent() override { onClick_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fill(QPainter& painter, const QRect& area) const;

    std::function<void()> onClick_;
};

} // namespace vorn
