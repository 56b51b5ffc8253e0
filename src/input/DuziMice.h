#pragma once
// The mice attached now, read from the device list: the ones the settings rows list, and the
// inventory of external pointing devices. A device counts as a mouse when one of its top-level
// collections is a Generic Desktop mouse or pointer; a descriptor that does not read says nothing,
// so its device is left out.

#include "input/DuziMouse.h"
#include "input/DuziMouseInventory.h"

#include <vector>

namespace vorn {

class HidDeviceList;

namespace DuziMice {

inline constexpr std::int64_t logitechVendor = 1133; // 0x046D

// One entry per location (or per name when there is none), sorted by name.
std::vector<DuziMouse> connected(const HidDeviceList& list);

// External devices only, grouped by name, vendor and product, sorted by name.
std::vector<DuziMouseInventory> pointingDevices(const HidDeviceList& list);

} // namespace DuziMice

} // namespace vorn
