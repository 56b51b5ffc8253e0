#pragma once
// The catcher where no compositor runs: an input-only X window over the display, which has no
// pixels to show black, stacked right below the ring panel.

#include "duzi/panel/DuziPanelWindows.h"
#include "platform/x11/X11InputCatcher.h"

#include <functional>
#include <memory>

namespace vorn {

class DuziInputOnlyCatcher final : public DuziCatcherWindow {
public:
    DuziInputOnlyCatcher(X11Connection& connection, int x, int y, int width, int height, std::function<void()> onClick);
    ~DuziInputOnlyCatcher() override;

    void orderBelow(DuziPanelWindow* panel) override;
    void orderOut() override { catcher_->hide(); }
    // It has nothing to fade: it leaves at once, so a click made while the ring fades out reaches the
    // window under it.
    void fadeOut(double, const DuziCloseCurve&) override { catcher_->hide(); }
    void setHiddenFromCapture(bool) override {}
    void removeContent() override { *onClick_ = nullptr; }

private:
    std::shared_ptr<std::function<void()>> onClick_;
    std::unique_ptr<X11InputCatcher> catcher_;
};

} // namespace vorn
