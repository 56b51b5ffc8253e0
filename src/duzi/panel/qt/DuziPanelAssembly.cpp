#include "duzi/panel/qt/DuziPanelAssembly.h"

namespace vorn {

DuziPanelAssembly::DuziPanelAssembly(DuziPanelHost& host, DuziLog& log, Scheduler& scheduler, const ScreenInfo& screens,
                                     PointerQuery& pointer, PointerWarp* pointerWarp, KeyboardGrab& keyboard,
                                     DuziQtPanelWindows::InputOnlyCatcherMaker inputOnlyCatcher,
                                     std::function<void(const DuziAction&)> activate,
                                     DuziDesktopPictureSource desktopPicture, DuziRingLook look)
    : space_(screens, pointer, pointerWarp),
      windows_(space_, scheduler, std::move(inputOnlyCatcher), look.pieces, std::move(desktopPicture),
               std::move(look.desktopLook), std::move(look.captureBackdrop), std::move(look.captureDesktop),
               std::move(look.composited))
{
    windows_.readSettingsFrom(look.defaults);
    controller_ = std::make_unique<DuziPanelController>(
        DuziPanelServices{host, log, scheduler, space_, windows_, keyboard, haptics_}, std::move(activate));
}

DuziPanelAssembly::~DuziPanelAssembly()
{
    controller_.reset(); // ends the grab and the sampler before the services go
}

} // namespace vorn
