#pragma once
// The pointing and consumer-control devices, opened for reading: what the device-button watcher
// needs of the system. A manager is made closed; `open` may block (a misbehaving device can hang
// it), so callers run it off the main thread, and `start` then delivers on the main thread: the
// devices present, each one that comes or goes, and the changed input values of their reports.
//
// Matching devices have a top-level collection Generic Desktop Mouse (1/2), Pointer (1/1) or
// Consumer Control (12/1). Only button-like values leave the manager (pages 9, 12 and the vendor
// pages from 0xFF00), so a keyboard's typed keys on a shared node are never seen.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vorn {

struct HidHandle {
    std::uint64_t id = 0;        // this open node, unique for the manager's life
    std::int64_t mouse = 0;      // the physical device: interfaces of one mouse share it
    std::string product;         // empty when the device gives no name
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    // What the system says of the node, for drivers that write to it; empty or 0 when unknown.
    std::string node;                    // the device node (/dev/hidrawN)
    std::string phys;                    // the kernel's physical path (HID_PHYS), whole
    std::string driver;                  // the kernel driver bound to the device
    std::size_t maxOutputReportSize = 0; // bytes, with the id byte, from its descriptor
    friend bool operator==(const HidHandle&, const HidHandle&) = default;
};

struct HidInputValue {
    std::int64_t usagePage = 0;
    std::int64_t usage = 0;
    std::int64_t logicalMin = 0;
    std::int64_t logicalMax = 0;
    std::size_t length = 0; // bytes of the field
    std::int64_t value = 0;
    friend bool operator==(const HidInputValue&, const HidInputValue&) = default;
};

class HidDeviceManager {
public:
    struct Callbacks {
        std::function<void(const HidHandle&)> added;
        std::function<void(const HidHandle&)> removed;
        std::function<void(const HidHandle&, const HidInputValue&)> value;
        // Every whole input report of the device, with its id (0 for unnumbered reports).
        std::function<void(const HidHandle&, std::uint8_t reportID, std::span<const std::uint8_t>)> report;
    };
    enum class OpenResult { opened, notPermitted, failed };

    virtual ~HidDeviceManager() = default;
    // Opens the matching devices; any thread, may block.
    virtual OpenResult open() = 0;
    // Main thread, after a successful open: calls `added` for every device present, then delivers.
    virtual void start(Callbacks callbacks) = 0;
    // Main thread: no callback after it returns; every node is closed.
    virtual void close() = 0;
    virtual std::vector<HidHandle> devices() const = 0;
};

// Makes managers and answers whether device access is granted, without opening anything.
class HidDeviceAccess {
public:
    virtual ~HidDeviceAccess() = default;
    virtual std::unique_ptr<HidDeviceManager> makeManager() = 0;
    virtual bool canReadDevices() const = 0;
};

} // namespace vorn
