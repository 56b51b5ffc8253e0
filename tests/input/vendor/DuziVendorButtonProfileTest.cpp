/*
 * Pins the table of mouse models and the sentences built for them. The first test looks models up
 * by vendor and product id, then walks the whole table for rules that hold across its rows. The
 * second takes the wordings of two looked-up rows and an empty wording and checks the text they
 * produce. Nothing is faked here, so editing a row of the table can fail either test.
 */
#include "input/vendor/DuziVendorButtonProfile.h"

#include <set>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziVendorButtonProfile, LookUpsFindTheFirstRowThatListsTheModel)
{
    // 0x1702 and 0x1814 share a vendor but land in different rows, so the product id decides.
    // 0x1700 has that vendor too but is in no row, and the lookup gives null rather than a near
    // match.
    const std::pair<DuziVendorDevice, const char*> cases[] = {
        {{0x1038, 0x1702}, "steelseries-rival-100"},   {{0x1038, 0x1814}, "steelseries-rival-100-family"},
        {{0x046D, 0xB035}, "logitech-mx-master-3s"},   {{0x1532, 0x0099}, "razer-basilisk-v3"},
        {{0x05AC, 0x030C}, "apple-mighty-mouse"},      {{0x1038, 0x1700}, nullptr},
    };
    for (const auto& [device, id] : cases) {
        const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
        if (!id) {
            EXPECT_EQ(profile, nullptr);
        } else {
            ASSERT_NE(profile, nullptr) << id;
            EXPECT_EQ(profile->id, id);
        }
    }
    std::set<DuziVendorDevice> listed;
    const auto& rows = DuziVendorButtonProfile::catalogue();
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& row : rows) {
        // insert reports false for a pair already seen, in this row or an earlier one. A repeat
        // would stay hidden otherwise, since a lookup stops at the first row that lists the model.
        for (const auto& d : row.devices) EXPECT_TRUE(listed.insert(d).second) << row.id << " repeats a model";
        EXPECT_EQ(row.enable.has_value(), row.id.starts_with("steelseries")) << row.id;
        for (const auto& command : {row.enable, row.restore}) {
            if (command) {
                EXPECT_TRUE(command->isVolatile && !command->writesStorage && command->padToDescriptor);
            }
        }
        // A new row needs a silentMessage unless its id is added to this condition.
        EXPECT_EQ(row.wording.silentMessage.has_value(), row.id != "steelseries-rival-100"
                                                             && row.id != "steelseries-rival-100-family")
            << row.id;
        if (row.wording.silentMessage) {
            EXPECT_EQ(row.wording.silentMessage->find("macOS"), std::string::npos);
        }
    }
    // Checked by position: a row inserted before index 10 would shift this onto another one.
    EXPECT_TRUE(rows[10].devices.empty()) << "the Microsoft row is never found";
}

TEST(DuziVendorWording, TheRivalsSentences)
{
    const auto& w = DuziVendorButtonProfile::lookup(0x1038, 0x1702)->wording;
    EXPECT_EQ(w.buttonTitle(), "DPI button beneath the scroll wheel");
    EXPECT_EQ(w.pressInstruction(), "Press the DPI button beneath the scroll wheel of your SteelSeries Rival 100 now.");
    // rfind from position 0 can match only at the start, so this is a prefix test and the text
    // after the colon stays open.
    EXPECT_EQ(w.findHint().rfind("Press your mouse’s ratchet or mode button.\n\nIf it is the DPI button beneath the "
                                 "scroll wheel of your SteelSeries Rival 100, choose the button below: ",
                                 0),
              0u);
    EXPECT_EQ(w.foundMessage("Button 6"), "Found: Button 6. The DPI button now opens this ring in every app.");
    const std::string text = w.explanation(true);
    std::vector<std::string> paragraphs;
    // Splits at blank lines. For "a\n\nb", next is 1, the first piece is "a" and at moves to 3;
    // there find gives npos, which makes substr take the rest and then ends the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
        const auto next = text.find("\n\n", at);
        paragraphs.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next == std::string::npos ? next : next + 2;
    }
    ASSERT_EQ(paragraphs.size(), 6u) << text;
    EXPECT_EQ(paragraphs[0], w.verification);
    EXPECT_EQ(paragraphs[1].rfind("The DPI button beneath the scroll wheel of your SteelSeries Rival 100 normally "
                                  "switches the mouse’s DPI (cursor speed). While it is on",
                                  0),
              0u);
    EXPECT_NE(paragraphs[2].find("until you press Restore."), std::string::npos);
    EXPECT_EQ(paragraphs[2].find("Mac"), std::string::npos);
    EXPECT_EQ(paragraphs[3], "To undo it: press Restore in the Ratchet button row.");
    EXPECT_EQ(w.explanation(false).find("turns it on again"), std::string::npos);

    DuziVendorWording bare;
    EXPECT_EQ(bare.buttonTitle(), "button");
    EXPECT_EQ(bare.pressInstruction(), "Press the ratchet / mode button on your mouse now.");
    const auto& razer = DuziVendorButtonProfile::lookup(0x1532, 0x0099)->wording;
    EXPECT_EQ(razer.findHint(), "Press your mouse’s ratchet or mode button.");
    EXPECT_EQ(razer.deviceName, "Razer Basilisk V3 family");
}

} // namespace
} // namespace vorn
