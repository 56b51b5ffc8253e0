// The veil and outlines are painted by pieces for speed: the pieces must give the same pixels as
// the plain shapes (the whole overlay minus the united holes, a pen along each hole's edge), with no
// seam and no pixel blended twice where the pieces meet.

#include "kit/ContentScale.h"
#include "tour/qt/TourSpotlightPaths.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vorn {
namespace {

const QRectF kBounds(0, 0, 400, 300);
const QColor kVeil(0, 0, 0, 117);

QImage painted(const std::function<void(QPainter&)>& paint)
{
    QImage image(static_cast<int>(kBounds.width() * kContentScale), static_cast<int>(kBounds.height() * kContentScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paint(painter);
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const uchar*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const uchar*>(b.constScanLine(y));
        for (int x = 0; x < a.width() * 4; ++x) largest = std::max(largest, std::abs(left[x] - right[x]));
    }
    return largest;
}

double totalAlpha(const QImage& image)
{
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) total += qAlpha(image.pixel(x, y));
    return total;
}

struct Case {
    const char* name;
    SpotlightSlots slots;
};

const Case kCases[] = {
    {"two holes apart", {{40.3, 30.7, 120, 80}, {250.1, 150.4, 90, 30}, 20, 15}},
    {"overlapping holes merge", {{40, 40, 150, 100}, {120.5, 90.5, 120, 80}, 24, 12}},
    {"one control, both slots on it", {{60.6, 70.2, 200, 90}, {60.6, 70.2, 200, 90}, 16.25, 16.25}},
    {"holes close but apart", {{40, 40, 100, 60}, {140.6, 40, 60, 60}, 10, 10}},
    {"a hole past the edge", {{-20, 200, 100, 150}, {350, -10, 80, 40}, 20, 12}},
    {"a degenerate hole", {{10, 10, 0.5, 30}, {100, 100, 50, 50}, 12, 25}},
    {"no holes", {{200, 150, 0, 0}, {200, 150, 0, 0}, 12, 12}},
};

TEST(TourSpotlightPathsTest, VeilPiecesGiveThePixelsOfTheWholeVeil)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QImage whole = painted([&](QPainter& p) { p.fillPath(tourVeilPath(kBounds, c.slots), kVeil); });
        const QImage pieces = painted([&](QPainter& p) { paintTourVeil(p, kBounds, c.slots, kVeil); });
        // Antialiasing rounds a little differently; a seam or a doubled pixel differs by tens.
        EXPECT_LE(largestDifference(whole, pieces), 6);
    }
}

TEST(TourSpotlightPathsTest, OutlineRingsGiveThePixelsOfAPenAlongTheHole)
{
    const QColor ink(255, 255, 255, 230);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const int count : {1, 2}) {
            const QImage stroked = painted([&](QPainter& p) {
                QPen pen(ink, 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                pen.setMiterLimit(10);
                p.strokePath(tourHolePath(c.slots.a, c.slots.ra), pen);
                if (count == 2) p.strokePath(tourHolePath(c.slots.b, c.slots.rb), pen);
            });
            const QImage filled = painted([&](QPainter& p) { paintTourOutlines(p, c.slots, count, 2.5, ink); });
            // The stroker flattens the corners its own way: single edge pixels differ, the ink does not.
            EXPECT_LE(largestDifference(stroked, filled), 64) << count << " outline(s)";
            EXPECT_NEAR(totalAlpha(filled), totalAlpha(stroked), 0.04 * totalAlpha(stroked)) << count << " outline(s)";
        }
    }
}

} // namespace
} // namespace vorn
