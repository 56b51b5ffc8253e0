#pragma once
// The windows of a shown ring, as the panel's logic sees them: the floating ring panel that hosts the
// ring's content, and the catcher that covers the whole display behind it and takes the clicks that
// miss the ring. Both never take the keyboard focus from the program in front. The Qt side
// (duzi/panel/qt) implements them; tests use fakes. Frames are in the global y-up screen space.

#include "duzi/panel/DuziPanelContent.h"
#include "duzi/panel/DuziRect.h"
#include "duzi/panel/DuziWarmPictures.h"

#include <functional>
#include <memory>

namespace vorn {

// A cubic Bézier easing from (0, 0) to (1, 1), by its two control points.
struct DuziCloseCurve {
    double c1x = 0.75, c1y = 0, c2x = 0.9, c2y = 0.6;
    friend bool operator==(const DuziCloseCurve&, const DuziCloseCurve&) = default;
};

class DuziPanelWindow {
public:
    virtual ~DuziPanelWindow() = default;
    // A mouse-down anywhere on the panel; the hosted content's own clicks do not see it.
    virtual void setMouseDownHandler(std::function<void()> handler) = 0;
    virtual void setFrame(const DuziRect& frame) = 0;
    virtual DuziRect frame() const = 0;
    // Lays the content out (and fills the drawing caches with those pictures) once, without showing anything.
    virtual void layoutOnce(DuziWarmPictures pictures) = 0;
    // On screen above other windows, without activating it.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    virtual double alpha() const = 0;
    // Animates the window's opacity to 0 over `seconds` along `curve`.
    virtual void fadeOut(double seconds, const DuziCloseCurve& curve) = 0;
    virtual void setHiddenFromCapture(bool hidden) = 0;
    virtual bool isHiddenFromCapture() const = 0;
    // The session announced a change: draw again.
    virtual void contentChanged() = 0;
    virtual void setContent(DuziPanelContent content) = 0;
    virtual void removeContent() = 0;
};

class DuziCatcherWindow {
public:
    virtual ~DuziCatcherWindow() = default;
    // Directly below `panel` (the bottom of the floating windows without one).
    virtual void orderBelow(DuziPanelWindow* panel) = 0;
    virtual void orderOut() = 0;
    virtual void fadeOut(double seconds, const DuziCloseCurve& curve) = 0;
    virtual void setHiddenFromCapture(bool hidden) = 0;
    virtual void removeContent() = 0;
};

class DuziPanelWindows {
public:
    virtual ~DuziPanelWindows() = default;
    // A ring panel on the display with that index (of DuziScreenSpace::displays), hosting `content`.
    virtual std::unique_ptr<DuziPanelWindow> makePanel(DuziPanelContent content, int display) = 0;
    // A catcher over the whole display; any mouse button pressed on it calls `onClick`.
    virtual std::unique_ptr<DuziCatcherWindow> makeCatcher(int display, std::function<void()> onClick) = 0;
};

} // namespace vorn
