// The hidraw side of the platform on a udev test bed: simulated devices with their sysfs
// attributes and udev properties, add and remove uevents, and /dev nodes the test serves. The
// device list, the device reader, the report writer and the attach watch work on it as on a real
// machine. Runs under the test bed's preload library; where a kernel virtual device can be made
// (/dev/uhid), the list and the reader are also checked against it.
#include "../../../support/EndToEndRequirement.h"
#include "HidTestbed.h"
#include "../../../support/KernelHidDevice.h"

#include "platform/linux/HidrawDevices.h"
#include "platform/linux/HidrawReportWriter.h"
#include "platform/linux/UdevHidAttachWatch.h"
#include "platform/linux/UdevHidDeviceList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorn::test {
namespace {

// Created on first use and never deleted, so it outlasts the tests. The arguments are static
// because QCoreApplication goes on referring to them.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "testbed";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Device events and incoming reports are handled in this thread's event loop, so nothing arrives
// unless it is pumped. With a condition that is never true it serves as a fixed wait, and its
// false result is then ignored.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    application();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(2000);
    }
    return true;
}

// Buttons 1-5, X/Y/wheel, pan and a consumer key (AC Home), no report ids: 9-byte reports.
const std::vector<std::uint8_t> fiveButtonMouse{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00,
    0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30,
    0x09, 0x31, 0x09, 0x38, 0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x03, 0x81, 0x06, 0x05, 0x0C,
    0x0A, 0x38, 0x02, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0x05, 0x0C, 0x0A, 0x23, 0x02,
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x95, 0x01, 0x81, 0x01, 0xC0, 0xC0};

// A vendor interface (FFC0/1) with 32-byte input and output reports.
const std::vector<std::uint8_t> vendorInterface{0x06, 0xC0, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF,
                                                0x00, 0x75, 0x08, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02, 0x09, 0x01,
                                                0x81, 0x02, 0xC0};

// Nodes made with different names share the same ids and physical path, so they look like the same
// model in the same place until a test changes a field.
SimulatedHid trailMouse(const std::string& node = "hidraw0")
{
    return {node, "Trail Mouse", 3, 0x1038, 0x1702, "usb-0000:00:14.0-3/input0", "", fiveButtonMouse};
}

class HidrawTestbed : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(HidTestbed::active(), "not under the test bed's preload (run through umockdev-wrapper)");
        application();
    }
    // A new bed for each test, so node names can start again at hidraw0 without meeting devices of
    // an earlier test.
    HidTestbed bed;
};

TEST_F(HidrawTestbed, TheListDescribesEachNodeWithoutOpeningIt)
{
    ASSERT_GE(bed.add(trailMouse()), 0);
    SimulatedHid vendor = trailMouse("hidraw1");
    // Only the part after the slash differs from the first node. The location is expected to drop
    // that part, leaving "usb-0000:00:14.0-3" for both.
    vendor.phys = "usb-0000:00:14.0-3/input1";
    vendor.descriptor = vendorInterface;
    ASSERT_GE(bed.add(vendor), 0);
    SimulatedHid touchpad{"hidraw2", "ELAN Touchpad", 0x18, 0x04F3, 0x3282, "i2c-ELAN0001:00", "", fiveButtonMouse};
    ASSERT_GE(bed.add(touchpad), 0);

    auto devices = UdevHidDeviceList().devices();
    ASSERT_EQ(devices.size(), 3u);
    // The list's order is not relied on; sorting by node path makes indexes 0 to 2 stand for
    // hidraw0 to hidraw2.
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.node < b.node; });
    EXPECT_EQ(devices[0].node, "/dev/hidraw0");
    EXPECT_EQ(devices[0].product, "Trail Mouse");
    EXPECT_EQ(devices[0].vendorID, 0x1038);
    EXPECT_EQ(devices[0].productID, 0x1702);
    EXPECT_EQ(devices[0].location, "usb-0000:00:14.0-3");
    EXPECT_EQ(devices[1].location, devices[0].location) << "the interfaces of one mouse share it";
    EXPECT_EQ(devices[0].reportDescriptor, fiveButtonMouse);
    EXPECT_FALSE(devices[0].builtIn);
    EXPECT_TRUE(devices[2].builtIn) << "the I2C bus is the machine's own";
}

TEST_F(HidrawTestbed, TheReaderDecodesReportsAndFollowsDevicesComingAndGoing)
{
    ASSERT_GE(bed.add(trailMouse()), 0);
    SimulatedHid vendor = trailMouse("hidraw1");
    vendor.descriptor = vendorInterface; // no mouse, pointer or consumer collection: not opened
    ASSERT_GE(bed.add(vendor), 0);

    HidrawDevices access;
    EXPECT_TRUE(access.canReadDevices());
    auto manager = access.makeManager();
    ASSERT_EQ(manager->open(), HidDeviceManager::OpenResult::opened);
    std::vector<HidHandle> added, removed;
    std::vector<std::pair<std::uint64_t, HidInputValue>> values;
    HidDeviceManager::Callbacks callbacks;
    callbacks.added = [&](const HidHandle& h) { added.push_back(h); };
    callbacks.removed = [&](const HidHandle& h) { removed.push_back(h); };
    callbacks.value = [&](const HidHandle& h, const HidInputValue& v) { values.emplace_back(h.id, v); };
    manager->start(callbacks);
    // No events were pumped since start(), so devices already present must be reported before it
    // returns. The count is one because the vendor interface is passed over.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].product, "Trail Mouse");
    EXPECT_EQ(manager->devices().size(), 1u);

    // Button 4 down with some motion, in two pieces; then the consumer key.
    ASSERT_TRUE(bed.send("hidraw0", {0x08, 0x05, 0x00, 0x03}));
    // Four bytes and then five make up one 9-byte report, so the reader has to join what it reads
    // before decoding. In the first byte 0x08 is bit 3, the fourth button.
    ASSERT_TRUE(bed.send("hidraw0", {0x00, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(pumpUntil([&] { return !values.empty(); })) << "no value arrived";
    // Button 4 is still held in this report, so it gives no new value; only the last byte has
    // changed, and that is the consumer key.
    ASSERT_TRUE(bed.send("hidraw0", {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
    ASSERT_TRUE(pumpUntil([&] { return values.size() >= 2; }));
    // Usage page 9 is the buttons, with usage 4 for button 4. Page 12 is the consumer page, where
    // 0x223 is the key named in the descriptor's comment.
    EXPECT_EQ(values[0].second, (HidInputValue{9, 4, 0, 1, 1, 1}));
    EXPECT_EQ(values[1].second, (HidInputValue{12, 0x223, 0, 1, 1, 1}));
    EXPECT_EQ(values.size(), 2u) << "motion alone is no value";

    // A second mouse arrives (its add event comes twice), the first goes.
    ASSERT_GE(bed.add(trailMouse("hidraw2"), true), 0);
    ASSERT_TRUE(pumpUntil([&] { return added.size() >= 2; })) << "the add uevent was not seen";
    // An absence can only be shown by waiting: this gives the repeated event 200 ms to be handled
    // before the count is checked again.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(added.size(), 2u) << "a repeated add is not a second device";
    bed.remove("hidraw0");
    ASSERT_TRUE(pumpUntil([&] { return removed.size() == 1; })) << "the remove uevent was not seen";
    // The removal carries the same id as the arrival, which lets a listener match the two. The
    // mouse on hidraw2 is the one device left.
    EXPECT_EQ(removed[0].id, added[0].id);
    EXPECT_EQ(manager->devices().size(), 1u);
    manager->close();
}

// The report id travels as the first byte in front of the data, even when it is 0. A 32-byte
// report therefore reaches the node as 33 bytes, starting 0x00, 0x0B, 0x01.
TEST_F(HidrawTestbed, OutputReportsReachTheNodeWithTheirID)
{
    SimulatedHid vendor = trailMouse("hidraw1");
    vendor.descriptor = vendorInterface;
    ASSERT_GE(bed.add(vendor), 0);
    HidrawReportWriter writer;
    std::vector<std::uint8_t> bytes(32, 0);
    bytes[0] = 0x0B;
    bytes[1] = 0x01;
    ASSERT_TRUE(writer.write("/dev/hidraw1", 0, bytes));
    std::vector<std::uint8_t> expected{0x00};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(bed.receive("hidraw1", expected.size(), 2000), expected);
    EXPECT_FALSE(writer.write("/dev/hidraw9", 0, bytes)) << "a node that is not there";
    EXPECT_FALSE(writer.write("/dev/hidraw1", 0, std::vector<std::uint8_t>(5000, 0))) << "larger than any report";
}

// Three devices test the filter: one of the right model that was there before, one with another
// product id, and one of the right model added later. Only the last may count.
TEST_F(HidrawTestbed, TheAttachWatchReportsNewDevicesOfItsModelsOnly)
{
    ASSERT_GE(bed.add(trailMouse()), 0); // present before the watch: not an attach
    UdevHidAttachWatch watch;
    int attached = 0;
    watch.watch({{0x1038, 0x1702}}, [&] { ++attached; });
    SimulatedHid other = trailMouse("hidraw1");
    other.productID = 0x1700;
    ASSERT_GE(bed.add(other), 0);
    ASSERT_GE(bed.add(trailMouse("hidraw2")), 0);
    ASSERT_TRUE(pumpUntil([&] { return attached > 0; })) << "the attach was not reported";
    // The first attach ends the wait above, so this extra time lets a wrongly counted second one
    // show up.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(attached, 1);
    watch.stop();
    // A matching device added after stop() must leave the count at 1.
    ASSERT_GE(bed.add(trailMouse("hidraw3")), 0);
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(attached, 1);
}

TEST(HidrawKernelDevice, TheListAndTheReaderWorkOnAVirtualKernelDevice)
{
    // Outside the test bed (none is made here), so /dev and /sys are the machine's own.
    KernelHidDevice mouse;
    if (!mouse.opened())
        GTEST_SKIP() << "/dev/uhid cannot be opened here (" << std::strerror(mouse.error())
                     << "): the kernel virtual device check needs the uhid module and root";
    application();
    HidrawDevices access;
    auto manager = access.makeManager();
    ASSERT_EQ(manager->open(), HidDeviceManager::OpenResult::opened);
    std::vector<HidHandle> added, removed;
    std::vector<HidInputValue> values;
    // The callbacks are given by position: added, removed, value and an empty fourth. Real devices
    // of the machine may report here too, so values are kept only when the product name is the
    // test mouse's.
    manager->start({[&](const HidHandle& h) { added.push_back(h); }, [&](const HidHandle& h) { removed.push_back(h); },
                    [&](const HidHandle& h, const HidInputValue& v) {
                        if (h.product == "Vorn Kernel Mouse") values.push_back(v);
                    },
                    {}});
    // The device is created after start(), so it has to be noticed through the kernel's add event
    // and not through the first look at existing devices.
    ASSERT_TRUE(mouse.create(fiveButtonMouse));
    // Counts only the test's own mouse, since the machine's other devices can appear in the same
    // lists.
    auto ours = [&](const std::vector<HidHandle>& list) {
        return std::count_if(list.begin(), list.end(), [](const HidHandle& h) { return h.product == "Vorn Kernel Mouse"; });
    };
    ASSERT_TRUE(pumpUntil([&] { return ours(added) == 1; }, 5000)) << "the kernel's add event was not seen";
    const auto listed = UdevHidDeviceList().devices();
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const HidDeviceInfo& d) {
                  return d.product == "Vorn Kernel Mouse" && d.vendorID == 0x1038 && d.reportDescriptor == fiveButtonMouse;
              }),
              1);
    // The whole 9-byte report goes in one piece here, with button 4 down and everything else zero.
    ASSERT_TRUE(mouse.send({0x08, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(pumpUntil([&] { return !values.empty(); }, 3000));
    EXPECT_EQ(values[0], (HidInputValue{9, 4, 0, 1, 1, 1}));
    mouse.destroy();
    // This is an expectation and not an assertion, so the manager is still closed if the removal
    // is not seen.
    EXPECT_TRUE(pumpUntil([&] { return ours(removed) == 1; }, 5000)) << "the kernel's remove event was not seen";
    manager->close();
}

} // namespace
} // namespace vorn::test
