#include "duzi/view/DuziIconMarkFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace vorn;

namespace {

DuziIconMarkPlanes samplePlanes(std::uint8_t quality = 2, float luma = 0.25f)
{
    DuziIconMarkPlanes planes;
    const int s = DuziIconMarkFile::side;
    planes.mark = PixelBuffer{s, s, std::vector<std::uint8_t>(DuziIconMarkFile::planeBytes)};
    planes.colour = PixelBuffer{s, s, std::vector<std::uint8_t>(DuziIconMarkFile::planeBytes)};
    for (std::size_t i = 0; i < DuziIconMarkFile::planeBytes; ++i) {
        planes.mark.bytes[i] = static_cast<std::uint8_t>(i * 7);
        planes.colour.bytes[i] = static_cast<std::uint8_t>(i / 4);
    }
    planes.quality = quality;
    planes.luma = luma;
    return planes;
}

// Stored bytes of an arbitrary content (quality byte and luma as given).
std::string storedContent(std::size_t length, std::uint8_t quality, float luma)
{
    std::string content(length, '\0');
    if (length > 0) content[0] = static_cast<char>(quality);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(luma);
    for (int i = 0; i < 4 && 4u + i < length; ++i) content[4 + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return *DuziIconMarkFile::deflateRaw(content);
}

} // namespace

TEST(DuziIconMarkFile, AMarkSurvivesTheRoundTripAndIsSmallerOnDisk)
{
    const DuziIconMarkPlanes planes = samplePlanes();
    const auto stored = DuziIconMarkFile::encode(planes);
    ASSERT_TRUE(stored);
    EXPECT_LT(stored->size(), DuziIconMarkFile::contentBytes);
    const auto read = DuziIconMarkFile::decode(*stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, planes);
    // A raw stream: no zlib header (0x78) in front.
    EXPECT_NE(static_cast<unsigned char>((*stored)[0]), 0x78);
}

TEST(DuziIconMarkFile, RefusesWhatCameFromDiskWhenItIsNotAMark)
{
    const std::string overflowing = *DuziIconMarkFile::deflateRaw(std::string(2 * 1024 * 1024, '\0'));
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"one byte short", storedContent(DuziIconMarkFile::contentBytes - 1, 1, 0.5f)},
        {"one byte over", storedContent(DuziIconMarkFile::contentBytes + 1, 1, 0.5f)},
        {"quality 3", storedContent(DuziIconMarkFile::contentBytes, 3, 0.5f)},
        {"luma NaN", storedContent(DuziIconMarkFile::contentBytes, 1, std::numeric_limits<float>::quiet_NaN())},
        {"luma above 1", storedContent(DuziIconMarkFile::contentBytes, 1, 1.5f)},
        {"luma below 0", storedContent(DuziIconMarkFile::contentBytes, 1, -0.1f)},
        {"a small stream inflating past the cap", overflowing},
        {"not a stream", std::string("\xff\xfe\xfd garbage", 12)},
        {"empty", std::string()},
        {"a whole content cut short", storedContent(DuziIconMarkFile::contentBytes, 1, 0.5f).substr(0, 200)},
    };
    EXPECT_LT(overflowing.size(), 8 * 1024u);
    for (const auto& c : cases) EXPECT_FALSE(DuziIconMarkFile::decode(c.stored)) << c.what;
    EXPECT_TRUE(DuziIconMarkFile::decode(storedContent(DuziIconMarkFile::contentBytes, 2, 1.0f)));
}

TEST(DuziIconMarkFile, NamesFilesByTheHashOfPathAndModificationTime)
{
    const struct {
        const char* path;
        double mtime;
        const char* key;
        const char* name;
    } cases[] = {
        {"/usr/share/applications/firefox.desktop", 1700000000.0,
         "1|/usr/share/applications/firefox.desktop|1700000000.0|18.0|30.0", "7c315d130d242dd1.mark"},
        {"/opt/Tools/editor.desktop", 1700000123.25, "1|/opt/Tools/editor.desktop|1700000123.25|18.0|30.0",
         "c27394818c254a93.mark"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuziIconMarkFile::keyText(c.path, c.mtime), c.key);
        EXPECT_EQ(DuziIconMarkFile::fileName(c.key), c.name);
    }
    // Never scientific, even for large or tiny times.
    EXPECT_EQ(DuziIconMarkFile::decimal(1e21), "1000000000000000000000.0");
    EXPECT_EQ(DuziIconMarkFile::decimal(0.000001), "0.000001");
    EXPECT_EQ(DuziIconMarkFile::decimal(0), "0.0");
}

TEST(DuziIconMarkFile, PlanesFromATraceAreTopRowFirstAndLumaCountsOnlyOpaquePixels)
{
    DuziIconMarkResult trace;
    trace.size = 4;
    trace.alpha.assign(16, 0);
    trace.tone.assign(16, 0);
    trace.rgb.assign(48, 0);
    trace.quality = DuziIconMarkQuality::fair;
    // The tracer's first row is the picture's bottom row.
    trace.tone[0] = 1;
    trace.alpha[0] = 1;
    trace.rgb[0] = 255; // red, fully opaque
    trace.alpha[5] = 0.4f;
    trace.rgb[15] = trace.rgb[16] = trace.rgb[17] = 255; // white but too faint to count
    const auto planes = DuziIconMarkFile::fromTrace(trace);
    ASSERT_TRUE(planes);
    const std::size_t bottomLeft = 4 * (3 * 4 + 0);
    EXPECT_EQ(planes->mark.bytes[bottomLeft], 255);
    EXPECT_EQ(planes->colour.bytes[bottomLeft], 255);
    EXPECT_EQ(planes->colour.bytes[bottomLeft + 3], 255);
    EXPECT_EQ(planes->mark.bytes[0], 0);
    // Premultiplied: 0.4 × 255 = 102 for both colour and alpha.
    const std::size_t faint = 4 * (2 * 4 + 1);
    EXPECT_EQ(planes->colour.bytes[faint], 102);
    EXPECT_EQ(planes->colour.bytes[faint + 3], 102);
    EXPECT_EQ(planes->quality, 1);
    EXPECT_NEAR(planes->luma, 0.2126, 1e-6);

    trace.alpha.assign(16, 0.5f); // none above 0.5
    EXPECT_EQ(DuziIconMarkFile::luma(trace), 0.5f);
    trace.rgb.resize(10);
    EXPECT_FALSE(DuziIconMarkFile::fromTrace(trace));
}
