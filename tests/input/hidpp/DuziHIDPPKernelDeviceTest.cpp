// The driver against the kernel's own HID++ driver: a virtual Logitech device made through
// /dev/uhid, with a product id the kernel's driver serves, so the kernel binds to it and asks its
// own questions (software id 1) while ours run. The simulated device answers both through the
// kernel; our driver reads and writes the hidraw node the kernel made, through the real device list
// and report writer. Skips, saying why, where the kernel device or its driver cannot be had.
#include "SimulatedHidppDevice.h"
#include "../../support/KernelHidDevice.h"

#include "input/hidpp/DuziHIDPP.h"
#include "input/hidpp/DuziHIDPPDeviceNodes.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/linux/HidrawDevices.h"
#include "platform/linux/HidrawReportWriter.h"
#include "platform/linux/QtScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "hidpp-kernel";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // the bridge's timer wakes it
    }
    return true;
}

// A HID++ interface: short (0x10, 7 bytes) and long (0x11, 20 bytes) reports, in and out, on the
// vendor page 0xFF00, as the kernel's driver checks for before it binds.
const Bytes hidppDescriptor{
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x10, 0x75, 0x08, 0x95, 0x06, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x09, 0x01, 0x81, 0x00, 0x09, 0x01, 0x91, 0x00, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x11,
    0x75, 0x08, 0x95, 0x13, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x09, 0x02, 0x81, 0x00, 0x09, 0x02, 0x91, 0x00, 0xC0};

constexpr const char* kernelDriver = "logitech-hidpp-device";
constexpr const char* devicePhys = "vorn-test/hidpp0";

// Moves the kernel's side of the device: every report written to it (the kernel's set-report
// requests and the node's output reports) goes to the simulated device, whose replies go back in
// as input reports. A short request is handed on as the long one of the same bytes; the device
// answers long either way, as real ones may.
class KernelBridge {
public:
    KernelBridge(test::KernelHidDevice& kernel, testing::SimulatedHidppDevice& device) : kernel_(kernel), device_(device)
    {
        device_.handles.push_back([this](const Bytes& report) { kernel_.send(report); });
    }
    void drain()
    {
        while (auto event = kernel_.next(0)) {
            if (event->type == UHID_OUTPUT) {
                deliver(event->u.output.data, event->u.output.size);
            } else if (event->type == UHID_SET_REPORT) {
                kernel_.answerSetReport(event->u.set_report.id);
                deliver(event->u.set_report.data, event->u.set_report.size);
            } else if (event->type == UHID_GET_REPORT) {
                kernel_.answerGetReport(event->u.get_report.id, EIO);
            }
        }
    }
    int kernelRequests = 0; // reports of software id 1 that came through the kernel

private:
    void deliver(const std::uint8_t* data, std::size_t size)
    {
        size = std::min<std::size_t>(size, UHID_DATA_MAX);
        if (size < 4 || (data[0] != 0x10 && data[0] != 0x11)) return;
        Bytes report(data, data + std::min<std::size_t>(size, 20));
        if ((report[3] & 0x0F) == 1) ++kernelRequests;
        report[0] = 0x11;
        report.resize(20, 0);
        device_.write(report);
    }

    test::KernelHidDevice& kernel_;
    testing::SimulatedHidppDevice& device_;
};

TEST(DuziHIDPPKernelDevice, HandshakeCompletesBesideTheKernelDriversOwnRequests)
{
    test::KernelHidDevice kernel;
    if (!kernel.opened())
        GTEST_SKIP() << "/dev/uhid cannot be opened here (" << std::strerror(kernel.error())
                     << "): the kernel virtual device check needs the uhid module and root";
    if (!std::filesystem::exists(std::string("/sys/bus/hid/drivers/") + kernelDriver))
        GTEST_SKIP() << "the kernel's HID++ driver (" << kernelDriver
                     << ") is not loaded (modprobe hid-logitech-hidpp): without it nothing would bind to the device";

    application();
    QtScheduler scheduler;
    MemoryDefaults defaults;
    testing::SimulatedHidppDevice device(scheduler);
    device.latency = 0.002;
    KernelBridge bridge(kernel, device);
    auto pumping = scheduler.repeating(0.001, [&] { bridge.drain(); });

    HidrawReportWriter writer;
    DuziHIDPPDeviceNodes nodes(writer);
    DuziHIDPP driver(scheduler, defaults, nodes);
    driver.setWanted({0xC3}, false);

    HidrawDevices access;
    auto manager = access.makeManager();
    ASSERT_EQ(manager->open(), HidDeviceManager::OpenResult::opened);
    std::optional<HidHandle> ours;
    HidDeviceManager::Callbacks callbacks;
    callbacks.added = [&](const HidHandle& h) {
        if (h.vendorID == 0x046D && h.phys == devicePhys) ours = h;
    };
    callbacks.report = [&](const HidHandle& h, std::uint8_t id, std::span<const std::uint8_t> bytes) {
        if (ours && h.id == ours->id) driver.handleInputReport(bytes, id, h);
    };
    manager->start(std::move(callbacks));

    // A Bluetooth mouse of a product the kernel's driver lists; it binds, checks the interface and
    // asks its own questions before it makes the hidraw node.
    test::KernelHidDevice::Identity identity;
    identity.name = "Vorn HID++ Mouse";
    identity.phys = devicePhys;
    identity.bus = 0x05; // BUS_BLUETOOTH: nothing of a USB interface is looked for
    identity.vendor = 0x046D;
    identity.product = 0xB023;
    ASSERT_TRUE(kernel.create(hidppDescriptor, identity));
    ASSERT_TRUE(pumpUntil([&] { return ours.has_value(); }, 15000))
        << "the kernel made no hidraw node for the device (" << bridge.kernelRequests << " kernel requests answered)";
    if (ours->driver != kernelDriver)
        GTEST_SKIP() << "the kernel bound " << (ours->driver.empty() ? "no driver" : ours->driver)
                     << " to product B023, not its HID++ driver: this kernel does not serve it";
    EXPECT_GT(bridge.kernelRequests, 0) << "the kernel's driver asked nothing of the device";

    // More id-1 traffic while ours runs, as the kernel's driver makes when it looks again (its
    // answers reach the node as well): our driver must take none of them for its own.
    auto kernelTalk = scheduler.repeating(0.003, [&] { device.kernelRequest(0, 1, {0x00, 0x00, 0x5A}); });
    driver.attach(*ours);
    const bool ready = pumpUntil(
        [&] { return !driver.links().empty() && driver.links().front()->ready && device.control(0xC3)->diverted; }, 10000);
    kernelTalk.cancel();
    ASSERT_TRUE(ready) << "our handshake did not complete, or the bound control was not diverted";

    const auto link = driver.links().front();
    EXPECT_EQ(link->featureIndex, 3);
    EXPECT_EQ(link->wheelIndex, 4);
    EXPECT_EQ(link->hiResIndex, 5);

    // Ours never used id 0 or 1, and the two kinds of traffic did interleave.
    std::size_t firstOurs = device.written.size(), lastOurs = 0, kernelBetween = 0;
    for (std::size_t i = 0; i < device.written.size(); ++i) {
        EXPECT_NE(device.written[i][3] & 0x0F, 0) << "write " << i << " carried software id 0";
        if ((device.written[i][3] & 0x0F) > 1) {
            firstOurs = std::min(firstOurs, i);
            lastOurs = i;
        }
    }
    for (std::size_t i = firstOurs; i < lastOurs; ++i) kernelBetween += (device.written[i][3] & 0x0F) == 1;
    EXPECT_GT(kernelBetween, 0u) << "no kernel request came between ours";

    driver.stop();
    pumpUntil([] { return false; }, 100);
    EXPECT_FALSE(device.control(0xC3)->diverted) << "the diversion was not given back at stop";
    pumping.cancel();
    manager->close();
    kernel.destroy();
}

} // namespace
} // namespace vorn
