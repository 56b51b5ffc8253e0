// The tour's card as painted: step 1's product mark takes the tile's ink like every other symbol,
// and while the text slides between two steps a longer leaving text stays inside the new step's
// text rows instead of running over its bars and buttons.

#include "SettingsWindowFixture.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/KitWidget.h"
#include "tour/TourStep.h"
#include "tour/qt/TourCardPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// These tests paint the tour card into an off-screen image and judge it by its pixels. Each one
// builds a model from the tour's steps, measures it, paints it through a painter prepared by the
// shared helper, then reads pixels back at places computed from the measured geometry. The card's
// corner sits at (60, 60) in content units, so a card position c lands on image pixel (60 + c) *
// kContentScale. Slides and the resting card are tested by painting twice with one picture object,
// because what it showed before affects the next frame.
QImage cardImage()
{
    QImage image(static_cast<int>(560 * kContentScale), static_cast<int>(700 * kContentScale), QImage::Format_ARGB32_Premultiplied);
    // An opaque grey with equal channels, so the background cannot fail the check for coloured
    // pixels.
    image.fill(QColor(30, 30, 30));
    return image;
}

// The scale must come before the translation: the 60 is then in content units and grows with the
// scale, which the pixel sums in the tests rely on.
QPainter& onCard(QPainter& painter)
{
    painter.scale(kContentScale, kContentScale);
    painter.translate(60, 60);
    return painter;
}

TEST(TourCardPainterTest, ProductMarkTakesTheTilesInk)
{
    test::ensureSettingsApplication();
    // Without the icons' catalogue the card falls back to drawing the mark itself.
    setSymbolGlyphProvider(nullptr);
    const auto steps = tourSteps();
    const TourCardModel model = TourCardModel::of(steps, 0, 0);
    // The ink check only means something for this symbol, so the test stops here if the first step
    // shows another.
    ASSERT_EQ(model.symbol, "circle.grid.cross.fill");
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QImage image = cardImage();
        const TourCardGeometry geometry = TourCardPainter::measure(model, &image);
        KitEnvironment environment;
        environment.dark = dark;
        {
            QPainter painter(&image);
            TourCardPainter::paint(onCard(painter), model, geometry, 0, 1, 0, environment);
        }
        // The tile's middle, where the symbol sits: greys only, and some of them the dark ink.
        const QRect tile = QRectF(QPointF((60 + 26 + 12) * kContentScale, (60 + geometry.tileTop + 12) * kContentScale),
                                  QSizeF(30 * kContentScale, 30 * kContentScale))
                               .toAlignedRect();
        int inked = 0;
        // QRect's bottom() and right() name the last row and column inside it, hence the inclusive
        // bounds.
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Equal red and blue count as grey, with 6 levels of slack: 120 against 125
                // passes, 120 against 200 ends the test at the first such pixel.
                ASSERT_LE(std::abs(pixel.blue() - pixel.red()), 6) << "a coloured pixel at " << x << "," << y;
                if (pixel.lightness() < 100) ++inked;
            }
        EXPECT_GT(inked, 20) << "the mark shows in the ink";
    }
}

TEST(TourCardPainterTest, BackLiftsUnderThePointerOnlyWhileEnabled)
{
    test::ensureSettingsApplication();
    const auto steps = tourSteps();
    // One case: the step to show, the theme, and whether its Back button should react to the
    // pointer.
    struct Row {
        int step;
        bool dark;
        bool lifts;
    };
    for (const Row row : {Row{3, true, true}, Row{3, false, true}, Row{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << (row.dark ? " dark" : " light"));
        const TourCardModel model = TourCardModel::of(steps, row.step, row.step);
        KitEnvironment environment;
        environment.dark = row.dark;
        // Every call starts with a fresh image and a fresh picture, so the two readings differ
        // only by the hover amount.
        const auto paint = [&](double backHover) {
            QImage image = cardImage();
            const TourCardGeometry geometry = TourCardPainter::measure(model, &image);
            TourCardPicture picture;
            QPainter painter(&image);
            picture.paint(onCard(painter), model, geometry, row.step, 1, 0, environment, {geometry.size.height(), {}, backHover});
            painter.end();
            // Inside the capsule, left of its title.
            const QPointF at = (geometry.back.topLeft() + QPointF(12, geometry.back.height() / 2) + QPointF(60, 60)) * kContentScale;
            return image.pixelColor(at.toPoint()).lightness();
        };
        const int rest = paint(0);
        const int lifted = paint(1);
        // The margin of 3 levels keeps a rounding difference from passing as a lift: with 60 at
        // rest, the dark theme needs at least 64.
        if (!row.lifts) EXPECT_EQ(lifted, rest) << "a disabled Back stays still";
        else if (row.dark) EXPECT_GT(lifted, rest + 3) << "the white wash lightens it";
        else EXPECT_LT(lifted, rest - 3) << "the black wash darkens it";
    }
}

// Two neighbouring steps, the first with the taller text.
std::pair<int, int> tallerThenShorter(const QPaintDevice* device)
{
    // The search starts at the second step and wants a gap above 15 units. Heights of 300 then 320
    // give {i + 1, i}, so the slide may run backwards; {-1, -1} means no pair was found.
    const auto steps = tourSteps();
    for (int i = 1; i + 1 < static_cast<int>(steps.size()); ++i) {
        const double here = TourCardPainter::measure(TourCardModel::of(steps, i, i), device).size.height();
        const double there = TourCardPainter::measure(TourCardModel::of(steps, i + 1, i + 1), device).size.height();
        if (here > there + 15) return {i, i + 1};
        if (there > here + 15) return {i + 1, i};
    }
    return {-1, -1};
}

TEST(TourCardPainterTest, SlidingTextStaysInsideTheTextRows)
{
    test::ensureSettingsApplication();
    QImage probe = cardImage();
    const auto [from, to] = tallerThenShorter(&probe);
    ASSERT_GE(from, 0) << "some step's text is taller than its neighbour's";
    const auto steps = tourSteps();
    const TourCardModel before = TourCardModel::of(steps, from, from);
    const TourCardModel after = TourCardModel::of(steps, to, to);
    const TourCardGeometry beforeGeometry = TourCardPainter::measure(before, &probe);
    const TourCardGeometry afterGeometry = TourCardPainter::measure(after, &probe);
    KitEnvironment environment;

    // The new step with nothing leaving, and the same step the moment the slide began (the old text
    // nearly whole).
    TourTextTransition nothingLeaves;
    // Marked as running although no earlier frame exists, so the reference is painted in the same
    // way as the sliding card but has no old text.
    nothingLeaves.running = true;
    // The two indices are copied into captures of their own because C++17 lambdas cannot capture
    // structured bindings directly.
    const auto paint = [&, from = from, to = to](bool sliding) {
        TourCardPicture picture;
        if (sliding) {
            // The step before, shown on an earlier frame.
            QImage earlier = cardImage();
            QPainter painter(&earlier);
            // This image is thrown away; the frame is painted only so that the picture has a text
            // to slide out. It must come before the new step is painted.
            picture.paint(onCard(painter), before, beforeGeometry, from, 1, 0, environment, {beforeGeometry.size.height(), {}});
        }
        QImage image = cardImage();
        QPainter painter(&image);
        onCard(painter);
        picture.paint(painter, after, afterGeometry, to, 1, 0, environment,
                      {afterGeometry.size.height(), sliding ? TourTextTransition::at(0.001, to > from, false) : nothingLeaves});
        // The painter is still in scope at the return, so it has to let go of the image first.
        painter.end();
        return image;
    };
    const QImage rest = paint(false);
    const QImage sliding = paint(true);
    // From just under the text rows to the card's foot (bars, buttons, shadow) nothing differs.
    const int top = static_cast<int>(std::ceil((60 + TourCardPainter::textArea(afterGeometry).bottom()) * kContentScale)) + 1;
    int differing = 0;
    for (int y = top; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x) differing += rest.pixel(x, y) != sliding.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the old text ran past the new step's text rows";
    // And the old text does show inside them.
    int inside = 0;
    // Guards the check above, which would also pass if the old text were never drawn.
    for (int y = static_cast<int>((60 + afterGeometry.textTop) * kContentScale); y < top; ++y)
        for (int x = 0; x < rest.width(); ++x) inside += rest.pixel(x, y) != sliding.pixel(x, y);
    EXPECT_GT(inside, 100);
}

TEST(TourCardPainterTest, CardAtRestIsOnePictureThatLooksLikeItsParts)
{
    test::ensureSettingsApplication();
    const auto steps = tourSteps();
    for (const int shown : {0, 4, 21}) {
        SCOPED_TRACE(shown);
        const TourCardModel model = TourCardModel::of(steps, shown, shown);
        QImage parts = cardImage();
        QImage whole = cardImage();
        const TourCardGeometry geometry = TourCardPainter::measure(model, &parts);
        KitEnvironment environment;
        TourTextTransition inParts;
        inParts.running = true;
        // Both images come from this one picture, in parts first and at rest second, which is the
        // order in which a finished slide settles.
        TourCardPicture picture;
        {
            QPainter painter(&parts);
            picture.paint(onCard(painter), model, geometry, shown, 1, 0, environment, {geometry.size.height(), inParts});
        }
        {
            QPainter painter(&whole);
            picture.paint(onCard(painter), model, geometry, shown, 1, 0, environment, {geometry.size.height(), {}});
        }
        int largest = 0;
        for (int y = 0; y < parts.height(); ++y)
            for (int x = 0; x < parts.width(); ++x) {
                const QRgb a = parts.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                // Keeps the worst single channel over the whole image: (30, 30, 30) against (34,
                // 30, 21) gives 9, which is already too much.
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(largest, 8) << "switching to the resting picture would show";
    }
}

} // namespace
} // namespace vorn
