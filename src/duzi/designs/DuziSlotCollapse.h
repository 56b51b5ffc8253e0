#pragma once
// Where the seats of a layer are gathered before they arrive: in their places, all turned back around
// the centre to twelve o'clock (each the shorter way), or onto the ray at three o'clock.

namespace vorn {

enum class DuziSlotCollapse { none, toTop, toRay };

} // namespace vorn
