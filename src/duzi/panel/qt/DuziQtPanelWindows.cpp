#include "duzi/panel/qt/DuziQtPanelWindows.h"

#include "duzi/panel/qt/DuziCatcherPanel.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "toolkit/render/OverlayWindow.h"

#include <QPointer>

#include <cmath>

namespace vorn {

namespace {

// A ring's hold on the kept catcher: it answers as the catcher, and when the ring lets go the window is
// hidden, forgets the ring's click handler and is free for the next ring.
class LentCatcher final : public DuziCatcherWindow {
public:
    LentCatcher(DuziCatcherPanel& catcher, std::shared_ptr<bool> lent) : catcher_(&catcher), lent_(std::move(lent))
    {
        *lent_ = true;
    }
    ~LentCatcher() override
    {
        if (catcher_) {
            catcher_->hide();
            catcher_->setOnClick(nullptr);
        }
        *lent_ = false;
    }
    LentCatcher(const LentCatcher&) = delete;
    LentCatcher& operator=(const LentCatcher&) = delete;

    void orderBelow(DuziPanelWindow* panel) override
    {
        if (catcher_) catcher_->orderBelow(panel);
    }
    void orderOut() override
    {
        if (catcher_) catcher_->orderOut();
    }
    void fadeOut(double seconds, const DuziCloseCurve& curve) override
    {
        if (catcher_) catcher_->fadeOut(seconds, curve);
    }
    void setHiddenFromCapture(bool hidden) override
    {
        if (catcher_) catcher_->setHiddenFromCapture(hidden);
    }
    void removeContent() override
    {
        if (catcher_) catcher_->removeContent();
    }

private:
    QPointer<DuziCatcherPanel> catcher_;
    std::shared_ptr<bool> lent_;
};

} // namespace

DuziQtPanelWindows::DuziQtPanelWindows(const DuziScreenSpace& space, Scheduler& scheduler,
                                       InputOnlyCatcherMaker inputOnlyCatcher, DuziDesignPieces* pieces,
                                       DuziDesktopPictureSource desktopPicture,
                                       std::function<DuziDesktopLook()> desktopLook, DuziBackdropCapture captureBackdrop,
                                       DuziDesktopCapture captureDesktop, std::function<std::optional<bool>()> composited)
    : space_(space), scheduler_(scheduler), inputOnlyCatcher_(std::move(inputOnlyCatcher)),
      pieces_(pieces ? pieces : &plainPieces_), desktopPicture_(std::move(desktopPicture)),
      desktopLook_(std::move(desktopLook)), captureBackdrop_(std::move(captureBackdrop)),
      captureDesktop_(std::move(captureDesktop)),
      composited_(composited ? std::move(composited) : std::function<std::optional<bool>()>(x11CompositorRunning)),
      renderer_(std::make_shared<LayerRenderer>())
{
}

DuziBackdropPlan DuziQtPanelWindows::plan(DuziGlassKind glass) const
{
    return duziBackdropPlan(composited_(), glass, usesInputOnlyCatcher());
}

DuziQtPanelWindows::~DuziQtPanelWindows() = default;

std::optional<DuziDisplay> DuziQtPanelWindows::displayAt(int display) const
{
    const auto displays = space_.displays();
    if (displays.empty()) return std::nullopt;
    if (display < 0 || display >= static_cast<int>(displays.size())) display = 0;
    return displays[static_cast<std::size_t>(display)];
}

void DuziQtPanelWindows::keepCatcher(const DuziRect& frame)
{
    if (keptCatcher_ || usesInputOnlyCatcher()) return;
    keptCatcher_ = std::make_unique<DuziCatcherPanel>(frame, space_, nullptr);
    keptCatcher_->prepareBuffer();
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
    services.defaults = defaults_;
    return services;
}

std::unique_ptr<DuziPanelWindow> DuziQtPanelWindows::makePanel(DuziPanelContent content, int display)
{
    if (const auto shown = displayAt(display)) keepCatcher(shown->frame);
    const DuziGlassKind glass = content.session ? content.session->effectiveAppearance().glassKind() : DuziGlassKind::none;
    // Asked again for every ring: a compositor may have started or stopped since the last one, and a
    // new window takes the visual that suits it.
    const DuziBackdropPlan chosen = plan(glass);
    auto panel = std::make_unique<DuziHostPanel>(std::move(content), space_, chosen.translucentWindows, viewServices());
    panel->shareRenderer(renderer_);
    panel->shareSpareFrame(spareFrame_);
    if (chosen.paintsDesktop && captureDesktop_) panel->setDesktopCapture(captureDesktop_);
    if (captureBackdrop_)
        panel->setBackdropCapture([capture = captureBackdrop_, repeated = repeatedBackdrop_](
                                      const ScreenArea& pixels, Vec2 points, const std::vector<std::uint64_t>& ownWindows,
                                      DuziGlassKind glass) { return repeated->keep(capture(pixels, points, ownWindows, glass)); });
    return panel;
}

std::unique_ptr<DuziCatcherWindow> DuziQtPanelWindows::makeCatcher(int display, std::function<void()> onClick)
{
    const auto shown = displayAt(display);
    if (!shown) return nullptr;
    const DuziRect frame = shown->frame;
    if (usesInputOnlyCatcher()) {
        const ScreenFrame down = space_.toYDown(frame);
        const double scale = shown->scale;
        return inputOnlyCatcher_(
            static_cast<int>(std::lround(down.x * scale)), static_cast<int>(std::lround(down.y * scale)),
            static_cast<int>(std::lround(down.width * scale)), static_cast<int>(std::lround(down.height * scale)),
            std::move(onClick));
    }
    keepCatcher(frame);
    if (!*keptCatcherLent_) {
        keptCatcher_->place(frame, space_);
        keptCatcher_->setOnClick(std::move(onClick));
        return std::make_unique<LentCatcher>(*keptCatcher_, keptCatcherLent_);
    }
    return std::make_unique<DuziCatcherPanel>(frame, space_, std::move(onClick));
}

} // namespace vorn
