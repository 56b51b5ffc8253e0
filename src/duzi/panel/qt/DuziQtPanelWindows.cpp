#include "duzi/panel/qt/DuziQtPanelWindows.h"

#include "duzi/panel/qt/DuziCatcherPanel.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "toolkit/render/OverlayWindow.h"

#include <cmath>

namespace vorn {

DuziQtPanelWindows::DuziQtPanelWindows(const DuziScreenSpace& space, Scheduler& scheduler,
                                       InputOnlyCatcherMaker inputOnlyCatcher, DuziDesignPieces* pieces,
                                       DuziDesktopPictureSource desktopPicture,
                                       std::function<DuziDesktopLook()> desktopLook, DuziBackdropCapture captureBackdrop)
    : space_(space), scheduler_(scheduler), inputOnlyCatcher_(std::move(inputOnlyCatcher)),
      pieces_(pieces ? pieces : &plainPieces_), desktopPicture_(std::move(desktopPicture)),
      desktopLook_(std::move(desktopLook)), captureBackdrop_(std::move(captureBackdrop)),
      translucent_(x11CompositorRunning().value_or(true)), renderer_(std::make_shared<LayerRenderer>())
{
}

DuziViewServices DuziQtPanelWindows::viewServices() const
{
    DuziViewServices services{scheduler_, *pieces_};
    const DuziScreenSpace* space = &space_;
    services.displays = [space] { return space->displays(); };
    services.mouseLocation = [space]() -> std::optional<DuziPoint> {
        const auto sample = space->pointer();
        if (!sample) return std::nullopt;
        return sample->position;
    };
    services.desktopPicture = desktopPicture_;
    services.desktopLook = desktopLook_;
    return services;
}

std::unique_ptr<DuziPanelWindow> DuziQtPanelWindows::makePanel(DuziPanelContent content, int)
{
    auto panel = std::make_unique<DuziHostPanel>(std::move(content), space_, translucent_, viewServices());
    panel->shareRenderer(renderer_);
    panel->setBackdropCapture(captureBackdrop_);
    return panel;
}

std::unique_ptr<DuziCatcherWindow> DuziQtPanelWindows::makeCatcher(int display, std::function<void()> onClick)
{
    const auto displays = space_.displays();
    if (display < 0 || display >= static_cast<int>(displays.size())) {
        if (displays.empty()) return nullptr;
        display = 0;
    }
    const DuziRect frame = displays[static_cast<std::size_t>(display)].frame;
    if (!translucent_ && inputOnlyCatcher_) {
        const ScreenFrame down = space_.toYDown(frame);
        const double scale = displays[static_cast<std::size_t>(display)].scale;
        return inputOnlyCatcher_(
            static_cast<int>(std::lround(down.x * scale)), static_cast<int>(std::lround(down.y * scale)),
            static_cast<int>(std::lround(down.width * scale)), static_cast<int>(std::lround(down.height * scale)),
            std::move(onClick));
    }
    return std::make_unique<DuziCatcherPanel>(frame, space_, std::move(onClick));
}

} // namespace vorn
