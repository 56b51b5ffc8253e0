#pragma once
// A mouse that speaks HID++ 2.0, in process and on the test's scheduler: it answers the root and
// feature-set look-ups, the reprogrammable controls (count, info, get and set reporting, with a
// divert state per control and events for held diverted controls), the wheel ratchet and the hi-res
// wheel, and refuses what it does not know with the 0xFF error report (or, on demand, the old 0x8F
// one). Faults come on demand: dropped and late replies, write errors, duplicates through a second
// handle, a second responder, a reshuffled or reset feature table, short reports, the kernel
// driver's own id-1 traffic, and disconnect and reconnect notices.

#include "base/Scheduler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vorn::testing {

class SimulatedHidppDevice {
public:
    using Report = std::vector<std::uint8_t>;
    using Sink = std::function<void(const Report&)>;

    struct Control {
        std::uint16_t id = 0;
        std::uint8_t flags = 0x30; // reprogrammable, divertable
        bool diverted = false;
    };

    static constexpr std::uint16_t featureSet = 0x0001;
    static constexpr std::uint16_t controlsFeature = 0x1B04;
    static constexpr std::uint16_t ratchetFeature = 0x2110;
    static constexpr std::uint16_t hiResFeature = 0x2121;

    // `deviceIndex` is 0xFF for a corded or direct device, the receiver slot (1…6) for a paired one.
    SimulatedHidppDevice(Scheduler& scheduler, std::uint8_t deviceIndex = 0xFF);

    // The feature table: position = index, entry 0 is the root (0x0000).
    std::vector<std::uint16_t> features{0x0000, featureSet, 0x0005, controlsFeature, ratchetFeature, hiResFeature};
    std::vector<Control> controls{{0x0050, 0x00}, {0x0051, 0x00}, {0x0052, 0x30}, {0x00C3, 0x30}, {0x00C4, 0x30}};
    std::uint8_t ratchetMode = 2;   // 2 ratchet, 1 free spin
    std::uint8_t wheelMode = 0x02;  // bit 0x02: high-resolution scrolling

    // Handles (nodes) of the device: every report goes to the first, and to all of them while
    // `duplicateThroughAllHandles` is set.
    std::vector<Sink> handles;

    // Faults.
    int dropReplies = 0;             // the next n requests get no reply
    int failWrites = 0;              // the next n writes fail
    double latency = 0.005;          // seconds until a reply comes
    bool duplicateThroughAllHandles = false;
    bool shortReplies = false;       // answer with the 7-byte short report
    bool oldStyleErrors = false;     // refuse with 10 xx 8F instead of the 0xFF error report
    std::optional<std::vector<std::uint16_t>> secondResponder; // another table answering too, a bit later

    // Every report written to the device, ours and the kernel driver's, in order.
    std::vector<Report> written;
    std::vector<double> writtenAt; // the scheduler's time of each write

    // The writer's side: false for a write error or a report that is not 20 bytes of 0x11.
    bool write(std::span<const std::uint8_t> report);

    // The device forgets its diversions and its wheel settings, as after a power cycle; with a new
    // table its features also move to other indexes.
    void reset(std::optional<std::vector<std::uint16_t>> reshuffled = std::nullopt);
    // The kernel driver's request (software id 1), answered to every listener like ours.
    void kernelRequest(std::uint8_t featureIndex, std::uint8_t function, std::vector<std::uint8_t> parameters);
    // Held controls: an event with the diverted ones among them (none sent when none is diverted).
    bool hold(const std::vector<std::uint16_t>& held);
    // The receiver's connection notice for this device (link up or down).
    void connectionNotice(bool up);

    std::optional<std::uint8_t> indexOf(std::uint16_t feature) const;
    const Control* control(std::uint16_t id) const;
    // The writes of one function to one feature, by feature id, ours only (software id above 1).
    std::vector<Report> writesTo(std::uint16_t feature, std::uint8_t function) const;

private:
    std::optional<Report> answer(const std::vector<std::uint16_t>& table, std::span<const std::uint8_t> request, bool primary);
    Report error(std::span<const std::uint8_t> request, std::uint8_t code) const;
    void send(Report report, double delay);

    Scheduler& scheduler_;
    std::uint8_t index_;
};

} // namespace vorn::testing
