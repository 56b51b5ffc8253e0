#include "toolkit/render/CoverageMask.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

QImage cutByQt(QImage image, const QImage& coverage)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, coverage);
    painter.end();
    return image;
}

// Cutting by hand must give exactly what Qt's destination-in gives, so that pictures drawn before and
// after it took over stay the same: every premultiplied level of a grey and a colour under every alpha.
TEST(CoverageMask, MatchesQtsDestinationInForEveryAlpha)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    QImage coverage(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Row y: a pixel of alpha x with premultiplied channels spread below it; column x: coverage y.
            const int a = x;
            image.setPixel(x, y, qRgba(a * y / 255, a * (255 - y) / 255, a / 2, a));
            coverage.setPixel(x, y, qRgba(0, 0, 0, y));
        }
    QImage byHand = image;
    keepWhereCovered(byHand, coverage);
    EXPECT_EQ(byHand, cutByQt(image, coverage));
}

// Wide rows are cut eight pixels at a time and their ends one by one: every row length up to three
// blocks, over a coverage that changes within each block, still matches Qt.
TEST(CoverageMask, MatchesQtForRowsOfEveryLength)
{
    for (int width = 1; width <= 25; ++width) {
        QImage image(width, 3, QImage::Format_ARGB32_Premultiplied);
        QImage coverage(width, 3, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                const int a = (x * 37 + y * 101) % 256;
                image.setPixel(x, y, qRgba(a * 3 / 4, a / 3, a, a));
                // Whole blocks of full coverage in the middle row, so the skip meets cut pixels beside it.
                coverage.setPixel(x, y, qRgba(0, 0, 0, y == 1 && x < 16 ? 255 : (x * 53 + y * 17) % 256));
            }
        QImage byHand = image;
        keepWhereCovered(byHand, coverage);
        EXPECT_EQ(byHand, cutByQt(image, coverage)) << "width " << width;
    }
}

TEST(CoverageMask, LeavesOtherFormatsAndAreasOutsideTheCoverageAlone)
{
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    const QImage before = rgb;
    QImage clear(4, 4, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    keepWhereCovered(rgb, clear);
    EXPECT_EQ(rgb, before);
    // A smaller coverage cuts only where it reaches.
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QImage half(2, 4, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    keepWhereCovered(image, half);
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(3, 3), 0xffffffffu);
}

// A coverage standing anywhere in the image (inside, across each edge, wholly outside) cuts exactly as
// Qt's destination-in of a clear image of the image's size with the coverage drawn at that place.
TEST(CoverageMask, CutsByACoverageStandingAtAnOffset)
{
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = (x * 41 + y * 13) % 256;
            image.setPixel(x, y, qRgba(a / 2, a, a / 3, a));
        }
    QImage coverage(19, 9, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x)
            coverage.setPixel(x, y, qRgba(0, 0, 0, x < 9 && y == 4 ? 255 : (x * 29 + y * 71) % 256));
    for (const QPoint offset : {QPoint(0, 0), QPoint(5, 7), QPoint(-4, -3), QPoint(20, 15), QPoint(-10, 12), QPoint(40, 2),
                                QPoint(3, -30)}) {
        QImage placed(image.size(), QImage::Format_ARGB32_Premultiplied);
        placed.fill(Qt::transparent);
        QPainter painter(&placed);
        painter.drawImage(offset, coverage);
        painter.end();
        QImage byHand = image;
        keepWhereCovered(byHand, coverage, offset);
        EXPECT_EQ(byHand, cutByQt(image, placed)) << offset.x() << "," << offset.y();
    }
}

} // namespace
} // namespace vorn
