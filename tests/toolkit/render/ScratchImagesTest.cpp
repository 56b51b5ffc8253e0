#include "toolkit/render/ScratchImages.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <tuple>

using namespace vorn;

namespace {

int nonZeroPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != 0;
    return count;
}

} // namespace

TEST(ScratchImages, ATakenImageIsAllClearWhateverWasDrawnIntoItBefore)
{
    struct Case {
        const char* name;
        bool withRows; // given back with its drawn rows, as a stale kept picture is
        bool rowsFitTheImage;
        bool withRectangle; // given back with a rectangle round what was drawn, as an offscreen group is
    };
    const Case cases[] = {
        {"given back without rows", false, true, false},
        {"given back with its drawn rows", true, true, false},
        {"given back with rows of another image", true, false, false},
        {"given back with a rectangle round its pixels", false, true, true},
    };
    for (const Case& c : cases) {
        ScratchImages scratch;
        QImage image = scratch.take(QSize(90, 70));
        ASSERT_EQ(nonZeroPixels(image), 0) << c.name;
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::red);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(10.5, 5.5, 60, 50)); // soft edges: rows start and end mid-way
            painter.fillRect(QRect(0, 69, 90, 1), QColor(0, 0, 255, 40)); // the last row, edge to edge
            painter.fillRect(QRect(89, 0, 1, 1), Qt::white);               // the first row's last pixel
        }
        RasterCompositor::Rows rows;
        if (c.withRows) {
            rows = RasterCompositor::nonZeroRows(image);
            if (!c.rowsFitTheImage) {
                rows.first.pop_back();
                rows.last.pop_back();
            }
        }
        const uchar* bits = image.constBits();
        if (c.withRectangle)
            scratch.give(std::move(image), QRect(0, 0, 90, 70));
        else
            scratch.give(std::move(image), std::move(rows));
        ASSERT_EQ(scratch.count(), 1u) << c.name;
        const QImage again = scratch.take(QSize(90, 70));
        EXPECT_EQ(again.constBits(), bits) << c.name << ": the kept memory is reused";
        EXPECT_EQ(nonZeroPixels(again), 0) << c.name;
        EXPECT_EQ(scratch.count(), 0u) << c.name;
    }
}

TEST(ScratchImages, AnImageGivenBackWithARectangleIsClearedThereOnly)
{
    // Pixels outside the rectangle are taken to be clear already and are not written again: what is
    // left there shows that the clearing touched the rectangle alone (a rectangle reaching past the
    // image is held to it).
    ScratchImages scratch;
    QImage image = scratch.take(QSize(40, 30));
    image.fill(Qt::red);
    scratch.give(std::move(image), QRect(-5, 10, 30, 100));
    const QImage again = scratch.take(QSize(40, 30));
    for (const auto& [x, y, clear] : {std::tuple{0, 10, true}, {24, 29, true}, {25, 10, false}, {0, 9, false}, {39, 0, false}})
        EXPECT_EQ(again.pixel(x, y) == 0, clear) << x << "," << y;
    EXPECT_EQ(nonZeroPixels(again), 40 * 30 - 25 * 20);
}

TEST(ScratchImages, ImagesSharedWithOthersOrOfOtherFormatsAreNotKept)
{
    ScratchImages scratch;
    QImage shared = scratch.take(QSize(20, 20));
    const QImage holder = shared;
    scratch.give(shared, RasterCompositor::nonZeroRows(shared));
    scratch.give(QImage(20, 20, QImage::Format_RGB32));
    EXPECT_EQ(scratch.count(), 0u);
}
