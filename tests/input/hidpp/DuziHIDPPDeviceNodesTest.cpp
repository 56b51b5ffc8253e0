/*
 * Checks how a HID handle is turned into a HID++ node and how a report reaches it, with no
 * hardware involved. The handle builder supplies a valid handle, and each test spoils or varies
 * one part of it. Reports pass through the node class into a recording writer, so the tests can
 * compare the path, id and payload that came out and choose whether the write succeeds.
 */
#include "input/hidpp/DuziHIDPPDeviceNodes.h"
#include "platform/HidReportWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

struct RecordingNodeWriter final : HidReportWriter {
    struct Write {
        std::string node;
        std::uint8_t id = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Write> writes;
    bool answer = true;
    bool write(const std::string& node, std::uint8_t id, std::span<const std::uint8_t> bytes) override
    {
        // Copies the span, which is just a view of the caller's buffer, and records before
        // answering, so a write told to fail still counts.
        writes.push_back({node, id, {bytes.begin(), bytes.end()}});
        return answer;
    }
};

HidHandle handle(std::string phys, std::string driver = "logitech-hidpp-device", std::string node = "/dev/hidraw3")
{
    HidHandle h;
    h.id = 7;
    h.vendorID = 0x046D;
    h.node = std::move(node);
    h.phys = std::move(phys);
    h.driver = std::move(driver);
    h.maxOutputReportSize = 20;
    return h;
}

TEST(DuziHIDPPDeviceNodes, TheReceiverSlotComesFromTheEndOfThePhysicalPath)
{
    // The slot is a lone digit 1 to 6 after the last colon: "input2:6" gives 6, while "input2:12"
    // has two digits and falls back to 0xFF, as does a path with nothing after its colon.
    const struct {
        const char* phys;
        std::uint8_t index;
    } cases[] = {
        {"usb-0000:00:14.0-2/input2:1", 1},
        {"usb-0000:00:14.0-2/input2:6", 6},
        {"usb-0000:00:14.0-2/input2:0", 0xFF}, // the receiver itself
        {"usb-0000:00:14.0-2/input2:7", 0xFF}, // no such slot
        {"usb-0000:00:14.0-2/input2:12", 0xFF},
        {"usb-0000:00:14.0-2/input1", 0xFF},  // corded or direct
        {"aa:bb:cc:dd:ee:ff", 0xFF},          // Bluetooth: a colon, but an address
        {"", 0xFF},
        {":", 0xFF},
        {"x:3", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(DuziHIDPPDeviceNodes::deviceIndexOf(c.phys), c.index) << c.phys;
}

TEST(DuziHIDPPDeviceNodes, DescribesTheNodesItMayAttach)
{
    RecordingNodeWriter writer;
    DuziHIDPPDeviceNodes nodes(writer);
    const auto paired = nodes.describe(handle("usb-0000:00:14.0-2/input2:2"));
    ASSERT_TRUE(paired);
    EXPECT_EQ(paired->deviceIndex, 2);
    EXPECT_EQ(paired->maxOutputReportSize, 20u);
    EXPECT_FALSE(nodes.describe(handle("usb-0000:00:14.0-2/input2", "logitech-djreceiver")))
        << "a receiver's own node is reached through its devices' nodes";
    EXPECT_FALSE(nodes.describe(handle("usb-0000:00:14.0-2/input2:1", "hid-generic", ""))) << "no node to write to";
}

TEST(DuziHIDPPDeviceNodes, WritesTheReportToItsNodeWithItsIdFirst)
{
    RecordingNodeWriter writer;
    DuziHIDPPDeviceNodes nodes(writer);
    std::vector<std::uint8_t> report(20, 0);
    report[0] = 0x11;
    report[1] = 0xFF;
    report[19] = 0x42;
    EXPECT_TRUE(nodes.write(handle("p"), report));
    ASSERT_EQ(writer.writes.size(), 1u);
    EXPECT_EQ(writer.writes[0].node, "/dev/hidraw3");
    EXPECT_EQ(writer.writes[0].id, 0x11);
    // The id travels separately, so 20 bytes become id 0x11 and 19 payload bytes.
    EXPECT_EQ(writer.writes[0].bytes, std::vector<std::uint8_t>(report.begin() + 1, report.end()));

    writer.answer = false; // an error or a short write
    EXPECT_FALSE(nodes.write(handle("p"), report));
    EXPECT_FALSE(nodes.write(handle("p"), {})) << "an empty report is never written";
    EXPECT_FALSE(nodes.write(handle("p", "x", ""), report));
    // Two, not four: the good write and the failed one. The empty report and the empty node path
    // were turned away before the writer.
    EXPECT_EQ(writer.writes.size(), 2u);
}

} // namespace
} // namespace vorn
