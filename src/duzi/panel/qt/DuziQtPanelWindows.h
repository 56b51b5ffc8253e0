#pragma once
// The ring's windows on a Linux desktop: the host panel and, behind it, a see-through catcher window
// where a compositor runs, or, where none does, the input-only catcher the program hands in (a
// see-through window would show black there).

#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziViewServices.h"
#include "toolkit/render/LayerRenderer.h"

#include <functional>
#include <memory>

namespace vorn {

class Scheduler;

class DuziQtPanelWindows final : public DuziPanelWindows {
public:
    // Makes a catcher over an area in the display server's pixels (y down) that reports each press.
    using InputOnlyCatcherMaker = std::function<std::unique_ptr<DuziCatcherWindow>(
        int x, int y, int width, int height, std::function<void()> onClick)>;

    // Without `inputOnlyCatcher` the Qt catcher is used everywhere; without `pieces` the ring view draws
    // with the plain stand-in pieces; without `desktopLook` rings stay in the dark scheme.
    // `space`, `scheduler` and `pieces` must outlive this object.
    DuziQtPanelWindows(const DuziScreenSpace& space, Scheduler& scheduler, InputOnlyCatcherMaker inputOnlyCatcher = {},
                       DuziDesignPieces* pieces = nullptr, DuziDesktopPictureSource desktopPicture = {},
                       std::function<DuziDesktopLook()> desktopLook = {}, DuziBackdropCapture captureBackdrop = {});

    std::unique_ptr<DuziPanelWindow> makePanel(DuziPanelContent content, int display) override;
    std::unique_ptr<DuziCatcherWindow> makeCatcher(int display, std::function<void()> onClick) override;

    bool translucent() const { return translucent_; }

private:
    DuziViewServices viewServices() const;

    const DuziScreenSpace& space_;
    Scheduler& scheduler_;
    InputOnlyCatcherMaker inputOnlyCatcher_;
    DuziPlainDesignPieces plainPieces_;
    DuziDesignPieces* pieces_;
    DuziDesktopPictureSource desktopPicture_;
    std::function<DuziDesktopLook()> desktopLook_;
    DuziBackdropCapture captureBackdrop_;
    bool translucent_;
    // One cache for every ring panel: the prewarmed rasters serve the first frame after a hot key.
    std::shared_ptr<LayerRenderer> renderer_;
};

} // namespace vorn
