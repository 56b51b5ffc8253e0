#include "duzi/designs/qt/DuziNarrowBlur.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

QImage flat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Pictures of random premultiplied pixels, each drawn from one running sequence.
class RandomPictures {
public:
    explicit RandomPictures(std::uint32_t seed) : state_(seed) {}

    QImage next(int w, int h)
    {
        QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int a = byte();
                picture.setPixel(x, y, qRgba(byte() * a / 255, byte() * a / 255, byte() * a / 255, a));
            }
        return picture;
    }

private:
    int byte()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>(state_ >> 24);
    }

    std::uint32_t state_;
};

} // namespace

TEST(DuziNarrowBlur, TheKernelAddsUpToOneAndFollowsTheGaussian)
{
    for (const double sigma : {0.4, 0.75, 1.0, 1.5, 2.2, 3.0, 7.0}) {
        const std::vector<int> w = duziNarrowBlurWeights(sigma);
        const double s = std::min(sigma, kNarrowBlurLargestSigma);
        const int r = static_cast<int>(w.size() / 2);
        ASSERT_EQ(w.size() % 2, 1u) << sigma;
        EXPECT_LE(r, static_cast<int>(std::ceil(3 * s))) << sigma;
        EXPECT_GE(r, static_cast<int>(std::floor(2 * s))) << sigma << " keeps the taps that count";
        EXPECT_GT(w.front(), 0) << sigma;
        EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0), 256) << sigma;
        for (int i = 0; i <= r; ++i) {
            EXPECT_EQ(w[r + i], w[r - i]) << sigma << " symmetric at " << i;
            const double exact = 256 / (std::sqrt(2 * M_PI) * s) * std::exp(-0.5 * i * i / (s * s));
            // Below σ 0.75 the sampled kernel parts from the continuous curve; above, within 2.5 256ths.
            if (s >= 0.75) {
                EXPECT_NEAR(w[r + i], exact, 2.5) << sigma << " at " << i;
            }
            if (i > 0) {
                EXPECT_LE(w[r + i], w[r + i - 1]) << sigma;
            }
        }
    }
    EXPECT_EQ(duziNarrowBlurWeights(0), std::vector<int>{256});
    EXPECT_EQ(duziNarrowBlurWeights(std::nan("")), std::vector<int>{256});
}

TEST(DuziNarrowBlur, FlatStaysFlatAPointSpreadsAndTheEdgesRepeat)
{
    // Flat pictures (opaque and translucent) keep every pixel exactly, edges and corners included.
    for (const QRgb colour : {qRgba(120, 40, 200, 255), qRgba(30, 30, 10, 64), qRgba(255, 255, 255, 255)}) {
        const QImage out = duziNarrowBlurred(flat(23, 9, colour), 1.5);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.pixel(x, y), colour) << x << "," << y;
    }

    // One white point on black spreads symmetrically, keeps its total (no light lost at a clamp)
    // and stays premultiplied: no colour above its alpha.
    QImage point = flat(31, 31, qRgba(0, 0, 0, 255));
    point.setPixel(15, 15, qRgba(255, 255, 255, 255));
    const QImage spread = duziNarrowBlurred(point, 1.5);
    int total = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x) {
            total += qRed(spread.pixel(x, y));
            EXPECT_EQ(qRed(spread.pixel(x, y)), qRed(spread.pixel(30 - x, y)));
            EXPECT_EQ(qRed(spread.pixel(x, y)), qRed(spread.pixel(x, 30 - y)));
        }
    EXPECT_NEAR(total, 255, 12);
    EXPECT_NEAR(qRed(spread.pixel(15, 15)), 255 / (2 * M_PI * 2.25), 2) << "the peak of a 2-D Gaussian of σ 1.5";
    EXPECT_EQ(qRed(spread.pixel(15, 21)), 0) << "nothing beyond the kernel";
    QImage clearPoint = flat(9, 9, qRgba(0, 0, 0, 0));
    clearPoint.setPixel(4, 4, qRgba(200, 100, 50, 200));
    const QImage clearSpread = duziNarrowBlurred(clearPoint, 1.0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_LE(qRed(clearSpread.pixel(x, y)), qAlpha(clearSpread.pixel(x, y)));

    // A bright left column is repeated beyond the edge: the edge keeps its level, the inside blends.
    QImage edge = flat(12, 4, qRgba(0, 0, 0, 255));
    for (int y = 0; y < 4; ++y) edge.setPixel(0, y, qRgba(255, 0, 0, 255));
    const QImage edged = duziNarrowBlurred(edge, 1.5);
    EXPECT_GT(qRed(edged.pixel(0, 2)), 150) << "half the kernel lies beyond the edge, on red";
    EXPECT_LT(qRed(edged.pixel(0, 2)), 255);
    EXPECT_LT(qRed(edged.pixel(2, 2)), qRed(edged.pixel(1, 2)));
    EXPECT_EQ(qRed(edged.pixel(8, 2)), 0);

    // A σ that is not positive hands the picture back unchanged; an empty picture stays empty.
    EXPECT_EQ(duziNarrowBlurred(point, 0), point);
    EXPECT_TRUE(duziNarrowBlurred(QImage(), 1.5).isNull());
}

// The blur written straight into a backdrop's R, G, B, A buffer holds exactly the pixels of the blurred
// image with its channels reordered, over pictures of odd and even sizes, narrow and wider σ, and
// pixels that are not opaque; also when the buffer is the picture's own memory.
TEST(DuziNarrowBlur, TheBlurIntoABufferIsTheBlurredImageWithItsChannelsInOrder)
{
    RandomPictures pictures(12345);
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{17, 5}, std::pair{64, 33}, std::pair{3, 40}})
        for (const double sigma : {0.6, 1.5, 3.0}) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h << " σ " << sigma);
            const QImage picture = pictures.next(w, h);
            const QImage blurred = duziNarrowBlurred(picture, sigma);
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0xEE);
            ASSERT_TRUE(duziNarrowBlurIntoRgba(picture, sigma, rgba.data()));
            int mismatches = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb p = blurred.pixel(x, y);
                    const std::uint8_t* q = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                    if (q[0] != qRed(p) || q[1] != qGreen(p) || q[2] != qBlue(p) || q[3] != qAlpha(p)) ++mismatches;
                }
            EXPECT_EQ(mismatches, 0);
            // Written over the picture's own memory (a prepared capture becomes its clear image so): each
            // row is read before it is overwritten, so the bytes are the same.
            std::vector<std::uint8_t> own(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            for (int y = 0; y < h; ++y) std::memcpy(&own[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4], picture.constScanLine(y), static_cast<std::size_t>(w) * 4);
            const QImage view(own.data(), w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
            ASSERT_TRUE(duziNarrowBlurIntoRgba(view, sigma, own.data()));
            EXPECT_EQ(own, rgba);
        }
    std::vector<std::uint8_t> untouched(4, 0xEE);
    EXPECT_FALSE(duziNarrowBlurIntoRgba(QImage(), 1.5, untouched.data()));
    EXPECT_FALSE(duziNarrowBlurIntoRgba(flat(1, 1, 0xff102030), 0, untouched.data()));
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(4, 0xEE));
}

// The blur handed over row by row gives every row of the blurred image once, top to bottom, exactly;
// also when the rows are written back over the picture's own memory as they come (each has been read).
TEST(DuziNarrowBlur, RowsHandedOverAreTheBlurredImagesRowsInOrder)
{
    RandomPictures pictures(555);
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{70, 9}, std::pair{13, 40}})
        for (const double sigma : {1.5, 5.0}) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h << " σ " << sigma);
            const QImage picture = pictures.next(w, h);
            const QImage blurred = duziNarrowBlurred(picture, sigma);
            QImage own = picture.copy();
            int nextRow = 0, wrongRows = 0;
            ASSERT_TRUE(duziNarrowBlurEachRow(own, sigma, [&, w = w](int y, const std::uint32_t* row) {
                wrongRows += y != nextRow++ || std::memcmp(row, blurred.constScanLine(y), static_cast<std::size_t>(w) * 4) != 0;
                std::memcpy(own.scanLine(y), row, static_cast<std::size_t>(w) * 4);
            }));
            EXPECT_EQ(nextRow, h);
            EXPECT_EQ(wrongRows, 0);
            EXPECT_EQ(own, blurred);
        }
    int calls = 0;
    const auto count = [&](int, const std::uint32_t*) { ++calls; };
    EXPECT_FALSE(duziNarrowBlurEachRow(QImage(), 1.5, count));
    EXPECT_FALSE(duziNarrowBlurEachRow(flat(2, 2, 0xff102030), 0, count));
    EXPECT_EQ(calls, 0);
}

// The blur is the kernel weighed across each row and then down each column, each pass rounded to 8 bits
// and the edges repeated: computed here pixel by pixel, it must match exactly over pictures shorter and
// taller than the kernel (the pass down keeps only the rows it still needs), for every channel.
TEST(DuziNarrowBlur, EveryPixelIsTheKernelAcrossThenDown)
{
    RandomPictures pictures(987);
    // 70 pixels a row run through every width of step the processor offers and a byte-wise tail.
    for (const auto& [w, h] : {std::pair{5, 1}, std::pair{4, 2}, std::pair{9, 7}, std::pair{20, 19}, std::pair{33, 61}, std::pair{70, 9}})
        for (const double sigma : {0.6, 1.5, 3.0}) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h << " σ " << sigma);
            const QImage picture = pictures.next(w, h);
            const std::vector<int> weights = duziNarrowBlurWeights(sigma);
            const int r = static_cast<int>(weights.size() / 2);
            const auto weigh = [&](const auto& at) {
                int sum = 128;
                for (int k = -r; k <= r; ++k) sum += weights[static_cast<std::size_t>(k + r)] * at(k);
                return sum >> 8;
            };
            const auto channel = [](QRgb p, int c) { return static_cast<int>((p >> (8 * c)) & 0xff); };
            std::vector<int> across(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            const auto acrossAt = [&, w = w](int x, int y, int c) -> int& {
                return across[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                              static_cast<std::size_t>(c)];
            };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        acrossAt(x, y, c) = weigh([&, w = w](int k) { return channel(picture.pixel(std::clamp(x + k, 0, w - 1), y), c); });
            const QImage blurred = duziNarrowBlurred(picture, sigma);
            int mismatches = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        if (channel(blurred.pixel(x, y), c) != weigh([&, h = h](int k) { return acrossAt(x, std::clamp(y + k, 0, h - 1), c); }))
                            ++mismatches;
            EXPECT_EQ(mismatches, 0);
        }
}
