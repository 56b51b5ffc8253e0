#pragma once
// The floating window that shows a ring: frameless, above other windows, out of the task bar, and
// never taking the keyboard focus from the program in front (the ring's keys come through a keyboard
// grab instead). It hosts the ring view, made anew from the session whenever the session changes, and
// reports every mouse press on it to the controller, which decides from the hover state what the click
// means; once it fades out it takes no press. Where no compositor can show a see-through window it is
// opaque, paints the desktop read behind it under the ring, and is cut to the ring's outline and the room
// its caption can take (so a still of the desktop covers no more than that, and the caption below the ring
// is never cut away).

#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziPointerLight.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "platform/ScreenBackdrop.h"

#include <QPropertyAnimation>

#include <memory>

namespace vorn {

// Reads and prepares what the screen shows behind a window (its area in the display server's pixels,
// its size in points) for the ring's glass, leaving out the given windows; none when nothing could be read.
using DuziBackdropCapture = std::function<std::shared_ptr<const DuziMaterialBackdrop>(
    const ScreenArea& pixels, Vec2 points, const std::vector<std::uint64_t>& ownWindows, DuziGlassKind glass)>;
// Reads what the screen shows behind a window at full size (its area in the display server's pixels),
// leaving out the given windows; a null image when nothing could be read.
using DuziDesktopCapture = std::function<QImage(const ScreenArea& pixels, const std::vector<std::uint64_t>& ownWindows)>;

class DuziHostPanel final : public DuziViewWidget, public DuziPanelWindow {
public:
    DuziHostPanel(DuziPanelContent content, const DuziScreenSpace& space, bool translucent, DuziViewServices services);
    // The ring's outline with its caption's room, in the panel's coordinates, for cutting the window where
    // it cannot be see-through.
    static Path outline(const DuziPanelContent& content);
    ~DuziHostPanel() override;

    void setMouseDownHandler(std::function<void()> handler) override { onMouseDown_ = std::move(handler); }
    void setFrame(const DuziRect& frame) override;
    DuziRect frame() const override { return frame_; }
    void layoutOnce(DuziWarmPictures pictures) override;
    // Fills the drawing caches with the ring's opening frames alone, without showing anything.
    void warmOpening();
    void orderFront() override;
    void orderOut() override;
    bool isVisible() const override { return QWidget::isVisible(); }
    double alpha() const override { return windowOpacity(); }
    void fadeOut(double seconds, const DuziCloseCurve& curve) override;
    void setHiddenFromCapture(bool hidden) override { hiddenFromCapture_ = hidden; }
    bool isHiddenFromCapture() const override { return hiddenFromCapture_; }
    void contentChanged() override { showSession(); }
    void setContent(DuziPanelContent content) override;
    void removeContent() override;
    // A ring whose glass is frost or liquid captures what lies behind it just before it is shown.
    void setBackdropCapture(DuziBackdropCapture capture) { captureBackdrop_ = std::move(capture); }
    // A panel that cannot be see-through reads the desktop behind it just before it is shown and paints
    // it under the ring.
    void setDesktopCapture(DuziDesktopCapture capture) { captureDesktop_ = std::move(capture); }
    bool translucent() const { return translucent_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Hands the view a new value made from the session.
    void showSession();
    void captureBackdrop();
    // Whether the window takes the pointer's presses or lets them through to what lies under it.
    void takesInput(bool takes);

    DuziPanelContent content_;
    const DuziScreenSpace& space_;
    bool translucent_;
    DuziRect frame_;
    std::function<void()> onMouseDown_;
    bool hiddenFromCapture_ = false;
    std::unique_ptr<QPropertyAnimation> fade_;
    DuziBackdropCapture captureBackdrop_;
    DuziDesktopCapture captureDesktop_;
    const DuziPointerLight* watchedLight_ = nullptr;
    Subscription lightWatch_;
};

} // namespace vorn
