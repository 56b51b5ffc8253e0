#pragma once
// Floating windows of the ring: frameless, above other windows, not in the task bar, and see-through
// outside what they draw. See-through needs a compositing manager; on an X11 desktop without one
// the window is cut to the shape of its content with a window mask instead (hard edges, but no
// black box around the ring).

#include <optional>

class QWidget;

namespace vorn {

// Whether a compositing manager runs on the X11 display (someone owns _NET_WM_CM_S<screen>);
// none when the platform is not X11 (offscreen, Wayland) and the question does not apply.
std::optional<bool> x11CompositorRunning();

// Frameless, always on top, a tool window; translucent when `translucent` holds (pass the answer
// of x11CompositorRunning, or true where it does not apply).
void makeOverlayWindow(QWidget& window, bool translucent);

} // namespace vorn
