#include "toolkit/render/GaussianBlur.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace vorn;

namespace {

// Three box blurs each way, worked in doubles with clear beyond the edges: what the blur approximates
// with its running sums.
QImage referenceBlur(const QImage& image, const std::array<int, 3>& radii)
{
    const int w = image.width(), h = image.height();
    std::vector<double> channels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            const int i = (y * w + x) * 4;
            channels[i] = qAlpha(p), channels[i + 1] = qRed(p), channels[i + 2] = qGreen(p), channels[i + 3] = qBlue(p);
        }
    const auto pass = [&](bool across, int r) {
        std::vector<double> out(channels.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    for (int d = -r; d <= r; ++d) {
                        const int sx = across ? x + d : x, sy = across ? y : y + d;
                        if (sx >= 0 && sx < w && sy >= 0 && sy < h) sum += channels[(sy * w + sx) * 4 + c];
                    }
                    out[(y * w + x) * 4 + c] = sum / (2 * r + 1);
                }
        channels = out;
    };
    for (int r : radii) pass(true, r), pass(false, r);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = (y * w + x) * 4;
            const auto v = [&](int c) { return static_cast<int>(std::lround(channels[i + c])); };
            reinterpret_cast<QRgb*>(result.scanLine(y))[x] = qRgba(v(1), v(2), v(3), v(0));
        }
    return result;
}

QImage randomPicture(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = static_cast<int>(random() % 256);
            const auto c = [&] { return a ? static_cast<int>(random() % static_cast<unsigned>(a + 1)) : 0; };
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(c(), c(), c(), a);
        }
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
            for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    return worst;
}

TEST(GaussianBlur, MatchesThreeExactBoxBlursOnOddShapesAndKeepsPremultipliedPixelsValid)
{
    // σ 1.5 gives three boxes of radius 1 and σ 4 radii 3, 3, 4 (their variances add up to about σ²);
    // the running sums round once per pass, so a level or two either way is all they may differ by.
    const struct {
        int w, h;
        double sigma;
        std::array<int, 3> radii;
    } cases[] = {{37, 23, 1.5, {1, 1, 1}}, {5, 61, 1.5, {1, 1, 1}}, {64, 40, 4, {3, 3, 4}}, {3, 3, 4, {3, 3, 4}}};
    unsigned seed = 1;
    for (const auto& c : cases) {
        const QImage picture = randomPicture(c.w, c.h, seed++);
        QImage blurred = picture;
        gaussianBlur(blurred, c.sigma);
        EXPECT_LE(largestDifference(blurred, referenceBlur(picture, c.radii)), 2) << c.w << "x" << c.h << " σ " << c.sigma;
        for (int y = 0; y < blurred.height(); ++y)
            for (int x = 0; x < blurred.width(); ++x) {
                const QRgb p = reinterpret_cast<const QRgb*>(blurred.constScanLine(y))[x];
                ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << "premultiplied colour above its alpha";
            }
    }
}

// The three box passes down the columns, then three across the rows, each mean rounded to the nearest
// level (the box widths are odd, so there are no ties): the blur's running sums, in plain integers.
QImage integerBoxBlur(const QImage& image, const std::array<int, 3>& radii)
{
    const int w = image.width(), h = image.height();
    std::vector<int> channels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                channels[static_cast<std::size_t>((y * w + x) * 4 + c)] = image.constScanLine(y)[x * 4 + c];
    const auto pass = [&](bool across, int r) {
        std::vector<int> out(channels.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int d = -r; d <= r; ++d) {
                        const int sx = across ? x + d : x, sy = across ? y : y + d;
                        if (sx >= 0 && sx < w && sy >= 0 && sy < h) sum += channels[static_cast<std::size_t>((sy * w + sx) * 4 + c)];
                    }
                    out[static_cast<std::size_t>((y * w + x) * 4 + c)] = (sum + r) / (2 * r + 1);
                }
        channels = out;
    };
    for (int r : radii) pass(false, r);
    for (int r : radii) pass(true, r);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                result.scanLine(y)[x * 4 + c] = static_cast<uchar>(channels[static_cast<std::size_t>((y * w + x) * 4 + c)]);
    return result;
}

TEST(GaussianBlur, SmallBoxesGiveExactlyTheRoundedMeansOfEachPassWhateverTheRowLength)
{
    // The small-box passes run 16 or 32 components a step with the rest one at a time: rows whose
    // length in bytes is no multiple of either (37 and 23 pixels, 9 and 70) must come out exactly as
    // whole ones do, as must full white, the largest means the packing has to keep.
    const struct {
        int w, h;
        double sigma;
        std::array<int, 3> radii;
    } cases[] = {{37, 23, 1.5, {1, 1, 1}}, {9, 70, 4, {3, 3, 4}}, {64, 40, 4, {3, 3, 4}}, {3, 3, 4, {3, 3, 4}}, {50, 33, 5.5, {5, 5, 5}}};
    unsigned seed = 7;
    for (const auto& c : cases) {
        QImage picture = randomPicture(c.w, c.h, seed++);
        for (int y = 0; y < c.h / 2; ++y)
            for (int x = 0; x < c.w / 2; ++x) reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = qRgba(255, 255, 255, 255);
        QImage blurred = picture;
        gaussianBlur(blurred, c.sigma);
        EXPECT_EQ(largestDifference(blurred, integerBoxBlur(picture, c.radii)), 0) << c.w << "x" << c.h << " σ " << c.sigma;
    }
}

TEST(GaussianBlur, EveryShapeTurnedAndBlurredGivesExactlyTheRoundedMeans)
{
    // The passes go back and forth between the picture and a scratch buffer, and the picture is turned
    // in 8 × 8 and 4 × 4 blocks with single pixels for the rest: shapes from a single pixel up, with
    // sides below, at and past those block sizes, must all come back exactly, in place, as must a
    // picture whose rows are padded apart in memory (worked through a packed copy).
    const struct {
        int w, h;
        bool paddedRows;
    } shapes[] = {{1, 1, false}, {2, 9, false}, {7, 3, false},  {8, 8, false},   {9, 17, false},  {16, 5, false},
                  {24, 40, false}, {33, 70, false}, {96, 96, false}, {100, 36, false}, {45, 131, false}, {13, 21, true}};
    const struct {
        double sigma;
        std::array<int, 3> radii;
    } blurs[] = {{1.5, {1, 1, 1}}, {2.3, {1, 2, 2}}};
    unsigned seed = 40;
    for (const auto& shape : shapes)
        for (const auto& blur : blurs) {
            const QImage picture = randomPicture(shape.w, shape.h, seed++);
            const auto stride = static_cast<std::size_t>(shape.w) * 4 + (shape.paddedRows ? 12 : 0);
            std::vector<uchar> memory(stride * static_cast<std::size_t>(shape.h), 0xAB);
            for (int y = 0; y < shape.h; ++y)
                std::copy_n(picture.constScanLine(y), shape.w * 4, memory.data() + stride * static_cast<std::size_t>(y));
            QImage blurred(memory.data(), shape.w, shape.h, static_cast<qsizetype>(stride), QImage::Format_ARGB32_Premultiplied);
            gaussianBlur(blurred, blur.sigma);
            EXPECT_EQ(blurred.constBits(), memory.data()) << "blurred where it lies";
            EXPECT_EQ(largestDifference(blurred, integerBoxBlur(picture, blur.radii)), 0)
                << shape.w << "x" << shape.h << (shape.paddedRows ? " padded" : "") << " σ " << blur.sigma;
            if (shape.paddedRows)
                for (int y = 0; y < shape.h; ++y)
                    for (std::size_t i = static_cast<std::size_t>(shape.w) * 4; i < stride; ++i)
                        ASSERT_EQ(memory[stride * static_cast<std::size_t>(y) + i], 0xAB) << "padding between rows left alone";
        }
}

TEST(GaussianBlur, KeepsTheTotalWithAClearMarginAndSpreadsEvenlyEachWay)
{
    // σ 3 is blurred at full size; σ 12 on a half-size copy scaled back up.
    for (const double sigma : {3.0, 12.0}) {
        constexpr int kSide = 121, kMiddle = 60;
        QImage dot(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        for (int y = kMiddle - 4; y <= kMiddle + 4; ++y)
            for (int x = kMiddle - 4; x <= kMiddle + 4; ++x) reinterpret_cast<QRgb*>(dot.scanLine(y))[x] = qRgba(200, 100, 50, 255);
        gaussianBlur(dot, sigma);
        long total = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) total += qAlpha(reinterpret_cast<const QRgb*>(dot.constScanLine(y))[x]);
        EXPECT_NEAR(total, 81 * 255, 81 * 255 * 0.03) << "σ " << sigma << ": what spreads out is kept";
        // Symmetric: the same a step left, right, up and down of the centre.
        const auto alphaAt = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb*>(dot.constScanLine(y))[x]); };
        const int d = static_cast<int>(sigma);
        EXPECT_NEAR(alphaAt(kMiddle - d, kMiddle), alphaAt(kMiddle + d, kMiddle), 1) << sigma;
        EXPECT_NEAR(alphaAt(kMiddle, kMiddle - d), alphaAt(kMiddle, kMiddle + d), 1) << sigma;
        EXPECT_NEAR(alphaAt(kMiddle - d, kMiddle), alphaAt(kMiddle, kMiddle - d), 1) << sigma;
        EXPECT_GT(alphaAt(kMiddle, kMiddle), alphaAt(kMiddle + d, kMiddle)) << sigma;
        EXPECT_EQ(alphaAt(0, 0), 0) << "far corners stay clear";
        const QRgb centre = reinterpret_cast<const QRgb*>(dot.constScanLine(kMiddle))[kMiddle];
        EXPECT_GT(qRed(centre), qGreen(centre)) << "colours keep their order";
        EXPECT_GT(qGreen(centre), qBlue(centre));
    }
}

TEST(GaussianBlur, WideBlursWorkedAtHalfSizeStayCloseToTheFullSizeBlur)
{
    // Beyond σ 6 the blur runs on a half-size copy; on a picture with hard edges and flat areas it must
    // stay within a few levels of the three full-size box blurs it stands for.
    const struct {
        double sigma;
        std::array<int, 3> radii;
    } cases[] = {{6.5, {6, 6, 6}}, {9, {8, 8, 9}}, {14, {13, 13, 14}}};
    for (const auto& c : cases) {
        QImage picture(96, 80, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        for (int y = 20; y < 60; ++y)
            for (int x = 25; x < 70; ++x)
                reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = (x / 9 + y / 7) % 2 ? qRgba(230, 120, 10, 255) : qRgba(20, 40, 60, 90);
        QImage blurred = picture;
        gaussianBlur(blurred, c.sigma);
        EXPECT_LE(largestDifference(blurred, referenceBlur(picture, c.radii)), 3) << "σ " << c.sigma;
    }
}

} // namespace

// What the blur may touch is worked out without looking at the pixels (to clear a kept image only
// there): no pixel past that reach may be left non-clear, at full size, on half-size copies (whichever
// way the content falls on their pixel pairs) and for white light and colours alike.
TEST(GaussianBlur, NothingIsLeftPastItsReach)
{
    const QRgb colours[] = {qRgba(255, 255, 255, 255), qRgba(200, 90, 30, 255), qRgba(1, 1, 1, 1)};
    for (const double sigma : {0.3, 0.31, 1.0, 2.4, 4.7, 6.0, 6.01, 9.0, 13.5, 27.0, 60.0})
        for (const QRgb colour : colours)
            for (const QRect content : {QRect(150, 101, 1, 1), QRect(151, 100, 4, 3), QRect(0, 0, 2, 2), QRect(298, 3, 3, 20), QRect(100, 61, 60, 50)}) {
                QImage image(301, 211, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                for (int y = content.top(); y <= content.bottom(); ++y)
                    for (int x = content.left(); x <= content.right(); ++x) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
                gaussianBlur(image, sigma);
                const int reach = gaussianBlurReach(sigma, image.size());
                const QRect allowed = content.adjusted(-reach, -reach, reach, reach);
                int outside = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        outside += reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] != 0 && !allowed.contains(x, y);
                EXPECT_EQ(outside, 0) << "σ " << sigma << ", colour " << std::hex << colour << std::dec << ", content at "
                                      << content.x() << "," << content.y() << ", reach " << reach;
            }
    EXPECT_EQ(gaussianBlurReach(0.3, QSize(50, 50)), 0) << "too small to blur";
    EXPECT_EQ(gaussianBlurReach(3, QSize()), 0) << "no image";
}

TEST(GaussianBlur, OneColouredPixelAmongWhiteLightKeepsItsColour)
{
    // A picture of white light but for one pixel is blurred in all four components: the pixel is found
    // wherever it lies, in the first or last row, inside a vector step or in a row's ragged end.
    const struct {
        int x, y;
    } places[] = {{0, 0}, {9, 22}, {36, 22}, {33, 11}, {18, 0}};
    for (const auto& place : places) {
        QImage picture(37, 23, QImage::Format_ARGB32_Premultiplied);
        std::mt19937 random(static_cast<unsigned>(place.x * 100 + place.y));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int a = static_cast<int>(random() % 256);
                reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = qRgba(a, a, a, a);
            }
        reinterpret_cast<QRgb*>(picture.scanLine(place.y))[place.x] = qRgba(0, 90, 20, 200);
        QImage blurred = picture;
        gaussianBlur(blurred, 1.5);
        EXPECT_EQ(largestDifference(blurred, integerBoxBlur(picture, {1, 1, 1})), 0) << "coloured at " << place.x << ", " << place.y;
    }
}

TEST(GaussianBlur, WhiteLightBlursAsItsAlphaDoes)
{
    // White (or grey) light at any opacity holds one value in all four components, and only its alpha is
    // blurred: each component must come out exactly as the alpha of the same coverage in black does,
    // through the four-component passes, on shapes below, at and past the 8 × 8 blocks the alpha is
    // turned in, with small boxes, large ones, a blur worked at half size and rows padded apart.
    const struct {
        int w, h;
        bool paddedRows;
    } shapes[] = {{1, 1, false}, {7, 3, false}, {8, 8, false}, {9, 17, false}, {37, 23, false}, {100, 36, false}, {45, 131, false}, {13, 21, true}};
    unsigned seed = 90;
    for (const auto& shape : shapes)
        for (const double sigma : {1.5, 2.3, 5.5, 9.0, 14.0}) {
            std::mt19937 random(seed++);
            const auto stride = static_cast<std::size_t>(shape.w) * 4 + (shape.paddedRows ? 12 : 0);
            std::vector<uchar> memory(stride * static_cast<std::size_t>(shape.h), 0xAB);
            QImage white(memory.data(), shape.w, shape.h, static_cast<qsizetype>(stride), QImage::Format_ARGB32_Premultiplied);
            QImage black(shape.w, shape.h, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x) {
                    // Clear, partly covered and full pixels in patches, as light and its soft edges are.
                    const int a = (x / 3 + y / 2) % 3 == 0 ? 0 : static_cast<int>(random() % 256);
                    reinterpret_cast<QRgb*>(white.scanLine(y))[x] = qRgba(a, a, a, a);
                    reinterpret_cast<QRgb*>(black.scanLine(y))[x] = qRgba(0, 0, 0, a);
                }
            gaussianBlur(white, sigma);
            gaussianBlur(black, sigma);
            EXPECT_EQ(white.constBits(), memory.data()) << "blurred where it lies";
            int worst = 0;
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x) {
                    const QRgb p = reinterpret_cast<const QRgb*>(white.constScanLine(y))[x];
                    const int a = qAlpha(reinterpret_cast<const QRgb*>(black.constScanLine(y))[x]);
                    worst = std::max({worst, std::abs(qAlpha(p) - a), std::abs(qRed(p) - a), std::abs(qGreen(p) - a), std::abs(qBlue(p) - a)});
                }
            EXPECT_EQ(worst, 0) << shape.w << "x" << shape.h << (shape.paddedRows ? " padded" : "") << " σ " << sigma;
            if (shape.paddedRows)
                for (int y = 0; y < shape.h; ++y)
                    for (std::size_t i = static_cast<std::size_t>(shape.w) * 4; i < stride; ++i)
                        ASSERT_EQ(memory[stride * static_cast<std::size_t>(y) + i], 0xAB) << "padding between rows left alone";
        }
}
