// Fresh images come clear whatever their memory held before, and (in a sanitised build, where large
// ones take their pixels from images freed earlier) never share pixels with an image still in use.
#include "toolkit/render/ClearImage.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>
#include <thread>

using namespace vorn;

namespace {

bool allClear(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            if (row[i] != 0)
                return false;
    }
    return true;
}

} // namespace

TEST(ClearImage, AnImageIsClearAndItsOwnWhateverWasFreedOrStillHeldBeforeIt)
{
    // Sizes below, at and well above the size from which a sanitised build reuses freed pixels, and
    // sizes close enough to share a freed block (a moving picture's).
    const QSize sizes[] = {{40, 30}, {256, 128}, {700, 700}, {701, 699}, {1480, 1480}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const std::size_t reusedBefore = clearImageReuse().reused;
        {
            QImage drawn = clearImage(size);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(allClear(drawn));
            drawn.fill(QColor(200, 10, 30, 255));
        } // its pixels freed
        const QImage again = clearImage(size);
        EXPECT_EQ(again.size(), size);
        EXPECT_TRUE(allClear(again)) << "a freed image's pixels showed through";
        if (clearImageReuse().reuses && qint64(size.width()) * size.height() * 4 >= (128 << 10))
            EXPECT_GT(clearImageReuse().reused, reusedBefore) << "a freed image's memory was not taken again";

        // A copy keeps the pixels it shares in use: the next image gets others, and drawing into it
        // leaves the copy as it was.
        QImage held = clearImage(size);
        held.fill(QColor(0, 0, 255, 255));
        const QImage copy = held;
        held = QImage();
        QImage next = clearImage(size);
        EXPECT_TRUE(allClear(next));
        next.fill(QColor(0, 255, 0, 255));
        EXPECT_EQ(copy.pixel(size.width() - 1, size.height() - 1), qRgba(0, 0, 255, 255));
        EXPECT_NE(copy.constBits(), next.constBits());
    }
}

TEST(ClearImage, AnImageFreedOnAnotherThreadComesBackClear)
{
    const QSize size(640, 480);
    QImage image = clearImage(size);
    image.fill(QColor(9, 9, 9, 9));
    std::thread([moved = std::move(image)]() mutable { moved = QImage(); }).join();
    EXPECT_TRUE(allClear(clearImage(size)));
}
