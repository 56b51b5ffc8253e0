#pragma once
// The catcher behind the ring where windows can be see-through: a window over the whole display,
// filled with black at alpha 0.004 (nothing to the eye, but it takes clicks), never taking the
// keyboard focus. Any mouse button pressed on it reports a click outside the ring.

#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"

#include <QWidget>

#include <functional>

namespace vorn {

class DuziCatcherPanel final : public QWidget, public DuziCatcherWindow {
public:
    DuziCatcherPanel(const DuziRect& displayFrame, const DuziScreenSpace& space, std::function<void()> onClick);

    void orderBelow(DuziPanelWindow* panel) override;
    void orderOut() override { hide(); }
    void fadeOut(double, const DuziCloseCurve&) override {} // it shows nothing to fade
    void setHiddenFromCapture(bool) override {}
    void removeContent() override { onClick_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

} // namespace vorn
