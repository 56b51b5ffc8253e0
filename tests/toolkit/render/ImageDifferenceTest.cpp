// The pixel tests' comparisons pass over what two pictures share: a pass that skipped too much would let
// every pixel test pass. One pixel changed in a large, otherwise equal picture must still be found, wherever
// it lies and whichever channel it changes.
#include "ImageDifference.h"
#include "NeighbourhoodBound.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace vorn;

namespace {

// A premultiplied picture of a gradient with a transparent border, so rows and pixels differ.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (int y = 4; y < height - 4; ++y)
        for (int x = 4; x < width - 4; ++x) image.setPixel(x, y, qRgba(x % 200, y % 200, 100, 255));
    return image;
}

struct Change {
    const char* where;
    QPoint at;
    int channel; // 0 blue, 1 green, 2 red, 3 alpha (the bytes' order)
    int by;
};

const Change changes[] = {
    {"first inner pixel", {4, 4}, 2, 9},    {"last inner pixel", {295, 195}, 0, 9}, {"middle", {150, 100}, 1, 9},
    {"middle, alpha", {150, 100}, 3, -9},   {"row's end", {294, 50}, 1, 40},       {"transparent column", {1, 100}, 3, 9},
};

QImage changed(const QImage& image, const Change& c)
{
    QImage copy = image.copy();
    uchar* pixel = copy.scanLine(c.at.y()) + 4 * c.at.x();
    pixel[c.channel] = static_cast<uchar>(pixel[c.channel] + c.by);
    return copy;
}

} // namespace

TEST(ImageDifference, OnePixelChangedInALargePictureIsFound)
{
    const QImage plain = gradient(300, 200);
    EXPECT_EQ(test::largestChannelDifference(plain, plain.copy()), 0);
    EXPECT_EQ(test::largestChannelDifference(plain, gradient(300, 201)), 256);
    EXPECT_EQ(test::outsideNeighbourhood(plain, plain.copy(), 0).outside, 0);
    const double covered = 292.0 * 192.0;
    for (const Change& c : changes) {
        const QImage other = changed(plain, c);
        EXPECT_EQ(test::largestChannelDifference(plain, other), std::abs(c.by)) << c.where;
        EXPECT_EQ(test::largestChannelDifference(other, plain), std::abs(c.by)) << c.where;
        // The pixel counts among those covered; over more levels than it changed by, none differ.
        const bool inside = QRect(4, 4, 292, 192).contains(c.at);
        EXPECT_DOUBLE_EQ(test::differingShare(plain, other, std::abs(c.by) - 1), inside ? 1 / covered : 1 / (covered + 1)) << c.where;
        EXPECT_EQ(test::differingShare(plain, other, std::abs(c.by)), 0) << c.where;
        // Outside its neighbourhood's range, and inside it with slack enough.
        const test::NeighbourhoodBound bound = test::outsideNeighbourhood(other, plain, 0);
        EXPECT_EQ(bound.outside, 1) << c.where;
        EXPECT_GT(bound.worst, 0) << c.where;
        EXPECT_EQ(test::outsideNeighbourhood(other, plain, 64).outside, 0) << c.where;
    }
}

TEST(ImageDifference, CoveredPixelsBoundWhatIsNotTransparent)
{
    struct Case {
        const char* name;
        std::vector<QPoint> drawn;
        QRect bound;
    };
    const Case cases[] = {
        {"nothing", {}, QRect()},
        {"one pixel", {{7, 3}}, QRect(7, 3, 1, 1)},
        {"corners", {{0, 0}, {39, 29}}, QRect(0, 0, 40, 30)},
        {"a column and a row apart", {{5, 20}, {5, 21}, {30, 2}}, QRect(5, 2, 26, 20)},
    };
    for (const Case& c : cases) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        for (const QPoint p : c.drawn) image.setPixel(p, qRgba(0, 0, 0, 1));
        EXPECT_EQ(test::coveredPixels(image), c.bound) << c.name;
    }
}
