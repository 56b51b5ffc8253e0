#pragma once
// Which display a ring opened from the menu bar (not by a trigger under the pointer) shows on.
// Display frames are in the global y-up screen space, one per display, in the window system's order;
// a display is named by its index in that list.

#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziRect.h"

#include <optional>
#include <span>

namespace vorn {

namespace DuziDisplayChoice {

// How the menu that opens the ring was invoked.
enum class MenuInvocation { mouse, other };

// The pointer's display for a mouse-opened menu, else the status item's display, else the main
// display, else display 0; none only for an empty list. Indexes outside the list count as not given.
std::optional<int> menuBarDisplay(std::optional<MenuInvocation> invocation, std::optional<DuziPoint> pointerAtOpen,
                                  std::optional<int> buttonDisplay, std::optional<int> main,
                                  std::span<const DuziRect> frames);

// The first frame that contains the point, else the nearest one (the first on a tie); none for an
// empty list.
std::optional<int> index(DuziPoint containing, std::span<const DuziRect> frames);

} // namespace DuziDisplayChoice

} // namespace vorn
