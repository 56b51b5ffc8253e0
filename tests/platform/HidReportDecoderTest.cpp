#include "platform/HidReportDecoder.h"

#include "HidFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace vorn {
namespace {

using test::hidFixture;

HidDescriptorSummary summaryOf(const std::vector<std::uint8_t>& descriptor)
{
    const auto read = HidReportDescriptor::read(descriptor);
    EXPECT_TRUE(read.summary) << read.error;
    return read.summary.value_or(HidDescriptorSummary{});
}

// A consumer control: two 16-bit array slots naming keys 0 to 0x3FF, and a 40-bit vendor field.
const std::vector<std::uint8_t> consumerKeys{
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03,
    0x75, 0x10, 0x95, 0x02, 0x81, 0x00,                                     // the array
    0x06, 0x00, 0xFF, 0x09, 0x05, 0x15, 0x00, 0x25, 0x01, 0x75, 0x28, 0x95, 0x01, 0x81, 0x02, // 5 bytes
    0xC0};

struct Step {
    std::vector<std::uint8_t> report;
    std::vector<HidInputValue> values; // what changed
    bool accepted = true;
};

struct Timeline {
    const char* name;
    std::vector<std::uint8_t> descriptor;
    std::vector<Step> steps;
};

TEST(HidReportDecoder, ChangedValuesOnlyAcrossDescriptors)
{
    const HidInputValue homeDown{12, 0x223, 0, 1, 1, 1};
    const Timeline timelines[] = {
        {"five-button mouse",
         hidFixture("five_button_mouse.bin"),
         {
             {{0x01, 0, 0, 0, 0, 0, 0, 0, 0}, {{9, 1, 0, 1, 1, 1}}},
             {{0x01, 5, 0, 0xFB, 0xFF, 0, 0, 0, 0}, {}}, // motion alone changes no value
             {{0x00, 5, 0, 0xFB, 0xFF, 0, 0, 0, 1}, {{9, 1, 0, 1, 1, 0}, homeDown}},
             {{0x00, 5, 0, 0xFB, 0xFF, 0, 0, 0}, {}, false}, // one byte short
         }},
        {"receiver",
         hidFixture("receiver.bin"),
         {
             {{0x02, 0x04, 0x00, 0, 0, 0}, {{9, 3, 0, 1, 1, 1}}},
             {{0x01, 0x02, 0x00, 0x04, 0x05, 0, 0, 0, 0}, {}}, // typed keys never leave
             {{0x07, 0, 0}, {}, false},                          // an id the device never declared
             {{0x02, 0x00, 0x80, 0, 0, 0}, {{9, 3, 0, 1, 1, 0}, {9, 16, 0, 1, 1, 1}}},
         }},
        {"consumer keys",
         consumerKeys,
         {
             {{0xE9, 0x00, 0, 0, 0, 0, 0, 0, 0}, {{12, 0xE9, 0, 1, 2, 1}}},
             {{0xE9, 0x00, 0xEA, 0x00, 0, 0, 0, 0, 0}, {{12, 0xEA, 0, 1, 2, 1}}},
             {{0xEA, 0x00, 0xEA, 0x00, 0, 0, 0, 0, 0}, {{12, 0xE9, 0, 1, 2, 0}}}, // a repeated slot counts once
             {{0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0}, {{12, 0xEA, 0, 1, 2, 0}}}, // the empty slot is no key
             {{0x00, 0x00, 0x00, 0x00, 1, 0, 0, 0, 0}, {{0xFF00, 5, 0, 1, 5, 1}}}, // 5 bytes long
         }},
    };
    for (const auto& timeline : timelines) {
        HidReportDecoder decoder(summaryOf(timeline.descriptor));
        for (std::size_t i = 0; i < timeline.steps.size(); ++i) {
            const Step& step = timeline.steps[i];
            std::vector<HidInputValue> values;
            std::string why;
            EXPECT_EQ(decoder.decode(step.report, values, &why), step.accepted) << timeline.name << " " << i;
            if (!step.accepted) EXPECT_FALSE(why.empty()) << timeline.name << " " << i;
            EXPECT_EQ(values, step.values) << timeline.name << " step " << i;
        }
    }
}

TEST(HidReportDecoder, FieldsOutsideTheirReportAreNeverRead)
{
    // A summary made elsewhere may name bits past its one-byte report: a variable field straddling
    // the end and an array whose later slots lie past it. The report is its exact size on the heap,
    // so a read past it is caught.
    HidDescriptorSummary summary;
    summary.inputReportSizes[0] = 1;
    summary.maxInputReportSize = 1;
    summary.inputs.push_back({9, 1, 0, 1, 0, 0, 1});
    summary.inputs.push_back({9, 2, 0, 1, 0, 4, 8});
    HidInputElement array{9, 3, 0, 255, 0, 0, 8};
    array.isArray = true;
    array.arrayCount = 3;
    summary.inputs.push_back(array);
    HidReportDecoder decoder(summary);
    const auto report = std::make_unique<std::uint8_t[]>(1);
    report[0] = 0xFF;
    std::vector<HidInputValue> values;
    ASSERT_TRUE(decoder.decode({report.get(), 1}, values));
    EXPECT_EQ(values, (std::vector<HidInputValue>{{9, 1, 0, 1, 1, 1}}));
}

TEST(HidReportDecoder, AStreamIsSplitByTheDeclaredSizes)
{
    HidReportDecoder decoder(summaryOf(hidFixture("receiver.bin")));
    ASSERT_EQ(decoder.reportSize(2), 6u);
    ASSERT_EQ(decoder.reportSize(1), 9u);
    std::vector<std::vector<std::uint8_t>> reports;
    auto keep = [&](std::span<const std::uint8_t> r) { reports.emplace_back(r.begin(), r.end()); };
    const std::vector<std::uint8_t> stream{0x02, 1, 0, 0, 0, 0, 0x99, 0x01, 0, 0, 4, 0, 0, 0, 0, 0, 0x02, 0, 0};
    decoder.feed(std::span(stream).first(10), keep);
    EXPECT_EQ(reports.size(), 1u) << "a stray byte is skipped; an incomplete report waits";
    decoder.feed(std::span(stream).subspan(10), keep);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].front(), 0x01);
    decoder.feed(std::vector<std::uint8_t>{0, 0, 0}, keep);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace vorn
