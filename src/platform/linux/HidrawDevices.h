#pragma once
// The pointing and consumer-control devices behind the hidraw nodes. udev lists the nodes and
// their `hid` parents (HID_ID, HID_NAME, HID_PHYS, HID_UNIQ) and sysfs gives each report descriptor;
// a node matches when a top-level collection is a Generic Desktop mouse or pointer or a consumer
// control. `open` opens every matching node (a node that cannot be read for want of permission makes
// the whole open "not permitted" when nothing else opened); `start` reads them on the main thread,
// and a udev monitor adds and removes nodes as devices come and go.
//
// What a node sends is untrusted: reads are bounded, split into reports by the sizes its
// descriptor declares, and decoded against that descriptor, so a report of another size is dropped
// and values of pages other than buttons, consumer keys and vendor controls never leave here (a
// receiver's node also carries what is typed on its keyboard).

#include "platform/HidDeviceManager.h"

#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <mutex>

namespace vorn {

class HidrawDevices final : public HidDeviceAccess {
public:
    std::unique_ptr<HidDeviceManager> makeManager() override;
    // True when every matching node can be read (also when there is none).
    bool canReadDevices() const override;
    // How many matching nodes there are, and how many of them can be read.
    static std::pair<int, int> nodeCounts();

    // The identity shared by the interfaces of one device: its serial when it has one, else where
    // it is plugged in; folded to a number.
    static std::int64_t mouseIdentity(const std::string& uniq, const std::string& location);
    // A descriptor's top-level collections include a mouse, a pointer or a consumer control.
    static bool matches(std::span<const std::uint8_t> descriptor);
};

} // namespace vorn
