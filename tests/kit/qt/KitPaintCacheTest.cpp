/*
 * Counts how often a cached picture is really painted, then renders a card with a switch to see
 * that caching never leaves an outdated look on screen. The first test drives the cache directly
 * through a counting callback; the second changes the colour scheme and the bound value and
 * compares pixels of successive renders.
 */
#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/KitPaintCache.h"
#include "kit/qt/VDToggle.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class KitPaintCacheTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(KitPaintCacheTest, PaintsAgainOnlyWhenTheKeyTheSizeOrThePixelRatioChanges)
{
    QWidget widget;
    widget.resize(40, 20);
    KitPaintCache cache;
    int painted = 0;
    auto drawInto = [&](QImage& image, std::vector<double> key) {
        QPainter painter(&image);
        // The callback runs only when the cache needs a new picture, so `painted` counts misses,
        // not draws.
        cache.draw(painter, widget, std::move(key), [&](QPainter& picture) {
            ++painted;
            picture.fillRect(QRectF(0, 0, 10, 10), Qt::red);
        });
    };
    QImage once(40, 20, QImage::Format_ARGB32_Premultiplied);
    once.fill(Qt::transparent);
    drawInto(once, {1});
    drawInto(once, {1});
    EXPECT_EQ(painted, 1);
    // Drawn in content units: 10 units cover 11.2 pixels.
    EXPECT_EQ(once.pixelColor(10, 10), QColor(Qt::red));
    // Pixel 12 lies past the 11.2 pixel edge, so it keeps the transparent fill.
    EXPECT_EQ(once.pixelColor(12, 12).alpha(), 0);

    drawInto(once, {2});
    EXPECT_EQ(painted, 2);
    // The key stays {2}; one more pixel of width must be enough to repaint.
    widget.resize(41, 20);
    drawInto(once, {2});
    EXPECT_EQ(painted, 3);
    // 82 by 40 pixels at ratio 2 is 41 by 20 logical, the widget's current size, so only the ratio
    // differs from the last draw.
    QImage sharp(82, 40, QImage::Format_ARGB32_Premultiplied);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::transparent);
    drawInto(sharp, {2});
    EXPECT_EQ(painted, 4);
    EXPECT_EQ(sharp.pixelColor(21, 21), QColor(Qt::red)); // 10 units at twice the pixels
    EXPECT_EQ(cache.paints(), 4);
}

QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black); // an opaque backdrop: the card's faces are translucent
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // not the palette's window colour
    return image;
}

TEST_F(KitPaintCacheTest, ACachedCardAndSwitchFollowTheSchemeAndTheValue)
{
    KitWidget root;
    root.setEnvironmentValues({true, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    auto* card = new DuziCard(&root);
    card->resize(static_cast<int>(toPixels(400)), 10);
    bool on = false;
    auto* toggle = new VDToggle({[&on] { return on; }, [&on](bool v) { on = v; }});
    card->addRow(new DuziRow(QStringLiteral("Play sounds"), std::nullopt, toggle));
    card->fitHeight();

    const QPoint face(card->width() * 3 / 5, card->height() / 2); // between the title and the switch
    const QImage dark = rendered(*card);
    // Nothing on the card itself is touched: the new scheme has to reach it through its parent.
    root.setEnvironmentValues({false, VornMaterial::plain, 0, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    const QImage light = rendered(*card);
    EXPECT_GT(light.pixelColor(face).lightness(), dark.pixelColor(face).lightness() + 40);

    // The switch's picture changes with its value, also when the value changed elsewhere.
    const QPoint knobEnd = toggle->mapTo(card, QPoint(toggle->width() - static_cast<int>(toPixels(15)), toggle->height() / 2));
    const QColor before = rendered(*card).pixelColor(knobEnd);
    // This writes past the switch's own setter, so the switch learns of it only through refresh().
    on = true;
    toggle->refresh();
    EXPECT_NE(rendered(*card).pixelColor(knobEnd), before);
}

} // namespace
} // namespace vorn
