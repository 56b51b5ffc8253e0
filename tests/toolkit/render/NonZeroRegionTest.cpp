// Where a kept picture is not clear, as the region a copy of it into a frame lands in: it must hold every
// non-zero pixel (a pixel left out is cleared instead of drawn), and no more than its bands' stretches.
#include "toolkit/render/NonZeroRegion.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace vorn;

namespace {

// A glow-like picture: a soft disc and a thin bar, with clear rows above, between and below them.
QImage picture()
{
    QImage image(90, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 120, 40, 90));
    painter.drawEllipse(QRectF(12.5, 9.3, 61, 57));
    painter.setBrush(QColor(40, 200, 250, 255));
    painter.drawRect(QRectF(30, 96, 41, 3));
    painter.end();
    return image;
}

} // namespace

TEST(NonZeroRegion, HoldsEveryNonZeroPixelAndOnlyItsBandsStretches)
{
    const QImage image = picture();
    const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(image);
    struct Case {
        int band;
        QPoint at;
    };
    const Case cases[] = {{1, {0, 0}}, {3, {17, -5}}, {32, {400, 250}}, {1000, {-30, 8}}, {0, {2, 2}}};
    for (const Case& c : cases) {
        const std::string name = "band " + std::to_string(c.band);
        const QRect placed = image.rect().translated(c.at);
        const QRegion region = nonZeroRegion(rows, placed, c.band);
        EXPECT_TRUE(QRegion(placed).contains(region.boundingRect())) << name;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] != 0) {
                    ASSERT_TRUE(region.contains(QPoint(x, y) + c.at)) << name << " leaves out " << x << "," << y;
                }
            }
        }
        // Each rectangle is its band's widest stretch over the band's rows that hold any pixel.
        const int band = std::max(c.band, 1);
        for (const QRect& r : region) {
            const int top = r.top() - c.at.y(), bottom = r.bottom() - c.at.y();
            int first = image.width(), last = -1;
            for (int y = top; y <= bottom; ++y) {
                first = std::min(first, rows.first[std::size_t(y)]);
                last = std::max(last, rows.last[std::size_t(y)]);
            }
            EXPECT_EQ(r.left() - c.at.x(), first) << name << " rows " << top << "-" << bottom;
            EXPECT_EQ(r.right() - c.at.x(), last) << name << " rows " << top << "-" << bottom;
            EXPECT_LE(rows.first[std::size_t(top)], rows.last[std::size_t(top)]) << name << ": a clear row at the top of " << top;
            EXPECT_LE(rows.first[std::size_t(bottom)], rows.last[std::size_t(bottom)]) << name << ": a clear row at the bottom of " << bottom;
        }
        if (band == 1) {
            qint64 stretches = 0, area = 0;
            for (std::size_t y = 0; y < rows.first.size(); ++y)
                stretches += std::max(0, rows.last[y] - rows.first[y] + 1);
            for (const QRect& r : region)
                area += qint64(r.width()) * r.height();
            EXPECT_EQ(area, stretches) << name;
        }
    }
}

TEST(NonZeroRegion, AClearPictureIsNothingAndRowsThatDoNotFitAreAllOfIt)
{
    QImage clear(40, 30, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(nonZeroRegion(RasterCompositor::nonZeroRows(clear), clear.rect().translated(5, 6)).isEmpty());

    const QImage image = picture();
    const QRect placed = image.rect().translated(3, 4);
    EXPECT_EQ(nonZeroRegion(RasterCompositor::Rows{}, placed), QRegion(placed));
    const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(image);
    EXPECT_EQ(nonZeroRegion(rows, placed.adjusted(0, 0, 0, -1)), QRegion(placed.adjusted(0, 0, 0, -1)));
    EXPECT_TRUE(nonZeroRegion(rows, QRect()).isEmpty());
}
