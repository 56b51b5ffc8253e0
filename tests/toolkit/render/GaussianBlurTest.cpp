#include "toolkit/render/GaussianBlur.h"

#include <gtest/gtest.h>

#include <QImage>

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

TEST(GaussianBlur, KeepsTheTotalWithAClearMarginAndSpreadsEvenlyEachWay)
{
    QImage image(81, 81, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    reinterpret_cast<QRgb*>(image.scanLine(40))[40] = qRgba(255, 255, 255, 255);
    QImage dot = image;
    for (int y = 36; y < 45; ++y)
        for (int x = 36; x < 45; ++x) reinterpret_cast<QRgb*>(dot.scanLine(y))[x] = qRgba(200, 100, 50, 255);
    gaussianBlur(dot, 3);
    long total = 0;
    for (int y = 0; y < 81; ++y)
        for (int x = 0; x < 81; ++x) total += qAlpha(reinterpret_cast<const QRgb*>(dot.constScanLine(y))[x]);
    EXPECT_NEAR(total, 81 * 255, 81 * 255 * 0.03) << "what spreads out is kept";
    // Symmetric: the same a step left, right, up and down of the centre.
    const auto alphaAt = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb*>(dot.constScanLine(y))[x]); };
    EXPECT_EQ(alphaAt(34, 40), alphaAt(46, 40));
    EXPECT_EQ(alphaAt(40, 34), alphaAt(40, 46));
    EXPECT_EQ(alphaAt(34, 40), alphaAt(40, 34));
    EXPECT_EQ(alphaAt(0, 0), 0) << "far corners stay clear";
}

} // namespace
