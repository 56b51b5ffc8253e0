// Capture sizes, the canvas a picture file is shown in (aspect-filled, never stretched), halves,
// fingerprints and the visible-pixel probe.

#include <gtest/gtest.h>

#include "settings/wallpaper/DuziWallpaperPicture.h"

#include <array>

namespace vorn {
namespace {

using Picture = DuziWallpaperPicture;
using Colour = std::array<std::uint8_t, 4>;

// A picture of equal vertical bands, one colour each, left to right.
DesktopPictureImage bands(int width, int height, const std::vector<Colour>& colours)
{
    DesktopPictureImage image{width, height, {}};
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour& c = colours[static_cast<std::size_t>(x) * colours.size() / width];
            std::copy(c.begin(), c.end(), &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4]);
        }
    return image;
}

Colour at(const DesktopPictureImage& image, int x, int y)
{
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

const Colour red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};

TEST(DuziWallpaperPictureTest, CapturesKeepTheScreensAspectAt1200Wide)
{
    EXPECT_EQ(Picture::captureSize(2560, 1440), (Picture::Size{1200, 675}));
    EXPECT_EQ(Picture::captureSize(1080, 1920), (Picture::Size{1200, 2133}));
    EXPECT_EQ(Picture::captureSize(0, 0), (Picture::Size{1200, 1}));
    const auto kept = Picture::fromCapture(bands(2560, 1440, {red, blue}), 2560, 1440);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 1200);
    EXPECT_EQ(kept->height, 675);
    EXPECT_EQ(at(*kept, 10, 300), red);
    EXPECT_EQ(at(*kept, 1190, 300), blue);
    EXPECT_FALSE(Picture::fromCapture(bands(2560, 1440, {clear}), 2560, 1440));
}

TEST(DuziWallpaperPictureTest, FilePicturesAreAspectFilledIntoTheCanvas)
{
    // 3:1 (wider than the 3:2 canvas): the middle is kept, the sides cut, nothing squeezed.
    const auto wide = Picture::canvas(bands(1800, 600, {red, green, blue}), std::nullopt);
    ASSERT_EQ(wide.width, 900);
    ASSERT_EQ(wide.height, 600);
    EXPECT_EQ(at(wide, 10, 300), red);
    EXPECT_EQ(at(wide, 200, 300), green); // stretched, this would still be red
    EXPECT_EQ(at(wide, 700, 300), green);
    EXPECT_EQ(at(wide, 890, 300), blue);
    // Portrait: the full width, a centred slice of the height.
    DesktopPictureImage tall = bands(600, 1800, {red});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) std::copy(blue.begin(), blue.end(), &tall.rgba[(static_cast<std::size_t>(y) * 600 + x) * 4]);
    const auto portrait = Picture::canvas(tall, std::nullopt);
    EXPECT_EQ(at(portrait, 450, 5), red); // the blue top third is cut away
    EXPECT_EQ(at(portrait, 450, 595), red);
}

TEST(DuziWallpaperPictureTest, HalvesShowOneSideOnly)
{
    const auto pair = bands(400, 100, {red, blue});
    for (auto [which, colour] : std::vector<std::pair<int, Colour>>{{0, red}, {1, blue}}) {
        const auto canvas = Picture::canvas(pair, which);
        EXPECT_EQ(canvas.width, 900);
        EXPECT_EQ(at(canvas, 0, 0), colour) << which;
        EXPECT_EQ(at(canvas, 899, 599), colour) << which;
    }
}

TEST(DuziWallpaperPictureTest, FingerprintsTellChangesAboveAMeanOfFive)
{
    const auto base = Picture::fingerprint(bands(640, 400, {{100, 100, 100, 255}}));
    ASSERT_EQ(base.size(), Picture::kFingerprintBytes);
    const std::vector<std::uint8_t> grey(Picture::kFingerprintBytes, 100);
    auto shifted = [&](int by) { return std::vector<std::uint8_t>(Picture::kFingerprintBytes, static_cast<std::uint8_t>(100 + by)); };
    EXPECT_FALSE(Picture::fingerprintsDiffer(grey, shifted(5)));
    EXPECT_FALSE(Picture::fingerprintsDiffer(shifted(5), grey));
    EXPECT_TRUE(Picture::fingerprintsDiffer(grey, shifted(6)));
    EXPECT_TRUE(Picture::fingerprintsDiffer({}, {}));
    EXPECT_TRUE(Picture::fingerprintsDiffer(base, std::vector<std::uint8_t>(100, 100)));
    // A real change of the picture shows; a half-transparent one counts premultiplied.
    EXPECT_TRUE(Picture::fingerprintsDiffer(base, Picture::fingerprint(bands(640, 400, {{200, 200, 200, 255}}))));
    const auto faint = Picture::fingerprint(bands(64, 40, {{255, 255, 255, 128}}));
    EXPECT_EQ(faint[0], 128);
    EXPECT_EQ(faint[3], 128);
}

TEST(DuziWallpaperPictureTest, VisiblePixelProbe)
{
    EXPECT_FALSE(Picture::hasVisiblePixels(bands(160, 90, {clear})));
    EXPECT_FALSE(Picture::hasVisiblePixels(bands(1, 90, {red})));
    EXPECT_FALSE(Picture::hasVisiblePixels({}));
    auto speck = bands(160, 90, {clear});
    speck.rgba[(45 * 160 + 80) * 4 + 3] = 255; // one opaque pixel in the middle
    EXPECT_TRUE(Picture::hasVisiblePixels(speck));
}

} // namespace
} // namespace vorn
