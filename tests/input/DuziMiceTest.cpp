/*
 * Checks how attached HID devices become an inventory of pointing devices and a list of connected
 * mice. Raw report descriptors come from fixture files, go into a fake device list and are parsed
 * by the functions under test, so no hardware is involved. The inventory skips built-in devices
 * while the connected list keeps them. Both combine the interfaces of one device.
 */
#include "input/DuziMice.h"

#include "platform/fake/FakeHidDeviceList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vorn {
namespace {

// A file that can't be opened gives an empty descriptor rather than an error, so a misspelt name
// shows up as a failed expectation in the test that used it.
std::vector<std::uint8_t> fixture(const char* name)
{
    std::ifstream in(std::string(VORN_HID_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HidDeviceInfo device(std::string product, const char* descriptor, std::string location = {}, bool builtIn = false,
                     std::optional<std::int64_t> vendor = std::nullopt)
{
    HidDeviceInfo info;
    info.product = std::move(product);
    info.vendorID = vendor;
    // Vendor and product ID are set together or both left empty.
    info.productID = vendor ? std::optional<std::int64_t>(0xC52B) : std::nullopt;
    info.location = std::move(location);
    info.builtIn = builtIn;
    info.reportDescriptor = fixture(descriptor);
    return info;
}

TEST(DuziMice, InventoryOverDescriptorFixtures)
{
    FakeHidDeviceList list;
    list.attached = {
        device("Trail", "five_button_mouse.bin", "usb-1"),
        device("Receiver", "receiver.bin", "usb-2", false, 1133),
        device("Touchpad", "i2c_touchpad.bin", "i2c-1", true),
        device("Broken", "truncated.bin", "usb-3"),
    };
    const auto inventory = DuziMice::pointingDevices(list);
    ASSERT_EQ(inventory.size(), 2u); // the built-in touchpad and the unreadable device are left out
    // Receiver was attached after Trail yet comes first, so the result does not follow the order
    // of attachment.
    EXPECT_EQ(inventory[0].name, "Receiver");
    EXPECT_EQ(inventory[0].vendorID, DuziMice::logitechVendor);
    EXPECT_EQ(inventory[0].standardButtons.size(), 15u); // buttons 2 to 16
    EXPECT_TRUE(inventory[0].extraControls.empty());     // keyboard keys and byte-wide vendor fields are not
    EXPECT_EQ(inventory[0].summary().substr(0, 40), "Receiver: 16 buttons declared (Right but");

    EXPECT_EQ(inventory[1].name, "Trail");
    EXPECT_EQ(inventory[1].standardButtons, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(inventory[1].extraControls, (std::vector<DuziHIDSignature>{{12, 0x223, "Trail"}})); // not the pan
    EXPECT_EQ(inventory[1].summary(),
              "Trail: 5 buttons declared (Right button, Middle button, Back button, Forward button beyond the "
              "left), 1 extra control");
}

TEST(DuziMice, InterfacesOfOneDeviceCombineInTheInventoryAndAppearOnceWhenConnected)
{
    FakeHidDeviceList list;
    // Both Trail entries share usb-1 and count as one device, as do the two nameless ones, whose
    // product and location are both empty.
    list.attached = {device("Trail", "five_button_mouse.bin", "usb-1"),
                     device("Trail", "i2c_touchpad.bin", "usb-1"),
                     device("Touchpad", "i2c_touchpad.bin", "", true),
                     device("", "i2c_touchpad.bin"), device("", "i2c_touchpad.bin")};
    const auto inventory = DuziMice::pointingDevices(list);
    ASSERT_EQ(inventory.size(), 2u);
    EXPECT_EQ(inventory[0].name, "Pointing device");
    EXPECT_EQ(inventory[0].summary(), "Pointing device: 2 buttons declared (Right button beyond the left)");
    EXPECT_EQ(inventory[1].name, "Trail");
    EXPECT_EQ(inventory[1].standardButtons, (std::vector<std::int64_t>{1, 2, 3, 4}));

    const auto mice = DuziMice::connected(list);
    ASSERT_EQ(mice.size(), 3u); // one per location; nameless ones without a location are one
    // Without a location the display name also serves as the identifier.
    EXPECT_EQ(mice[0], (DuziMouse{"Pointing device", "Pointing device", 2}));
    EXPECT_EQ(mice[1].name, "Touchpad"); // built-in devices are connected mice too
    // The interfaces declare 5 and 2 buttons; the combined mouse has 5, not the sum of 7.
    EXPECT_EQ(mice[2], (DuziMouse{"usb-1", "Trail", 5}));
    EXPECT_EQ(mice[2].summary(), "Trail, 5 buttons");
}

TEST(DuziMice, SummaryWithoutExtraButtons)
{
    DuziMouseInventory plain{"Basic", std::nullopt, std::nullopt, {}, {}};
    EXPECT_EQ(plain.summary(), "Basic: no extra buttons declared");
    // Two controls take the plural, where Trail's single one read "1 extra control".
    plain.extraControls = {{12, 1, "Basic"}, {0xFF00, 2, "Basic"}};
    EXPECT_EQ(plain.summary(), "Basic: no extra buttons declared, 2 extra controls");
}

} // namespace
} // namespace vorn
