/*
 * Feeds HID report descriptors, recorded ones and short hand-written ones, to
 * HidReportDescriptor::read and checks the summary or the error that comes back. A good descriptor
 * yields report sizes in bytes, report ids, top-level collections and a list of input elements; a
 * refused one yields no summary and a fixed sentence. The element literals read as usage page,
 * usage, logical minimum, logical maximum, report id, bit offset and bit size. Each summary is
 * checked for presence before it is dereferenced.
 */
#include "platform/HidReportDescriptor.h"

#include "HidFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vorn {
namespace {

using test::hidFixture;

// A device without report ids: its reports carry no leading id byte, so 72 bits make exactly 9
// bytes.
TEST(HidReportDescriptor, FiveButtonMouse)
{
    const auto read = HidReportDescriptor::read(hidFixture("five_button_mouse.bin"));
    ASSERT_TRUE(read.summary) << read.error;
    const auto& s = *read.summary;
    EXPECT_EQ(s.primaryUsage, (HidUsagePair{1, 2}));
    EXPECT_TRUE(s.reportIds.empty());
    // 5 buttons + 3 padding + 3 x 16 axes + 8 pan + 1 key + 7 padding = 72 bits
    EXPECT_EQ(s.maxInputReportSize, 9u);
    EXPECT_EQ(s.maxOutputReportSize, 0u);
    ASSERT_EQ(s.inputs.size(), 7u); // buttons 1-5, the pan, the key; no padding, no X, Y or wheel
    EXPECT_EQ(s.inputs[0], (HidInputElement{9, 1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(s.inputs[4], (HidInputElement{9, 5, 0, 1, 0, 4, 1}));
    // Offset 56 is 8 bits of buttons and padding plus 48 bits of axes. Fields that are left out of
    // the list still move the offset on, and the 8-bit pan then puts the key at 64.
    EXPECT_EQ(s.inputs[5], (HidInputElement{12, 0x238, -127, 127, 0, 56, 8})); // limits sign-extended
    EXPECT_EQ(s.inputs[6], (HidInputElement{12, 0x223, 0, 1, 0, 64, 1}));
}

// Once report ids are declared, the sizes include the id byte, and every report has its own run of
// bit offsets.
TEST(HidReportDescriptor, ReceiverWithReportIds)
{
    const auto read = HidReportDescriptor::read(hidFixture("receiver.bin"));
    ASSERT_TRUE(read.summary) << read.error;
    const auto& s = *read.summary;
    EXPECT_EQ(s.reportIds, (std::vector<std::uint8_t>{1, 2, 0x10}));
    EXPECT_EQ(s.topLevelCollections, (std::vector<HidUsagePair>{{1, 2}, {1, 6}, {0xFF00, 1}}));
    EXPECT_EQ(s.primaryUsage, (HidUsagePair{1, 2}));
    EXPECT_EQ(s.maxInputReportSize, 9u);  // the keyboard: 8 modifiers, a byte, six keys, and the id
    EXPECT_EQ(s.maxOutputReportSize, 7u); // the vendor report: six bytes and the id
    // The size test keeps out the one-bit modifiers, which share usage page 7, so only the
    // elements made from the six-key array are counted.
    std::size_t keyboardArray = 0;
    for (const auto& e : s.inputs)
        if (e.usagePage == 7 && e.usage <= 0xFF && e.bitSize == 8) ++keyboardArray;
    EXPECT_EQ(keyboardArray, 256u); // an array field: each usage it can report
    // The first mouse button is at offset 0 of report 2: bit offsets start after the id byte,
    // although the report size counts it.
    EXPECT_EQ(s.inputs.front(), (HidInputElement{9, 1, 0, 1, 2, 0, 1}));
}

// A usage item with four data bytes holds the page in its upper half and the usage in its lower
// half, so 0x000C0001 is page 12, usage 1, whatever page was set before. Here the page in force is
// 1, which would show up if the upper half were ignored. The seven constant bits that follow add
// no element.
TEST(HidReportDescriptor, ExtendedUsagesCarryTheirOwnPage)
{
    const std::vector<std::uint8_t> bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // mouse
                                             0x0B, 0x01, 0x00, 0x0C, 0x00,        // usage 0x000C0001
                                             0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02,
                                             0x75, 0x07, 0x81, 0x01, 0xC0};
    const auto read = HidReportDescriptor::read(bytes);
    ASSERT_TRUE(read.summary) << read.error;
    ASSERT_EQ(read.summary->inputs.size(), 1u);
    EXPECT_EQ(read.summary->inputs[0].usagePage, 12);
    EXPECT_EQ(read.summary->inputs[0].usage, 1);
}

TEST(HidReportDescriptor, RefusesMalformedInputWithAReason)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Limits are approached from just outside where possible: 4097 zero bytes against 4096. The
    // oversized report uses a size and a count that are each accepted, 255 bits times 4096, but
    // together they make 1,044,480 bits against the 65,536 that 8 KiB holds.
    const std::vector<Case> cases = {
        {"empty", {}, "the descriptor is empty"},
        {"too long", std::vector<std::uint8_t>(4097, 0xC0 & 0), "the descriptor is longer than 4096 bytes"},
        {"truncated", hidFixture("truncated.bin"), "an item is cut short at byte 30"},
        {"unbalanced", hidFixture("unbalanced.bin"), "a collection ends that never began"},
        {"unclosed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}, "a collection never ends"},
        {"report id 0", {0x85, 0x00}, "a report id outside 1 to 255"},
        {"pop while empty", {0xB4}, "the global stack is popped while empty"},
        {"huge count", {0x96, 0x01, 0x20}, "a report count above 4096"},
        {"long item cut", {0xFE, 0x10, 0x00, 0x01}, "a long item is cut short"},
        {"reserved type", {0x0C}, "a reserved item type at byte 0"},
        {"report over 8 KiB", {0x75, 0xFF, 0x96, 0x00, 0x10, 0x81, 0x01, 0x81, 0x01, 0x81, 0x01},
         "a report is larger than 8 KiB"},
    };
    for (const auto& c : cases) {
        const auto read = HidReportDescriptor::read(c.bytes);
        EXPECT_FALSE(read.summary) << c.name;
        // The whole sentence is compared, so rewording an error in the reader means changing this
        // table too.
        EXPECT_EQ(read.error, c.error) << c.name;
    }
    // Seventeen pushes with no pop between them must meet the depth limit instead of growing the
    // stack without end.
    std::vector<std::uint8_t> pushes(17, 0xA4);
    EXPECT_EQ(HidReportDescriptor::read(pushes).error, "the global stack is pushed too deep");
}

TEST(HidReportDescriptor, AnItemOfNoBitsDeclaresNoField)
{
    // Input items before any Report Count, and before any Report Size, each followed by a real field:
    // every field the reader keeps lies inside its report.
    const std::vector<std::vector<std::uint8_t>> descriptors = {
        hidFixture("input_before_report_count.bin"),
        {0x05, 0x09, 0x09, 0x01, 0x75, 0x08, 0x81, 0x00, 0x09, 0x02, 0x95, 0x01, 0x75, 0x01, 0x81, 0x02, 0x75, 0x07,
         0x81, 0x01},
        {0x05, 0x09, 0x09, 0x01, 0x95, 0x03, 0x81, 0x02, 0x09, 0x02, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02},
    };
    // The decoder reads bits by these offsets, so the invariant is that offset plus slots times
    // size stays within the report's bits. An array element covers arrayCount slots, any other
    // element one.
    for (const auto& bytes : descriptors) {
        const auto read = HidReportDescriptor::read(bytes);
        ASSERT_TRUE(read.summary) << read.error;
        for (const auto& e : read.summary->inputs) {
            const std::uint32_t slots = e.isArray ? e.arrayCount : 1;
            EXPECT_LE(e.bitOffset + slots * e.bitSize, read.summary->maxInputReportSize * 8) << e.usage;
            EXPECT_GT(slots, 0u) << e.usage;
        }
    }
    // The first descriptor keeps nothing. The other two keep only the field that follows the empty
    // item, so an item of no bits is skipped without refusing the descriptor.
    EXPECT_TRUE(HidReportDescriptor::read(descriptors[0]).summary->inputs.empty());
    EXPECT_EQ(HidReportDescriptor::read(descriptors[1]).summary->inputs.size(), 1u);
    EXPECT_EQ(HidReportDescriptor::read(descriptors[2]).summary->inputs.size(), 1u);
}

// An array field gives one element for each usage it can report, so these 20 bytes would ask for
// 131,072 elements. The descriptor is refused as a whole, not cut down to the limit.
TEST(HidReportDescriptor, ElementsAreBounded)
{
    // Usage ranges of 65536 on array fields: the reader stops at its limit.
    const std::vector<std::uint8_t> bytes = {0x05, 0x09, 0x19, 0x00, 0x2A, 0xFF, 0xFF, 0x75, 0x08, 0x95, 0x01,
                                             0x81, 0x00, 0x19, 0x00, 0x2A, 0xFF, 0xFF, 0x81, 0x00};
    const auto read = HidReportDescriptor::read(bytes);
    EXPECT_FALSE(read.summary);
    EXPECT_EQ(read.error, "the descriptor declares too many fields");
}

} // namespace
} // namespace vorn
