#pragma once
// The ring's windows on a Linux desktop: the host panel and, behind it, the catcher. How they show the
// desktop is chosen for each ring from whether a compositor runs at that moment (DuziBackdropPlan): a
// see-through panel where one does, else an opaque one painting the desktop read behind it. The catcher
// is the input-only one the program hands in wherever there is one (it has no pixels a compositor coming
// or going could turn black), else a see-through window.
//
// The see-through catcher is kept from ring to ring and handed out while no ring holds it (a ring that
// fades out may still hold it when the next opens; that ring gets a window of its own): filling a new
// window of the display's size costs the first frame more than the ring itself. The first panel made
// (the launch's prewarm) makes it and fills its buffer, unseen.

#include "duzi/panel/DuziBackdropPlan.h"
#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziRepeatedBackdrop.h"
#include "duzi/view/DuziViewServices.h"
#include "toolkit/render/LayerRenderer.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class Defaults;

class DuziCatcherPanel;
class Scheduler;

class DuziQtPanelWindows final : public DuziPanelWindows {
public:
    // Makes a catcher over an area in the display server's pixels (y down) that reports each press.
    using InputOnlyCatcherMaker = std::function<std::unique_ptr<DuziCatcherWindow>(
        int x, int y, int width, int height, std::function<void()> onClick)>;

    // Without `inputOnlyCatcher` the Qt catcher is used everywhere; without `pieces` the ring view draws
    // with the plain stand-in pieces; without `desktopLook` rings stay in the dark scheme.
    // `space`, `scheduler` and `pieces` must outlive this object.
    // Without `composited` the display Qt draws on is asked at each ring.
    DuziQtPanelWindows(const DuziScreenSpace& space, Scheduler& scheduler, InputOnlyCatcherMaker inputOnlyCatcher = {},
                       DuziDesignPieces* pieces = nullptr, DuziDesktopPictureSource desktopPicture = {},
                       std::function<DuziDesktopLook()> desktopLook = {}, DuziBackdropCapture captureBackdrop = {},
                       DuziDesktopCapture captureDesktop = {}, std::function<std::optional<bool>()> composited = {});
    ~DuziQtPanelWindows() override;

    std::unique_ptr<DuziPanelWindow> makePanel(DuziPanelContent content, int display) override;
    std::unique_ptr<DuziCatcherWindow> makeCatcher(int display, std::function<void()> onClick) override;

    // Whether a panel made now would be see-through.
    bool translucent() const { return plan(DuziGlassKind::none).translucentWindows; }
    // How a ring with that glass would show the desktop if it opened now.
    DuziBackdropPlan plan(DuziGlassKind glass) const;
    // The renderer every ring panel draws with (its cache is what the prewarm fills).
    const LayerRenderer& renderer() const { return *renderer_; }

    // Where the rings read the user's settings that live outside their configuration (the halo design's
    // hover variant); none reads every such setting as its standard. Must outlive this object.
    void readSettingsFrom(const Defaults* defaults) { defaults_ = defaults; }

    // The kept see-through catcher (none before the first panel or where the input-only one serves).
    const DuziCatcherPanel* keptCatcher() const { return keptCatcher_.get(); }

private:
    DuziViewServices viewServices() const;
    bool usesInputOnlyCatcher() const { return static_cast<bool>(inputOnlyCatcher_); }
    // The display by index (the first display for an index out of range); none without displays.
    std::optional<DuziDisplay> displayAt(int display) const;
    // Makes the kept catcher over `frame` (and fills its buffer) when there is none yet.
    void keepCatcher(const DuziRect& frame);

    const DuziScreenSpace& space_;
    Scheduler& scheduler_;
    InputOnlyCatcherMaker inputOnlyCatcher_;
    DuziPlainDesignPieces plainPieces_;
    DuziDesignPieces* pieces_;
    DuziDesktopPictureSource desktopPicture_;
    std::function<DuziDesktopLook()> desktopLook_;
    DuziBackdropCapture captureBackdrop_;
    DuziDesktopCapture captureDesktop_;
    std::function<std::optional<bool>()> composited_;
    const Defaults* defaults_ = nullptr;
    // The last capture, handed out again while the desktop behind the rings shows the same (shared with
    // every panel's capture, which may outlive this object).
    std::shared_ptr<DuziRepeatedBackdrop> repeatedBackdrop_ = std::make_shared<DuziRepeatedBackdrop>();
    // The frame image the last ring panel left (the launch's prewarm makes one), for the next ring's first frame.
    std::shared_ptr<QImage> spareFrame_ = std::make_shared<QImage>();
    // One cache for every ring panel: the prewarmed rasters serve the first frame after a hot key.
    std::shared_ptr<LayerRenderer> renderer_;
    std::unique_ptr<DuziCatcherPanel> keptCatcher_;
    // Whether a ring holds the kept catcher now; shared with the handle that ring holds.
    std::shared_ptr<bool> keptCatcherLent_ = std::make_shared<bool>(false);
};

} // namespace vorn
