#pragma once
// The screen behind an area on X11, read on the program's own connection. Without a compositing
// manager (_NET_WM_CM_S<n> unowned) the root window's image is what the screen shows. With one the
// root may hold only the background, so the picture is built: the desktop picture, then every viewable
// top-level window that meets the area, bottom to top, each read over its part, leaving out the ring
// panel's own windows (and the window-manager frames around them). Pixels come through shared memory
// where the server offers it; a reduced capture of the root is shrunk by the server before it is read.

#include "platform/ScreenBackdrop.h"

#include <memory>

namespace vorn {

class X11Connection;
class DesktopPicture;

class X11SharedImage;
class X11ServerReduction;
class X11CompositorWatch;

class X11ScreenBackdrop final : public ScreenBackdrop {
public:
    // `desktopPicture` (may be null) is the root background reader the composited path starts from.
    X11ScreenBackdrop(X11Connection& connection, DesktopPicture* desktopPicture);
    ~X11ScreenBackdrop() override;

    std::optional<ScreenCapture> capture(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows) override;
    std::optional<ScreenCapture> captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows,
                                                int divisor) override;

    // Whether a compositing manager owns the screen's selection (watched, see X11CompositorWatch).
    bool compositorRunning();
    std::optional<bool> composited() override { return compositorRunning(); }

private:
    std::optional<ScreenCapture> captureRoot(const ScreenArea& area);
    std::optional<ScreenCapture> captureWindows(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows);

    // Reads a part of a drawable (of an Xlib visual and depth) and lays it into `out` at (dx, dy); false
    // when it could not be read.
    bool readInto(unsigned long drawable, void* visual, int depth, bool hasAlpha, const ScreenArea& part,
                  DesktopPictureImage& out, int dx, int dy);

    X11Connection& connection_;
    DesktopPicture* desktopPicture_;
    std::unique_ptr<X11SharedImage> shared_;
    std::unique_ptr<X11ServerReduction> reduction_;
    std::unique_ptr<X11CompositorWatch> compositor_;
};

} // namespace vorn
