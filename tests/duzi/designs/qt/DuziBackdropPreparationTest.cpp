#include "ImageDifference.h"

#include "duzi/designs/pieces/DuziLiquidPlate.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "duzi/designs/qt/DuziBackdropPreparation.h"
#include "platform/fake/FakeScreenBackdrop.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vorn;

namespace {

QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QColor pixel(const std::shared_ptr<const PixelBuffer>& buffer, double fx, double fy)
{
    const QImage image = duziBackdropQImage(*buffer);
    return image.pixelColor(std::min(image.width() - 1, int(fx * image.width())), std::min(image.height() - 1, int(fy * image.height())));
}

TEST(DuziBackdropPreparation, AFlatPictureBlursToItselfAndAnEdgeBlursToGreyOnlyNearIt)
{
    // A flat grey stays itself everywhere, edges included (saturation leaves grey alone); a flat colour
    // stays one colour, only more vivid in the blurred images.
    const auto flat = duziPrepareBackdrop(filled(400, 300, QColor(120, 120, 120)), {200, 150});
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->size, (Vec2{200, 150}));
    EXPECT_EQ(flat->soft->width, 100) << "a quarter of the pixels per axis";
    EXPECT_EQ(flat->clear->width, 200) << "half";
    for (const auto& image : {flat->soft, flat->heavy, flat->clear})
        for (double f : {0.0, 0.5, 0.99}) {
            const QColor c = pixel(image, f, f);
            EXPECT_NEAR(c.red(), 120, 1) << f;
            EXPECT_NEAR(c.blue(), 120, 1) << f;
            EXPECT_EQ(c.alpha(), 255);
        }
    const auto blue = duziPrepareBackdrop(filled(400, 300, QColor(40, 90, 200)), {200, 150});
    for (const auto& image : {blue->soft, blue->heavy, blue->clear}) {
        const QColor middle = pixel(image, 0.5, 0.5);
        EXPECT_EQ(pixel(image, 0, 0), middle);
        EXPECT_EQ(pixel(image, 0.99, 0.99), middle);
        EXPECT_GE(middle.blue(), 200);
    }
    EXPECT_NEAR(pixel(blue->clear, 0.5, 0.5).blue(), 200, 1) << "the clear image keeps its colour";
    EXPECT_GT(pixel(blue->heavy, 0.5, 0.5).blue(), pixel(blue->soft, 0.5, 0.5).blue()) << "x 1.4 over x 1.2";

    // Half black, half white, 800 points wide at one pixel a point.
    QImage halves = filled(800, 200, Qt::black);
    QPainter(&halves).fillRect(400, 0, 400, 200, Qt::white);
    const auto soft = duziPrepareBackdrop(halves, {800, 200});
    ASSERT_TRUE(soft);
    const QColor seam = pixel(soft->soft, 0.5, 0.5);
    EXPECT_NEAR(seam.red(), 128, 30) << "grey at the seam";
    EXPECT_LE(pixel(soft->soft, 0.05, 0.5).red(), 2) << "unchanged far from it";
    EXPECT_GE(pixel(soft->soft, 0.95, 0.5).red(), 253);

    // Each preparation names its images anew; bad input prepares nothing.
    const auto again = duziPrepareBackdrop(halves, {800, 200});
    EXPECT_NE(again->contentId, soft->contentId);
    EXPECT_FALSE(duziPrepareBackdrop(QImage(), {10, 10}));
    EXPECT_FALSE(duziPrepareBackdrop(filled(10, 10, Qt::red), {0, 10}));
    EXPECT_FALSE(duziPrepareBackdrop(filled(5000, 2, Qt::red), {5000, 2}));
}

TEST(DuziBackdropPreparation, ACaptureOffTheScreenEdgeIsPaddedAndPreparedOnce)
{
    // Liquid reads the screen at half its pixels per axis, frost at a quarter: both pad alike.
    for (const DuziGlassKind kind : {DuziGlassKind::liquid, DuziGlassKind::frost}) {
        FakeScreenBackdrop screen(300, 200, 0xC02010);
        const auto backdrop = duziCaptureBackdrop(screen, {-40, 100, 200, 200}, {200, 200}, {}, kind);
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(screen.captures, 1);
        const auto& image = kind == DuziGlassKind::liquid ? backdrop->clear : backdrop->soft;
        const QColor corner = pixel(image, 0, 0.99), inside = pixel(image, 0.9, 0.5);
        EXPECT_NEAR(corner.red(), inside.red(), 3) << int(kind) << ": the off-screen part takes the edge's colour";
        EXPECT_NEAR(corner.blue(), inside.blue(), 3) << int(kind);
        EXPECT_GT(corner.red(), 0xB0) << int(kind);
        EXPECT_EQ(backdrop->soft->width, 50) << "a quarter of the asked area per axis, not of the part on screen";
    }
    FakeScreenBackdrop screen(300, 200, 0xC02010);
    screen.unreadable = true;
    EXPECT_FALSE(duziCaptureBackdrop(screen, {0, 0, 50, 50}, {50, 50}, {}));
}

TEST(DuziBackdropPreparation, OnlyLiquidGlassGetsTheClearPictureAndFrostLooksTheSameWithoutIt)
{
    FakeScreenBackdrop screen(300, 300, 0xC82828);
    const auto frost = duziCaptureBackdrop(screen, {0, 0, 240, 240}, {120, 120}, {}, DuziGlassKind::frost);
    const auto liquid = duziCaptureBackdrop(screen, {0, 0, 240, 240}, {120, 120}, {}, DuziGlassKind::liquid);
    ASSERT_TRUE(frost && liquid);
    EXPECT_TRUE(frost->soft && frost->heavy);
    EXPECT_FALSE(frost->clear);
    ASSERT_TRUE(liquid->clear);

    // A frost plate (native or in a window) draws the same from either capture; a liquid plate with its
    // lens needs the clear picture.
    DuziLiquidPlate plate;
    plate.shape = Path::circle({60, 60}, 40);
    plate.isDark = true;
    plate.drawsEdge = true;
    plate.scale = 1;
    plate.edgeLens = true;
    const auto draw = [&](const std::shared_ptr<const DuziMaterialBackdrop>& backdrop) {
        DuziDesignEnvironment environment;
        environment.materials = backdrop;
        LayerTree tree;
        tree.size = {120, 120};
        tree.layers.push_back(duziLiquidPlateLayer(plate, environment));
        return LayerRenderer().renderImage(tree, 2);
    };
    plate.kind = DuziGlassKind::frost;
    for (const bool inWindow : {false, true}) {
        plate.inWindow = inWindow;
        EXPECT_EQ(draw(frost), draw(liquid)) << "in a window: " << inWindow;
    }
    plate.inWindow = false;
    plate.kind = DuziGlassKind::liquid;
    EXPECT_NE(draw(frost), draw(liquid));
}

TEST(DuziBackdropPreparation, AFrostPlateOverAColourShowsItBlurredAndNothingOutsideItsShape)
{
    const auto backdrop = duziPrepareBackdrop(filled(240, 240, QColor(200, 40, 40)), {120, 120});
    DuziDesignEnvironment environment;
    environment.colourScheme = DuziColourScheme::dark;
    environment.materials = backdrop;
    DuziLiquidPlate plate;
    plate.shape = Path::circle({60, 60}, 40);
    plate.isDark = true;
    plate.drawsEdge = true;
    plate.scale = 1;
    for (DuziGlassKind kind : {DuziGlassKind::frost, DuziGlassKind::liquid}) {
        plate.kind = kind;
        plate.edgeLens = true;
        LayerTree tree;
        tree.size = {120, 120};
        tree.layers.push_back(duziLiquidPlateLayer(plate, environment));
        LayerRenderer renderer;
        const QImage image = renderer.renderImage(tree, 2);
        const QColor middle = image.pixelColor(120, 120);
        EXPECT_GT(middle.red(), middle.blue() + 30) << int(kind) << ": the red behind shows through";
        for (const QPoint p : {QPoint(2, 2), QPoint(237, 2), QPoint(2, 237), QPoint(120, 4), QPoint(236, 120)})
            EXPECT_EQ(image.pixelColor(p).alpha(), 0) << int(kind) << " " << p.x() << "," << p.y();
    }
    // Without a picture the frost shows its tint alone: grey, not red.
    environment.materials.reset();
    plate.kind = DuziGlassKind::frost;
    LayerTree tree;
    tree.size = {120, 120};
    tree.layers.push_back(duziLiquidPlateLayer(plate, environment));
    const QImage plain = LayerRenderer().renderImage(tree, 2);
    const QColor c = plain.pixelColor(120, 120);
    EXPECT_NEAR(c.red(), c.blue(), 3);
}

} // namespace

TEST(DuziBackdropPreparation, TheHalvedCaptureIsTheRoundedMeanOfEachBlockWithItsChannelsInPlace)
{
    // A 3 × 3 capture: the right column and the bottom row of the half image repeat the edge pixels.
    // Red, green and blue differ in every pixel so a swapped channel or a wrong rounding shows.
    const std::uint8_t rgb[9][3] = {{10, 20, 30},   {11, 200, 31}, {250, 0, 7},  //
                                    {12, 22, 255},  {13, 23, 33},  {0, 128, 64}, //
                                    {100, 1, 2},    {101, 3, 4},   {255, 255, 255}};
    ScreenCapture capture;
    capture.area = {0, 0, 3, 3};
    capture.image.width = 3;
    capture.image.height = 3;
    for (const auto& p : rgb) capture.image.rgba.insert(capture.image.rgba.end(), {p[0], p[1], p[2], 255});
    const QImage half = duziCaptureHalfImage(capture, {0, 0, 3, 3});
    ASSERT_EQ(half.size(), QSize(2, 2));
    const auto mean = [&](const int (&at)[4], int channel) {
        int sum = 0;
        for (const int i : at) sum += rgb[i][channel];
        return (sum + 2) / 4;
    };
    const struct {
        int x, y;
        int block[4]; // indices of the four pixels read
    } cases[] = {{0, 0, {0, 1, 3, 4}}, {1, 0, {2, 2, 5, 5}}, {0, 1, {6, 7, 6, 7}}, {1, 1, {8, 8, 8, 8}}};
    for (const auto& c : cases) {
        const QRgb p = half.pixel(c.x, c.y);
        EXPECT_EQ(qRed(p), mean(c.block, 0)) << c.x << ',' << c.y;
        EXPECT_EQ(qGreen(p), mean(c.block, 1)) << c.x << ',' << c.y;
        EXPECT_EQ(qBlue(p), mean(c.block, 2)) << c.x << ',' << c.y;
        EXPECT_EQ(qAlpha(p), 255);
    }
}

namespace {

// A premultiplied picture of noise: every channel of every pixel differs, alpha included (never below a
// colour), so a lane that reads or writes the wrong pixel or channel shows.
QImage noisePicture(int w, int h, std::uint32_t seed)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int a = 128 + static_cast<int>(seed >> 25);
            const int r = static_cast<int>((seed >> 3) & 0xff) % (a + 1), g = static_cast<int>((seed >> 11) & 0xff) % (a + 1),
                      b = static_cast<int>((seed >> 17) & 0xff) % (a + 1);
            image.setPixel(x, y, qRgba(r, g, b, a));
        }
    return image;
}

} // namespace

// Halving many widths and heights, odd and even, short and longer than a vector step: every pixel is the
// rounded mean of its block, the last odd column or row repeating itself.
TEST(DuziBackdropPreparation, HalvingEverySizeGivesTheRoundedMeanOfEachBlock)
{
    for (const int w : {1, 2, 3, 7, 8, 9, 15, 16, 17, 24, 33, 41})
        for (const int h : {1, 2, 5}) {
            SCOPED_TRACE(::testing::Message() << w << 'x' << h);
            const QImage picture = noisePicture(w, h, static_cast<std::uint32_t>(w * 31 + h));
            const QImage half = duziHalvedPicture(picture);
            ASSERT_EQ(half.size(), QSize((w + 1) / 2, (h + 1) / 2));
            int wrong = 0;
            for (int y = 0; y < half.height(); ++y)
                for (int x = 0; x < half.width(); ++x) {
                    const QRgb block[4] = {picture.pixel(2 * x, 2 * y), picture.pixel(std::min(2 * x + 1, w - 1), 2 * y),
                                           picture.pixel(2 * x, std::min(2 * y + 1, h - 1)),
                                           picture.pixel(std::min(2 * x + 1, w - 1), std::min(2 * y + 1, h - 1))};
                    const auto mean = [&](int (*channel)(QRgb)) {
                        return (channel(block[0]) + channel(block[1]) + channel(block[2]) + channel(block[3]) + 2) / 4;
                    };
                    const QRgb p = half.pixel(x, y);
                    wrong += qRed(p) != mean(qRed) || qGreen(p) != mean(qGreen) || qBlue(p) != mean(qBlue) || qAlpha(p) != mean(qAlpha);
                }
            EXPECT_EQ(wrong, 0);
        }
}

// The soft image's saturation alone (no blur): every colour moved away from its luminance by the factor
// and held between 0 and its pixel's alpha, within a level of the exact sum, over widths that end inside
// and outside a vector step, translucent pixels and factors below and above one.
TEST(DuziBackdropPreparation, SaturationMovesEachColourFromItsLuminanceWithinALevel)
{
    for (const double saturation : {0.5, 1.2, 1.4, 3.0})
        for (const int w : {1, 7, 8, 13, 40}) {
            SCOPED_TRACE(::testing::Message() << saturation << " over " << w);
            const QImage picture = noisePicture(w, 3, static_cast<std::uint32_t>(w) * 7u + static_cast<std::uint32_t>(saturation * 10));
            DuziBackdropBlur blur;
            blur.softSigma = 0;
            blur.softSaturation = saturation;
            blur.clear = false;
            const auto prepared = duziPrepareQuarterBackdrop(picture, {double(w), 3.0}, blur);
            ASSERT_TRUE(prepared);
            const QImage soft = duziBackdropQImage(*prepared->soft).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(soft.size(), picture.size());
            int largest = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb p = picture.pixel(x, y), q = soft.pixel(x, y);
                    const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
                    const auto expected = [&](int c) { return std::clamp(luma + (c - luma) * saturation, 0.0, double(qAlpha(p))); };
                    largest = std::max({largest, int(std::ceil(std::abs(qRed(q) - expected(qRed(p))))),
                                        int(std::ceil(std::abs(qGreen(q) - expected(qGreen(p))))),
                                        int(std::ceil(std::abs(qBlue(q) - expected(qBlue(p))))), std::abs(qAlpha(q) - qAlpha(p))});
                }
            EXPECT_LE(largest, 1);
        }
}

// Taking a capture's pixels gives the same image as copying them, whether the capture covers the asked
// area (pixels turned where they lie) or was clipped by the screen's edge (a copy with its edges
// extended), at every reduction; the image outlives the capture it was taken from.
TEST(DuziBackdropPreparation, TakingACapturesPixelsGivesTheImageACopyWould)
{
    std::uint32_t state = 4242;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    };
    const struct {
        ScreenArea asked;
        ScreenArea captured;
        int divisor;
    } cases[] = {
        {{10, 20, 7, 5}, {10, 20, 7, 5}, 1},   // whole, odd sizes
        {{0, 0, 9, 6}, {0, 0, 9, 6}, 2},       // whole, halved (rounded up)
        {{4, 8, 16, 13}, {4, 8, 16, 13}, 4},   // whole, quartered
        {{-6, 0, 12, 8}, {0, 0, 6, 8}, 2},     // clipped on the left
        {{100, 50, 10, 10}, {100, 50, 10, 6}, 1}, // clipped at the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.x << ',' << c.asked.y << ' ' << c.asked.width << 'x' << c.asked.height << " / "
                                        << c.divisor);
        ScreenCapture capture;
        capture.area = c.captured;
        capture.divisor = c.divisor;
        capture.image.width = (c.captured.width + c.divisor - 1) / c.divisor;
        capture.image.height = (c.captured.height + c.divisor - 1) / c.divisor;
        for (int i = 0; i < capture.image.width * capture.image.height; ++i)
            capture.image.rgba.insert(capture.image.rgba.end(), {next(), next(), next(), 255});
        const QImage copied = duziCaptureImage(capture, c.asked);
        QImage taken;
        {
            ScreenCapture held = capture;
            taken = duziTakeCaptureImage(std::move(held), c.asked);
        }
        ASSERT_FALSE(copied.isNull());
        ASSERT_EQ(taken.size(), copied.size());
        ASSERT_EQ(taken.format(), QImage::Format_ARGB32_Premultiplied);
        int mismatches = 0;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x) mismatches += taken.pixel(x, y) != copied.pixel(x, y);
        EXPECT_EQ(mismatches, 0);
    }
    EXPECT_TRUE(duziTakeCaptureImage(ScreenCapture{}, {0, 0, 4, 4}).isNull());
}

namespace {

// A screen showing a busy picture (fine stripes, a hard edge and noise) that any slip in the blurs,
// their margins or a channel's place would change.
class BusyScreenBackdrop final : public ScreenBackdrop {
public:
    std::optional<ScreenCapture> captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>&, int divisor) override
    {
        const auto clipped = clipScreenArea(area, 1000, 800);
        if (!clipped) return std::nullopt;
        ScreenCapture out;
        out.area = *clipped;
        out.divisor = divisor;
        out.image.width = (clipped->width + divisor - 1) / divisor;
        out.image.height = (clipped->height + divisor - 1) / divisor;
        std::uint32_t state = 77;
        for (int y = 0; y < out.image.height; ++y)
            for (int x = 0; x < out.image.width; ++x) {
                state = state * 1664525u + 1013904223u;
                const auto noise = static_cast<std::uint8_t>(state >> 26);
                const std::uint8_t r = (x / 3) % 2 ? 230 : 20, g = x > out.image.width / 2 ? 200 : 40;
                const auto b = static_cast<std::uint8_t>((y * 5) % 256);
                out.image.rgba.insert(out.image.rgba.end(), {static_cast<std::uint8_t>(r - noise), g, b, 255});
            }
        return out;
    }
    std::optional<ScreenCapture> capture(const ScreenArea& area, const std::vector<std::uint64_t>& own) override
    {
        return captureReduced(area, own, 1);
    }
};

} // namespace

// A capture prepared where its pixels lie (they become the clear image for liquid, the soft one for
// frost) gives exactly the images prepared from a copy of it; and the half-size path, which halves
// straight into the soft blur's margin, gives exactly the soft and heavy images of the quarter path. Up
// to two pixels a point the soft and heavy blurs are the kernel's own taps, at four the general blur.
TEST(DuziBackdropPreparation, PreparingACaptureInPlaceGivesTheImagesOfACopy)
{
    BusyScreenBackdrop screen;
    for (const DuziGlassKind kind : {DuziGlassKind::liquid, DuziGlassKind::frost})
        for (const double pixelsPerPoint : {1.0, 2.0, 4.0}) {
            SCOPED_TRACE(::testing::Message() << (kind == DuziGlassKind::liquid ? "liquid" : "frost") << " at " << pixelsPerPoint);
            const ScreenArea area{20, 10, 482, 366};
            const Vec2 points{area.width / pixelsPerPoint, area.height / pixelsPerPoint};
            const bool liquid = kind == DuziGlassKind::liquid;
            const auto taken = duziCaptureBackdrop(screen, area, points, {}, kind);
            const QImage copy = duziCaptureImage(*screen.captureReduced(area, {}, liquid ? 2 : 4), area);
            DuziBackdropBlur blur;
            blur.clear = liquid;
            const auto copied = liquid ? duziPrepareHalfBackdrop(copy, points, blur) : duziPrepareQuarterBackdrop(copy, points, blur);
            ASSERT_TRUE(taken && copied);
            EXPECT_EQ(taken->soft->bytes, copied->soft->bytes);
            EXPECT_EQ(taken->heavy->bytes, copied->heavy->bytes);
            ASSERT_EQ(bool(taken->clear), liquid);
            if (liquid) EXPECT_EQ(taken->clear->bytes, copied->clear->bytes);
            if (!liquid) continue;
            const auto quartered = duziPrepareQuarterBackdrop(duziHalvedPicture(copy), points, blur);
            EXPECT_EQ(copied->soft->bytes, quartered->soft->bytes);
            EXPECT_EQ(copied->heavy->bytes, quartered->heavy->bytes);
        }
    EXPECT_FALSE(duziPrepareTakenBackdrop(std::vector<std::uint8_t>(12), 2, 2, true, {2, 2})) << "bytes short of the size";
}

namespace {

// The soft image as it should look: the quarter picture blurred by the true Gaussian of `sigma` pixels in
// floating point (edges repeated), then each colour moved away from its luminance by `saturation`.
QImage trueSoftImage(const QImage& quarter, double sigma, double saturation)
{
    const int w = quarter.width(), h = quarter.height(), radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i) total += kernel[static_cast<std::size_t>(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& k : kernel) k /= total;
    std::vector<double> across(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4), down(across.size());
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = -radius; i <= radius; ++i) {
                const QRgb p = quarter.pixel(std::clamp(x + i, 0, w - 1), y);
                const double k = kernel[static_cast<std::size_t>(i + radius)];
                across[4 * at(x, y)] += k * qRed(p), across[4 * at(x, y) + 1] += k * qGreen(p), across[4 * at(x, y) + 2] += k * qBlue(p);
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = -radius; i <= radius; ++i)
                for (int c = 0; c < 3; ++c)
                    down[4 * at(x, y) + static_cast<std::size_t>(c)] +=
                        kernel[static_cast<std::size_t>(i + radius)] * across[4 * at(x, std::clamp(y + i, 0, h - 1)) + static_cast<std::size_t>(c)];
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double* p = &down[4 * at(x, y)];
            const double luma = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            const auto channel = [&](double c) { return static_cast<int>(std::lround(std::clamp(luma + (c - luma) * saturation, 0.0, 255.0))); };
            out.setPixel(x, y, qRgb(channel(p[0]), channel(p[1]), channel(p[2])));
        }
    return out;
}

} // namespace

// The soft blur at two pixels a point (σ 5 pixels of the quarter picture) is the kernel's own taps in
// 8-bit weights: over fine stripes, a hard edge and noise it stays within two levels of the true
// Gaussian, and no stripe survives it as a pattern of its own.
TEST(DuziBackdropPreparation, TheSoftImageStaysCloseToTheTrueBlur)
{
    BusyScreenBackdrop screen;
    const ScreenArea area{0, 0, 1000, 760};
    QImage half = duziCaptureImage(*screen.captureReduced(area, {}, 2), area);
    QPainter(&half).fillRect(0, 0, 120, 380, Qt::white); // a hard white corner over the stripes
    DuziBackdropBlur narrow;
    narrow.softSigma = 10; // points: 5 pixels of the quarter picture, within the narrow kernel's reach
    const auto prepared = duziPrepareHalfBackdrop(half, {500, 380}, narrow);
    ASSERT_TRUE(prepared);
    const QImage quarter = duziHalvedPicture(half);
    const QImage soft = duziBackdropQImage(*prepared->soft).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int largest = test::largestChannelDifference(soft, trueSoftImage(quarter, narrow.softSigma * quarter.width() / 500.0, 1.2));
    EXPECT_LE(largest, 2);
}
