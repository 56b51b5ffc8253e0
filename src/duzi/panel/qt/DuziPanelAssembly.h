#pragma once
// The ring panel as the program assembles it on Linux: the screen space over the desktop's screens
// and the X server's pointer, the Qt windows, the keyboard grab on the platform's X connection and the
// haptics that do nothing, around one DuziPanelController. The program makes one on first use and
// hands `panel()` to whoever opens rings; the host adapts its log, sounds and feedback switches.

#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"

#include <memory>

namespace vorn {

class X11Connection;

class DuziPanelAssembly {
public:
    // `connection` may be null (no X11 display): the ring then shows but gets no keys. Everything
    // given must outlive the assembly.
    DuziPanelAssembly(DuziPanelHost& host, Scheduler& scheduler, const ScreenInfo& screens, PointerQuery& pointer,
                      X11Connection* connection, std::function<void(const DuziAction&)> activate);
    ~DuziPanelAssembly();

    DuziPanelController& panel() { return *controller_; }

private:
    DuziScreenSpace space_;
    DuziQtPanelWindows windows_;
    std::unique_ptr<KeyboardGrab> keyboard_;
    DuziNoHaptics haptics_;
    std::unique_ptr<DuziPanelController> controller_;
};

} // namespace vorn
