/*
 * Checks fills by reading back pixels: a tall translucent fill must have one even colour down its
 * height, and the window background drawn in one call must match its layers painted in turn.
 */
#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/WindowBackgroundPaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDWindowBackgroundView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Tall fills are drawn in bands of device rows; a band that overlapped or missed its neighbour would
// show as a line across a translucent fill.
TEST(KitPainterTest, TallFillsShowNoSeamBetweenTheirBands)
{
    test::ensureKitApplication();
    QImage image(400, 700, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        paintLayers(painter, roundedPath(QRectF(10, 10, 300, 580), 24), {{white(0.3)}}, true);
        // The fractional top and height put both ends of this fill between device rows.
        paintLayers(painter, QRectF(320, 0.3, 30, 600.4), {{white(0.3)}}, true);
    }
    // Column 100 crosses the rounded shape clear of its corners, column 370 the plain rectangle.
    // Rows 40 to 639 lie inside both, so over black an overlap would read lighter than row 300 and
    // a gap darker.
    for (int x : {100, 370}) {
        const QRgb middle = image.pixel(x, 300);
        for (int y = 40; y < 640; ++y) ASSERT_EQ(image.pixel(x, y), middle) << x << "," << y;
    }
}

TEST(KitPainterTest, TheFoldedWindowBackgroundLooksLikeItsLayers)
{
    test::ensureKitApplication();
    for (VornMaterial material : {VornMaterial::frost, VornMaterial::liquid})
        for (bool dark : {true, false}) {
            QImage folded(300, 300, QImage::Format_ARGB32_Premultiplied), layered = folded;
            folded.fill(Qt::transparent);
            layered.fill(Qt::transparent);
            QPainter a(&folded);
            a.scale(kContentScale, kContentScale);
            // Dividing by the scale makes the rectangle cover exactly the 300 device pixels.
            paintWindowBackground(a, QRectF(0, 0, 300 / kContentScale, 300 / kContentScale), material, 0.5, dark);
            a.end();
            // The same layers one by one, through the general path.
            QPainter b(&layered);
            b.scale(kContentScale, kContentScale);
            QPainterPath shape;
            shape.addRect(QRectF(0, 0, 300 / kContentScale, 300 / kContentScale));
            for (const KitLayer& layer : windowBackgroundPaint(material, 0.5, dark)) paintFill(b, shape, layer.fill, dark);
            b.end();
            for (QPoint p : {QPoint(5, 5), QPoint(150, 150), QPoint(290, 290), QPoint(20, 270)}) {
                const QColor x = folded.pixelColor(p), y = layered.pixelColor(p);
                // Blending layer by layer rounds to 8 bits each time, so the channels may differ
                // by up to 2.
                EXPECT_NEAR(x.red(), y.red(), 2) << static_cast<int>(material) << dark;
                EXPECT_NEAR(x.green(), y.green(), 2);
                EXPECT_NEAR(x.blue(), y.blue(), 2);
                // The image started transparent, so full alpha shows that the background covers it
                // completely.
                EXPECT_EQ(x.alpha(), 255);
            }
        }
}

} // namespace
} // namespace vorn
