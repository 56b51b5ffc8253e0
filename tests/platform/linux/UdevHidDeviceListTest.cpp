/*
 * Checks the parsing of HID ids and locations on fixed text, then size limits on the devices
 * really present.
 */
#include "platform/linux/UdevHidDeviceList.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(UdevHidDeviceList, HidIdAndLocationParsing)
{
    const auto id = UdevHidDeviceList::parseHidId("0003:0000046D:0000C52B");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->bus, 3u);
    EXPECT_EQ(id->vendor, 0x046Du);
    EXPECT_EQ(id->product, 0xC52Bu);
    // The fields are hexadecimal: 0018 reads as 0x18, which is 24.
    EXPECT_EQ(UdevHidDeviceList::parseHidId("0018:000004F3:00003282")->bus, 0x18u);
    // Rejected in turn: empty, two fields, four fields, non-hex digits, and a vendor of 0x10000,
    // one more than 16 bits hold.
    for (const char* bad : {"", "0003:046D", "0003:0000046D:0000C52B:1", "zz:1:2", "0003:00010000:0001"})
        EXPECT_FALSE(UdevHidDeviceList::parseHidId(bad)) << bad;

    // The /input suffix is cut off, so input0 and input12 of one device share a location.
    EXPECT_EQ(UdevHidDeviceList::locationOf("usb-0000:00:14.0-1/input0"), "usb-0000:00:14.0-1");
    EXPECT_EQ(UdevHidDeviceList::locationOf("usb-0000:00:14.0-1/input12"), "usb-0000:00:14.0-1");
    EXPECT_EQ(UdevHidDeviceList::locationOf("i2c-ELAN0001:00"), "i2c-ELAN0001:00");
}

TEST(UdevHidDeviceList, ListingThisMachineNeverFails)
{
    // A container may have no hidraw nodes at all; what is listed must still be well formed.
    for (const auto& device : UdevHidDeviceList().devices()) {
        EXPECT_LE(device.reportDescriptor.size(), 4097u);
        EXPECT_LE(device.product.size(), 256u);
    }
}

} // namespace
} // namespace vorn
