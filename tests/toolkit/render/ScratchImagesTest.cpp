#include "toolkit/render/ScratchImages.h"

#include <gtest/gtest.h>

#include <QPainter>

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
    };
    const Case cases[] = {
        {"given back without rows", false, true},
        {"given back with its drawn rows", true, true},
        {"given back with rows of another image", true, false},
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
        scratch.give(std::move(image), std::move(rows));
        ASSERT_EQ(scratch.count(), 1u) << c.name;
        const QImage again = scratch.take(QSize(90, 70));
        EXPECT_EQ(again.constBits(), bits) << c.name << ": the kept memory is reused";
        EXPECT_EQ(nonZeroPixels(again), 0) << c.name;
        EXPECT_EQ(scratch.count(), 0u) << c.name;
    }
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
