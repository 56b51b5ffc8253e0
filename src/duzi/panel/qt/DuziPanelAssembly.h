#pragma once
// The ring panel as the program assembles it on Linux: the screen space over the desktop's screens,
// pointer and pointer warp, the Qt windows, the platform's keyboard grab and the haptics that do
// nothing, around one DuziPanelController. The program makes one on first use and hands `panel()` to whoever opens
// rings; the host adapts its sounds and feedback switches.

#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"

#include <memory>

namespace vorn {

// The designs' pieces and the desktop's look the rings are drawn with (none: the plain pieces, dark).
struct DuziRingLook {
    DuziDesignPieces* pieces = nullptr;
    std::function<DuziDesktopLook()> desktopLook{};
    // Reads what lies behind a ring with glass when it opens (none: glass shows its tint alone).
    DuziBackdropCapture captureBackdrop{};
    // Reads the desktop behind a ring whose window cannot be see-through (none: it shows black there).
    DuziDesktopCapture captureDesktop{};
    // Whether a compositing manager runs now (none: asked of the display Qt draws on).
    std::function<std::optional<bool>()> composited{};
    // Where the rings read the settings kept outside their configuration (none: the standard ones).
    const Defaults* defaults = nullptr;
};

class DuziPanelAssembly {
public:
    // Everything given by reference must outlive the assembly, and so must `look.pieces`.
    DuziPanelAssembly(DuziPanelHost& host, DuziLog& log, Scheduler& scheduler, const ScreenInfo& screens,
                      PointerQuery& pointer, PointerWarp* pointerWarp, KeyboardGrab& keyboard,
                      DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher,
                      std::function<void(const DuziAction&)> activate,
                      DuziDesktopPictureSource desktopPicture = {}, DuziRingLook look = {});
    ~DuziPanelAssembly();

    DuziPanelController& panel() { return *controller_; }

private:
    DuziScreenSpace space_;
    DuziQtPanelWindows windows_;
    DuziNoHaptics haptics_;
    std::unique_ptr<DuziPanelController> controller_;
};

} // namespace vorn
