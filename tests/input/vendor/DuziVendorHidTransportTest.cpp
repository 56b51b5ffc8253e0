/*
 * Checks how a vendor and product id are turned into the one hidraw node that takes commands. A
 * fake device list supplies nodes with report descriptors, the transport picks among them, and a
 * recording writer shows which node and bytes a send ends in. The list grows during the test and
 * the transport is not rebuilt, so each call has to see the devices attached at that moment.
 */
#include "input/vendor/DuziVendorHidTransport.h"

#include "platform/HidReportWriter.h"
#include "platform/fake/FakeHidDeviceList.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A node that keeps what was written to it.
class RecordingWriter final : public HidReportWriter {
public:
    bool write(const std::string& node, std::uint8_t id, std::span<const std::uint8_t> bytes) override
    {
        // The span belongs to the caller, so its bytes are copied to stay readable after the call.
        written.push_back({node, id, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        return true;
    }
    struct Write {
        std::string node;
        std::uint8_t id;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Write> written;
};

// A vendor collection (page, usage) with a 32-byte output report and a 32-byte input report.
std::vector<std::uint8_t> vendorDescriptor(std::uint16_t page, std::uint8_t usage)
{
    // The page goes in low byte first: 0xFFC0 becomes C0 FF.
    return {0x06, static_cast<std::uint8_t>(page & 0xFF), static_cast<std::uint8_t>(page >> 8), 0x09, usage, 0xA1, 0x01,
            0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02,
            0x09, 0x01, 0x81, 0x02, 0xC0};
}
const std::vector<std::uint8_t> mouseDescriptor{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
                                                0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05,
                                                0x81, 0x01, 0xC0};

TEST(DuziVendorHidTransport, FindsTheCommandInterfaceByItsFirstCollection)
{
    FakeHidDeviceList list;
    auto device = [](std::string node, std::vector<std::uint8_t> descriptor, std::int64_t product = 0x1702) {
        HidDeviceInfo info;
        info.product = "SteelSeries Rival 100";
        info.vendorID = 0x1038;
        info.productID = product;
        info.node = std::move(node);
        info.reportDescriptor = std::move(descriptor);
        return info;
    };
    // The second node has a vendor page as well, but 0xFF00 is not the one this model's commands
    // go to, so a match on ids and any vendor page would be too loose.
    list.attached = {device("/dev/hidraw0", mouseDescriptor), device("/dev/hidraw1", vendorDescriptor(0xFF00, 1))};
    RecordingWriter writer;
    DuziVendorHidTransport transport(list, writer);
    EXPECT_EQ(transport.inspect(0x1038, 0x1702), std::nullopt) << "the mouse is there, its command interface is not";

    list.attached.push_back(device("/dev/hidraw2", vendorDescriptor(0xFFC0, 1)));
    const auto info = transport.inspect(0x1038, 0x1702);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->usagePage, 0xFFC0);
    EXPECT_EQ(info->maxOutputReportSize, 32u);
    EXPECT_FALSE(info->builtIn);
    EXPECT_EQ(transport.inspect(0x046D, 0xB035), std::nullopt) << "a model the catalogue lists without an interface";

    // The payload has two bytes and the report 32, yet the writer must get exactly the two: the
    // transport does not pad. The service tests show the padded report already being handed to the
    // transport.
    DuziVendorCommand command{"test", 0, {0x0B, 0x01}, true, false, true};
    EXPECT_TRUE(transport.send(command, 0x1038, 0x1702));
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(writer.written[0].node, "/dev/hidraw2");
    EXPECT_EQ(writer.written[0].bytes, command.payload);

    // This node has only a mouse descriptor. It is still listed below, so finding a connected
    // profile does not depend on a command interface. The helper fixes the vendor id, hence the
    // change afterwards.
    list.attached.push_back(device("/dev/hidraw3", mouseDescriptor, 0x0099));
    list.attached.back().vendorID = 0x1532;
    const auto profiles = transport.connectedProfiles();
    // Four nodes are attached by now; the three with the same ids collapse into one entry.
    ASSERT_EQ(profiles.size(), 2u) << "the Rival once, though it has three interfaces";
    EXPECT_EQ(profiles[0].first->id, "steelseries-rival-100");
    EXPECT_EQ(profiles[1].first->id, "razer-basilisk-v3");
}

} // namespace
} // namespace vorn
