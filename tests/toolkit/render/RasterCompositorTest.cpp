#include "toolkit/render/RasterCompositor.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

// The kernels this processor runs, the plain loop first.
std::vector<RasterCompositor::Kernel> runningKernels()
{
    using Kernel = RasterCompositor::Kernel;
    std::vector<Kernel> kernels;
    for (const Kernel kernel : {Kernel::portable, Kernel::eightWide, Kernel::sixteenWide})
        if (RasterCompositor::runs(kernel))
            kernels.push_back(kernel);
    return kernels;
}

// A picture with opaque, translucent and clear pixels right up to its edges, so filtering, edge
// handling and blending all show.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = ((x * 37 + y * 11) % 5 == 0) ? 0 : ((x / 3 + y / 2) % 3 == 0 ? 255 : (x * 13 + y * 29) % 256);
            const QColor c = QColor::fromRgb((x * 53) % 256, (y * 71) % 256, ((x + y) * 17) % 256, a);
            image.setPixel(x, y, qPremultiply(c.rgba()));
        }
    return image;
}

// Kept pictures are mostly clear: a rim is a thin ring with a clear middle and clear corners. Drawing
// skips what is clear, so these check that nothing that shows is skipped with it.
// `framed`: the pattern inside a clear edge of one pixel, as a kept picture's drawn part is turned;
// `glow`: a soft light fading to clear at its edge, as a kept glow is;
// `flat`: fills of one colour each (opaque, translucent, clear) parted by a slanted edge, as a seat's
// body is: most steps read the same pixels on both sides and in both rows, and some cross an edge.
enum class Shape { pattern, ring, clearRows, clear, framed, glow, flat };

QImage picture(Shape shape, QSize size)
{
    QImage image = pattern(size.width(), size.height());
    const double cx = size.width() / 2.0, cy = size.height() / 2.0;
    if (shape == Shape::flat) {
        const QRgb fills[] = {qRgba(40, 44, 52, 255), qPremultiply(qRgba(60, 80, 120, 150)), 0};
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const bool edge = 2 * x < size.width() / 2 + y;
                image.setPixel(x, y, edge ? qPremultiply(qRgba(200, 120, 30, 230)) : fills[3 * y / size.height()]);
            }
        return image;
    }
    if (shape == Shape::glow) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const double r = std::hypot((x + 0.5 - cx) / (cx - 1), (y + 0.5 - cy) / (cy - 1));
                const int a = static_cast<int>(std::lround(255 * std::clamp(1 - r, 0.0, 1.0)));
                image.setPixel(x, y, qPremultiply(qRgba(120 + x, 200, 255 - 2 * y, a)));
            }
        return image;
    }
    const double outer = std::min(cx, cy) - 2, inner = outer * 0.7;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const bool clear = shape == Shape::ring ? (r < inner || r > outer)
                               : shape == Shape::clearRows ? (y == size.height() / 2 || y == size.height() / 2 + 3 || y == 0 ||
                                                              x == size.width() / 3)
                               : shape == Shape::framed ? (x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1)
                                                        : shape == Shape::clear;
            if (clear)
                image.setPixel(x, y, 0);
        }
    return image;
}

QImage backdrop()
{
    QImage image(96, 80, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 2, 255 - y * 3, 90, (x + y) % 2 ? 255 : 120)));
    return image;
}

QImage drawnByQt(const QImage& picture, const QRect& part, const QTransform& placement, double opacity,
                 QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver, const QRect& clip = QRect())
{
    QImage out = backdrop();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(mode);
    if (!clip.isNull())
        painter.setClipRect(clip);
    painter.setOpacity(opacity);
    painter.setTransform(placement);
    painter.drawImage(QRectF(part), picture, QRectF(part));
    return out;
}

// The largest difference of one channel, and where.
struct Difference {
    int most = 0;
    int x = -1, y = -1;
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (most > d.most)
                d = {most, x, y};
        }
    return d;
}

struct CompositorCase {
    std::string name;
    QSize size;
    QRect part; // null: the whole picture
    QTransform placement;
    double opacity;
    Shape shape = Shape::pattern;
};

std::vector<CompositorCase> compositorCases()
{
    const auto scaled = [](double sx, double sy, double dx, double dy) {
        return QTransform::fromScale(sx, sy) * QTransform::fromTranslate(dx, dy);
    };
    return {
        {"whole-pixel shift", {40, 30}, {}, QTransform::fromTranslate(7, 9), 1},
        {"whole-pixel shift, faded", {40, 30}, {}, QTransform::fromTranslate(7, 9), 0.55},
        {"fraction of a pixel lands on whole pixels", {40, 30}, {}, QTransform::fromTranslate(7.3, 8.6), 1},
        {"part of the picture", {40, 30}, QRect(5, 4, 21, 17), QTransform::fromTranslate(-2.2, 3.7), 0.8},
        {"slightly smaller", {50, 40}, {}, scaled(0.97, 0.97, 10.4, 6.7), 1},
        {"slightly larger, faded", {50, 40}, {}, scaled(1.06, 1.06, 9.25, 5.6), 0.7},
        {"half size", {64, 60}, {}, scaled(0.5, 0.5, 12.1, 4.9), 1},
        {"half across, a third down", {90, 80}, {}, scaled(0.5, 0.31, 3.3, 2.2), 0.9},
        {"twice", {30, 25}, {}, scaled(2, 2, 5.5, 7.25), 1},
        {"four times, uneven", {16, 14}, {}, scaled(4.3, 3.1, 1.8, 2.4), 0.6},
        {"scaled part", {60, 50}, QRect(10, 8, 30, 25), scaled(1.3, 1.3, -4.6, 1.2), 1},
        {"cut at the left and top", {60, 50}, {}, scaled(1.1, 1.1, -20.3, -15.8), 1},
        {"cut at the right and bottom", {60, 50}, {}, scaled(0.9, 0.9, 60.4, 50.2), 0.9},
        {"tiny picture", {1, 1}, {}, scaled(5, 5, 10.5, 10.5), 1},
        {"two by three", {2, 3}, {}, scaled(7.5, 6.2, 20.1, 20.3), 1},
        {"almost invisible", {40, 30}, {}, scaled(1.2, 1.2, 3.3, 4.4), 0.01},
        {"ring, moved", {80, 76}, {}, QTransform::fromTranslate(6, 2), 1, Shape::ring},
        {"ring, moved and faded", {80, 76}, {}, QTransform::fromTranslate(-3.4, 1.6), 0.6, Shape::ring},
        {"ring, slightly larger", {80, 76}, {}, scaled(1.07, 1.07, 1.3, -2.6), 1, Shape::ring},
        {"ring, smaller", {90, 90}, {}, scaled(0.8, 0.85, 4.45, 3.1), 0.85, Shape::ring},
        {"ring, twice, cut", {60, 60}, {}, scaled(2, 2, -22.5, -31.25), 1, Shape::ring},
        {"part of a ring", {80, 76}, QRect(30, 0, 50, 40), scaled(1.25, 1.25, -30.2, 2.7), 1, Shape::ring},
        {"clear rows and column, moved", {60, 40}, {}, QTransform::fromTranslate(5, 7), 0.9, Shape::clearRows},
        {"clear rows and column, scaled", {60, 40}, {}, scaled(1.3, 1.45, 2.2, 3.8), 1, Shape::clearRows},
        {"ring, mirrored", {80, 76}, {}, QTransform::fromScale(-1.1, 1.2) * QTransform::fromTranslate(90.3, 0.6), 1, Shape::ring},
        {"all clear", {30, 20}, {}, scaled(1.5, 1.5, 2.2, 3.8), 1, Shape::clear},
        {"all clear, moved", {30, 20}, {}, QTransform::fromTranslate(2, 3), 1, Shape::clear},
    };
}

// Turned pictures, each with a clear edge (as the renderer hands them over).
std::vector<CompositorCase> turnedCases()
{
    const auto turned = [](double degrees, double scale, double dx, double dy) {
        return QTransform().rotate(degrees) * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(dx, dy);
    };
    return {
        {"turned a twelfth", {50, 40}, {}, turned(30, 1, 40.3, 5.2), 1, Shape::framed},
        {"turned back a twelfth, faded", {50, 40}, {}, turned(-30, 1, 10.7, 30.1), 0.7, Shape::framed},
        {"ring, turned and slightly smaller", {80, 76}, {}, turned(60, 0.87, 60.2, -8.4), 1, Shape::ring},
        {"ring, turned and larger", {40, 36}, {}, turned(150, 1.6, 70.6, 60.9), 0.9, Shape::ring},
        {"turned and smaller than half", {90, 80}, {}, turned(20, 0.4, 30.1, 10.2), 1, Shape::framed},
        {"a quarter turn", {40, 30}, {}, turned(90, 1, 60.5, 10.25), 1, Shape::framed},
        {"nearly a quarter turn", {40, 30}, {}, turned(-88, 1.2, 10.5, 70.25), 1, Shape::framed},
        {"turned, ten times", {6, 5}, {}, turned(40, 10, 50.5, 2.25), 1, Shape::framed},
        {"turned part of a ring", {80, 76}, QRect(1, 1, 78, 74), turned(-45, 1.1, 20.2, 40.7), 1, Shape::ring},
        {"turned, cut at the edges", {80, 76}, {}, turned(120, 1.3, 90.3, 30.6), 1, Shape::ring},
        {"sheared", {50, 40}, {}, QTransform(1, 0.3, 0.2, 1, 12.5, 4.1), 1, Shape::framed},
        {"glow, turned a twelfth", {60, 50}, {}, turned(30, 1, 40.3, 5.2), 1, Shape::glow},
        {"glow, turned and faded", {60, 50}, {}, turned(-120, 0.9, 70.7, 60.1), 0.6, Shape::glow},
        {"glow, a quarter turn", {60, 50}, {}, turned(90, 1.05, 70.2, 10.6), 1, Shape::glow},
        // Large rings turned every way round: a turned row crosses the clear middle leftwards and
        // rightwards, downwards and upwards.
        {"large ring, turned back an eighth", {90, 84}, {}, turned(-45, 0.9, 10.3, 50.6), 1, Shape::ring},
        {"large ring, turned three eighths", {90, 84}, {}, turned(135, 0.95, 100.4, 20.7), 0.8, Shape::ring},
        {"large ring, turned past a half", {90, 84}, {}, turned(200, 1, 90.6, 80.2), 1, Shape::ring},
        {"large ring, turned back past a quarter", {90, 84}, {}, turned(-100, 0.9, 20.2, 90.9), 1, Shape::ring},
    };
}

// The table's cases, then `extra`, then the turned ones.
std::vector<CompositorCase> casesAndTurned(const std::vector<CompositorCase>& extra = {})
{
    std::vector<CompositorCase> all = compositorCases();
    all.insert(all.end(), extra.begin(), extra.end());
    for (const CompositorCase& c : turnedCases())
        all.push_back(c);
    return all;
}

// The case drawn by the compositor over the backdrop, against Qt's smooth draw of it.
Difference differenceFromQt(const CompositorCase& c)
{
    const QImage picture = ::picture(c.shape, c.size);
    const QRect part = c.part.isNull() ? picture.rect() : c.part;
    const QImage expected = drawnByQt(picture, part, c.placement, c.opacity);
    QImage out = backdrop();
    EXPECT_TRUE(RasterCompositor::draw(out, out.rect(), picture, part, c.placement, c.opacity)) << "refused";
    return compare(out, expected);
}

TEST(RasterCompositor, MatchesQtsSmoothDrawWithinALevel)
{
    for (const CompositorCase& c : compositorCases()) {
        SCOPED_TRACE(c.name);
        const Difference d = differenceFromQt(c);
        EXPECT_LE(d.most, 2) << "at " << d.x << "," << d.y;
    }
}

// Qt reads a turned picture's positions a little more coarsely than the compositor (up to about a
// sixtieth of a pixel apart): a picture of hard single-pixel contrasts differs by up to ten levels, a
// soft one (a kept glow, a seat's fill) by two at most.
TEST(RasterCompositor, TurnedDrawMatchesQtsWithinItsBound)
{
    for (const CompositorCase& c : turnedCases()) {
        SCOPED_TRACE(c.name);
        const Difference d = differenceFromQt(c);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        EXPECT_LE(d.most, c.shape == Shape::glow ? 2 : 10) << "at " << d.x << "," << d.y;
        // A tinted turn is refused, untouched: the renderer then turns a kept tinted copy.
        PixelTint tint;
        tint.brightnessStep = 20;
        QImage untouched = backdrop();
        EXPECT_FALSE(RasterCompositor::draw(untouched, untouched.rect(), picture, part, c.placement, c.opacity,
                                            RasterCompositor::Kernel::automatic, nullptr, &tint));
        EXPECT_EQ(untouched, backdrop());
    }
}

// Every kernel this processor runs gives the plain loop's pixels exactly (the wide ones on long rows
// too, where their row ends and fetches differ).
TEST(RasterCompositor, EveryKernelGivesThePlainLoopsPixels)
{
    std::vector<CompositorCase> all = casesAndTurned({
        {"long rows, slightly smaller", {300, 12}, {}, QTransform::fromScale(0.95, 0.9) * QTransform::fromTranslate(-40.3, 2.6), 0.8},
        {"long rows, larger", {120, 12}, {}, QTransform::fromScale(1.7, 1.2) * QTransform::fromTranslate(-60.7, 1.4), 1},
        {"long rows, moved", {300, 12}, {}, QTransform::fromTranslate(-37, 3), 1},
        {"mirrored", {60, 30}, {}, QTransform::fromScale(-1.05, 1) * QTransform::fromTranslate(80.2, 4.4), 1},
        {"ring, long rows", {200, 64}, {}, QTransform::fromScale(1.3, 1.1) * QTransform::fromTranslate(-50.3, 1.2), 0.9, Shape::ring},
        // A shade off full size, as a seat settling from a hover is: most steps read eight neighbouring source
        // pixels, one now and then skips or repeats one, and the held edges sit at both ends.
        {"long rows, a shade smaller", {300, 12}, {}, QTransform::fromScale(0.996, 0.997) * QTransform::fromTranslate(3.4, 1.3), 1},
        {"ring, long rows, a shade smaller, faded", {260, 40}, {}, QTransform::fromScale(0.995, 0.995) * QTransform::fromTranslate(-80.6, 2.2), 0.8, Shape::ring},
        {"long rows, a shade larger", {280, 12}, {}, QTransform::fromScale(1.004, 1.002) * QTransform::fromTranslate(-60.2, 0.7), 1},
        // Flat fills, as a seat's body: a seat at rest shrinks a little, an opening's glow swells it.
        {"flat fills, smaller", {240, 48}, {}, QTransform::fromScale(0.93, 0.93) * QTransform::fromTranslate(-20.4, 1.7), 1, Shape::flat},
        {"flat fills, larger, faded", {160, 48}, {}, QTransform::fromScale(1.17, 1.17) * QTransform::fromTranslate(-30.6, -4.2), 0.7, Shape::flat},
        {"flat fills, much smaller", {200, 60}, {}, QTransform::fromScale(0.6, 0.7) * QTransform::fromTranslate(2.2, 3.1), 1, Shape::flat},
        // Either side of the last opacity step below full: 0.999 rounds to whole opacity (the steps kept
        // for it), 0.997 to the step below (the fading arithmetic), on flat fills and soft edges alike.
        {"flat fills, a shade smaller, opacity rounding to whole", {240, 48}, {}, QTransform::fromScale(0.996, 0.995) * QTransform::fromTranslate(-10.4, 1.3), 0.999, Shape::flat},
        {"flat fills, a shade smaller, opacity a step below whole", {240, 48}, {}, QTransform::fromScale(0.996, 0.995) * QTransform::fromTranslate(-10.4, 1.3), 0.997, Shape::flat},
        {"ring, long rows, opacity rounding to whole", {200, 64}, {}, QTransform::fromScale(1.3, 1.1) * QTransform::fromTranslate(-50.3, 1.2), 0.999, Shape::ring},
        {"long rows, moved, opacity a step below whole", {300, 12}, {}, QTransform::fromTranslate(-37, 3), 0.997},
    });
    all.push_back({"ring, turned, long rows", {200, 64}, {}, QTransform().rotate(25) * QTransform::fromTranslate(-20.3, -30.2), 0.9, Shape::ring});
    using Kernel = RasterCompositor::Kernel;
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        QImage plain = backdrop();
        RasterCompositor::draw(plain, plain.rect(), picture, part, c.placement, c.opacity, Kernel::portable);
        for (const Kernel kernel : {Kernel::sixteenWide, Kernel::eightWide}) {
            if (!RasterCompositor::runs(kernel))
                continue;
            QImage wide = backdrop();
            RasterCompositor::draw(wide, wide.rect(), picture, part, c.placement, c.opacity, kernel);
            const Difference d = compare(wide, plain);
            EXPECT_EQ(d.most, 0) << "at " << d.x << "," << d.y << (kernel == Kernel::sixteenWide ? " sixteen" : " eight");
        }
    }
}

// Onto a clear target the wide kernels write the source at the opacity onto clear steps without the
// blend's arithmetic: every blend still gives the plain loop's pixels exactly, on a target clear throughout
// (as a scratch picture's first draw finds it) and on ones clear but for drawn blocks and dots (whole steps
// clear, steps partly clear, none clear) that the grid the kernels are chosen by sees or misses.
TEST(RasterCompositor, EveryBlendOntoMostlyClearPixelsGivesThePlainLoops)
{
    using Kernel = RasterCompositor::Kernel;
    using Blend = RasterCompositor::Blend;
    QImage blocks = backdrop();
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x)
            if ((x / 8 + y / 3) % 3 != 0 && !(x % 13 == 5 && y % 2 == 0))
                blocks.setPixel(x, y, 0);
    // Clear but for short stretches in every seventh row.
    QImage sparse(backdrop().size(), QImage::Format_ARGB32_Premultiplied);
    sparse.fill(0);
    for (int y = 0; y < sparse.height(); ++y)
        for (int x = 0; x < sparse.width(); ++x)
            if (y % 7 == 3 && (x / 4) % 3 == 1)
                sparse.setPixel(x, y, backdrop().pixel(x, y));
    QImage clear(backdrop().size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(0);
    std::vector<CompositorCase> all = casesAndTurned({
        {"long rows, a shade smaller, faded", {300, 12}, {}, QTransform::fromScale(0.996, 0.997) * QTransform::fromTranslate(3.4, 1.3), 0.6},
        {"long rows, moved, faded", {300, 12}, {}, QTransform::fromTranslate(-37, 3), 0.45},
        {"flat fills, smaller", {240, 48}, {}, QTransform::fromScale(0.93, 0.93) * QTransform::fromTranslate(-20.4, 1.7), 1, Shape::flat},
        {"flat fills, larger, faded", {160, 48}, {}, QTransform::fromScale(1.17, 1.17) * QTransform::fromTranslate(-30.6, -4.2), 0.7, Shape::flat},
    });
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        for (const Blend blend : {Blend::sourceOver, Blend::plus, Blend::screen})
            for (const QImage& ground : {blocks, sparse, clear}) {
                QImage plain = ground;
                RasterCompositor::draw(plain, plain.rect(), picture, part, c.placement, c.opacity, Kernel::portable, nullptr,
                                       nullptr, blend);
                for (const Kernel kernel : runningKernels()) {
                    QImage out = ground;
                    RasterCompositor::draw(out, out.rect(), picture, part, c.placement, c.opacity, kernel, nullptr, nullptr, blend);
                    const Difference d = compare(out, plain);
                    EXPECT_EQ(d.most, 0) << "blend " << static_cast<int>(blend) << ", kernel " << static_cast<int>(kernel)
                                         << (ground == clear ? ", clear" : ground == sparse ? ", sparse" : ", blocks")
                                         << ", at " << d.x << "," << d.y;
                }
            }
    }
}

// A kept picture's row stretches let the compositor skip its clear margins unread: every pixel stays
// as the draw without them gives it, for every placement in the table and every kernel.
TEST(RasterCompositor, KeptRowStretchesChangeNoPixel)
{
    using Kernel = RasterCompositor::Kernel;
    std::vector<CompositorCase> all = casesAndTurned();
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
        for (const Kernel kernel : {Kernel::automatic, Kernel::eightWide, Kernel::portable}) {
            QImage without = backdrop(), with = backdrop();
            RasterCompositor::draw(without, without.rect(), picture, part, c.placement, c.opacity, kernel);
            RasterCompositor::draw(with, with.rect(), picture, part, c.placement, c.opacity, kernel, &rows);
            const Difference d = compare(with, without);
            EXPECT_EQ(d.most, 0) << "at " << d.x << "," << d.y;
        }
    }
}

// Tints a compositor may apply as it draws: multiplies (grey, coloured, with alpha), brightness up and
// down, both together and a finishing multiply after the brightness.
std::vector<std::pair<std::string, PixelTint>> tints()
{
    const auto tint = [](PixelTint::Factors multiply, int step, PixelTint::Factors finish) {
        PixelTint t;
        t.multiply = multiply;
        t.brightnessStep = step;
        t.finish = finish;
        return t;
    };
    const PixelTint::Factors keep = PixelTint().multiply;
    return {
        {"grey multiply", tint(PixelTint::factorsOf(0.62, 0.62, 0.62, 1), 0, keep)},
        {"coloured multiply with alpha", tint(PixelTint::factorsOf(0.9, 0.4, 0.75, 0.7), 0, keep)},
        {"brighter", tint(keep, 43, keep)},
        {"darker", tint(keep, -60, keep)},
        {"dimmed and brightened", tint(PixelTint::factorsOf(0.8, 0.8, 0.8, 1), 12, keep)},
        {"brightened to white, faded after", tint(keep, 255, PixelTint::factorsOf(1, 0.9, 1, 0.5))},
        {"everything", tint(PixelTint::factorsOf(0.5, 0.7, 0.3, 0.9), -25, PixelTint::factorsOf(0.95, 1, 0.85, 0.8))},
    };
}

QImage tintedCopy(const QImage& picture, const PixelTint& tint)
{
    QImage copy = picture.copy();
    for (int y = 0; y < copy.height(); ++y)
        tint.applyRow(reinterpret_cast<std::uint32_t*>(copy.scanLine(y)), reinterpret_cast<const std::uint32_t*>(copy.constScanLine(y)),
                      copy.width());
    return copy;
}

// A tint applied while compositing gives the pixels of drawing a tinted copy of the whole picture, on
// every kernel, with and without the kept row stretches, for every placement in the table (moved,
// scaled up and down, mirrored, cut, clear rows and rings).
TEST(RasterCompositor, TintedDrawGivesTheTintedCopysPixels)
{
    using Kernel = RasterCompositor::Kernel;
    for (const auto& [tintName, tint] : tints()) {
        for (const CompositorCase& c : compositorCases()) {
            SCOPED_TRACE(tintName + ", " + c.name);
            const QImage picture = ::picture(c.shape, c.size);
            const QImage copy = tintedCopy(picture, tint);
            const QRect part = c.part.isNull() ? picture.rect() : c.part;
            const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
            for (const Kernel kernel : runningKernels()) {
                QImage expected = backdrop();
                RasterCompositor::draw(expected, expected.rect(), copy, part, c.placement, c.opacity, kernel);
                for (const RasterCompositor::Rows* given : {static_cast<const RasterCompositor::Rows*>(nullptr), &rows}) {
                    QImage out = backdrop();
                    ASSERT_TRUE(RasterCompositor::draw(out, out.rect(), picture, part, c.placement, c.opacity, kernel, given, &tint));
                    const Difference d = compare(out, expected);
                    EXPECT_EQ(d.most, 0) << "at " << d.x << "," << d.y << " kernel " << static_cast<int>(kernel)
                                         << (given ? " with rows" : "");
                }
            }
        }
    }
}

// Tinted draws clipped to a few rectangles, one after another and of two pictures in turn (as the
// renderer draws a damaged frame), give the tinted copies' pixels: the tinted rows kept between target
// rows never leak from one draw or one picture into the next.
TEST(RasterCompositor, TintedDrawsInPiecesKeepNoRowsOfAnother)
{
    const std::vector<std::pair<std::string, PixelTint>> all = tints();
    const QImage ring = ::picture(Shape::ring, {80, 76});
    const QImage other = ::picture(Shape::pattern, {50, 40});
    const QTransform placement = QTransform::fromScale(1.13, 0.92) * QTransform::fromTranslate(2.6, 3.3);
    const std::vector<QRect> pieces = {QRect(0, 0, 96, 21), QRect(0, 21, 40, 30), QRect(40, 21, 56, 30), QRect(0, 51, 96, 29)};
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].first);
        const PixelTint& tint = all[i].second;
        const PixelTint& next = all[(i + 1) % all.size()].second;
        const QImage ringCopy = tintedCopy(ring, tint), otherCopy = tintedCopy(other, next);
        QImage expected = backdrop(), pieced = backdrop();
        for (const QRect& piece : pieces) {
            RasterCompositor::draw(expected, piece, ringCopy, ring.rect(), placement, 0.9);
            RasterCompositor::draw(expected, piece, otherCopy, other.rect(), placement, 1);
            RasterCompositor::draw(pieced, piece, ring, ring.rect(), placement, 0.9, RasterCompositor::Kernel::automatic,
                                   nullptr, &tint);
            RasterCompositor::draw(pieced, piece, other, other.rect(), placement, 1, RasterCompositor::Kernel::automatic,
                                   nullptr, &next);
        }
        const Difference d = compare(pieced, expected);
        EXPECT_EQ(d.most, 0) << "at " << d.x << "," << d.y;
    }
}

TEST(RasterCompositor, FindsEachRowsNonZeroStretch)
{
    QImage image(9, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(0, 0, qRgba(0, 0, 0, 1));  // a single faint pixel at each end
    image.setPixel(8, 0, qRgba(1, 0, 0, 1));
    image.setPixel(4, 2, qRgba(0, 0, 3, 0)); // not premultiplied, yet not clear
    image.setPixel(2, 3, qRgba(9, 9, 9, 9));
    image.setPixel(6, 3, qRgba(9, 9, 9, 9));
    const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(image);
    EXPECT_EQ(rows.first, (std::vector<int>{0, 9, 4, 2}));
    EXPECT_EQ(rows.last, (std::vector<int>{8, -1, 4, 6}));

    // Stretches of another picture's size are not trusted.
    const QImage picture = ::picture(Shape::ring, {40, 30});
    RasterCompositor::Rows wrong = RasterCompositor::nonZeroRows(::picture(Shape::clear, {40, 20}));
    QImage with = backdrop(), without = backdrop();
    RasterCompositor::draw(without, without.rect(), picture, picture.rect(), QTransform::fromTranslate(3, 4), 1);
    RasterCompositor::draw(with, with.rect(), picture, picture.rect(), QTransform::fromTranslate(3, 4), 1,
                           RasterCompositor::Kernel::automatic, &wrong);
    EXPECT_EQ(with, without);
}

// Added light (kept glows drawn with a plus blend) gives Qt's Plus: the same pixels for moved pictures,
// whole and clipped, with and without kept row stretches; faded (the sum mixed back by the opacity)
// within a level, as the compositor rounds an opacity to 256ths where Qt cuts it down (the rings' fades
// are made in rounded 256ths); scaled ones within source over's two levels of Qt's filter. Qt turns an added picture
// through its general fetch, coarser again than its turned source over: soft pictures stay within two
// levels, hard single-pixel contrasts within fourteen. Every kernel gives the plain loop's pixels
// exactly; the backdrop's bright pixels make many sums saturate.
namespace {

void expectQtsLight(RasterCompositor::Blend blend, QPainter::CompositionMode mode)
{
    using Kernel = RasterCompositor::Kernel;
    using Blend = RasterCompositor::Blend;
    std::vector<CompositorCase> all = casesAndTurned({
        {"long rows, slightly smaller", {300, 12}, {}, QTransform::fromScale(0.95, 0.9) * QTransform::fromTranslate(-40.3, 2.6), 0.8},
        {"long rows, moved, faded", {300, 12}, {}, QTransform::fromTranslate(-37, 3), 0.45},
        {"flat fills, smaller", {240, 48}, {}, QTransform::fromScale(0.93, 0.93) * QTransform::fromTranslate(-20.4, 1.7), 1, Shape::flat},
        {"flat fills, larger, faded", {160, 48}, {}, QTransform::fromScale(1.17, 1.17) * QTransform::fromTranslate(-30.6, -4.2), 0.7, Shape::flat},
    });
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
        const bool moved = c.placement.type() <= QTransform::TxTranslate;
        const bool turned = c.placement.type() > QTransform::TxScale;
        const int bound = moved ? (c.opacity < 1 ? 1 : 0) : !turned ? 2 : c.shape == Shape::glow ? 2 : 14;
        for (const QRect& clip : {QRect(), QRect(13, 9, 41, 27)}) {
            const QImage expected = drawnByQt(picture, part, c.placement, c.opacity, mode, clip);
            QImage plain = backdrop();
            ASSERT_TRUE(RasterCompositor::draw(plain, clip.isNull() ? plain.rect() : clip, picture, part, c.placement,
                                               c.opacity, Kernel::portable, nullptr, nullptr, blend));
            const Difference fromQt = compare(plain, expected);
            EXPECT_LE(fromQt.most, bound) << "at " << fromQt.x << "," << fromQt.y;
            for (const Kernel kernel : runningKernels())
                for (const RasterCompositor::Rows* kept : {static_cast<const RasterCompositor::Rows*>(nullptr), &rows}) {
                    QImage out = backdrop();
                    RasterCompositor::draw(out, clip.isNull() ? out.rect() : clip, picture, part, c.placement, c.opacity, kernel,
                                           kept, nullptr, blend);
                    const Difference d = compare(out, plain);
                    EXPECT_EQ(d.most, 0) << "kernel " << static_cast<int>(kernel) << (kept ? ", stretches" : "") << ", at "
                                         << d.x << "," << d.y;
                }
        }
    }
}

} // namespace

TEST(RasterCompositor, AddedDrawsGiveQtsPlus)
{
    expectQtsLight(RasterCompositor::Blend::plus, QPainter::CompositionMode_Plus);
}

// Screened light (a halo's aurora) gives Qt's Screen within the same bounds: the product it takes off
// the sum is rounded as Qt rounds it, and the backdrop's bright and dark pixels reach both ends.
TEST(RasterCompositor, ScreenedDrawsGiveQtsScreen)
{
    expectQtsLight(RasterCompositor::Blend::screen, QPainter::CompositionMode_Screen);
}

TEST(RasterCompositor, DrawsOnlyInsideTheClip)
{
    const QImage picture = pattern(50, 40);
    const QTransform placement = QTransform::fromScale(1.2, 1.2) * QTransform::fromTranslate(3.3, 2.1);
    const QRect clip(20, 15, 30, 20);
    QImage out = backdrop();
    ASSERT_TRUE(RasterCompositor::draw(out, clip, picture, picture.rect(), placement, 1));
    const QImage untouched = backdrop();
    const QImage everywhere = drawnByQt(picture, picture.rect(), placement, 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QImage& expected = clip.contains(x, y) ? everywhere : untouched;
            const QRgb p = out.pixel(x, y), q = expected.pixel(x, y);
            ASSERT_LE(std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q)), 4) << x << "," << y;
        }
}

TEST(RasterCompositor, RefusesWhatItCannotDrawAndLeavesTheTargetAlone)
{
    const QImage picture = pattern(20, 20);
    QImage wide(40000, 1, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    struct Refused {
        std::string name;
        QImage picture;
        QRect part;
        QTransform placement;
        QImage::Format targetFormat;
    };
    const std::vector<Refused> refused = {
        {"turned, with pixels at its edge", picture, picture.rect(), QTransform().rotate(20), QImage::Format_ARGB32_Premultiplied},
        {"turned part with pixels at its edge", ::picture(Shape::framed, {20, 20}), QRect(0, 0, 10, 20), QTransform().rotate(20),
         QImage::Format_ARGB32_Premultiplied},
        {"sheared", picture, picture.rect(), QTransform().shear(0.2, 0), QImage::Format_ARGB32_Premultiplied},
        {"perspective", picture, picture.rect(), QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1), QImage::Format_ARGB32_Premultiplied},
        {"not finite", picture, picture.rect(), QTransform::fromScale(qInf(), 1), QImage::Format_ARGB32_Premultiplied},
        {"far away", picture, picture.rect(), QTransform::fromTranslate(1e12, 0), QImage::Format_ARGB32_Premultiplied},
        {"scaled past any pixel position", pattern(300, 2), QRect(0, 0, 300, 2), QTransform::fromScale(9e6, 1),
         QImage::Format_ARGB32_Premultiplied},
        {"under half size across", picture, picture.rect(), QTransform::fromScale(0.45, 1), QImage::Format_ARGB32_Premultiplied},
        {"vanishing scale", picture, picture.rect(), QTransform::fromScale(1e-6, 1e-6), QImage::Format_ARGB32_Premultiplied},
        {"part outside the picture", picture, QRect(10, 10, 20, 20), QTransform(), QImage::Format_ARGB32_Premultiplied},
        {"empty part", picture, QRect(3, 3, 0, 5), QTransform(), QImage::Format_ARGB32_Premultiplied},
        {"picture not premultiplied", picture.convertToFormat(QImage::Format_ARGB32), picture.rect(), QTransform(),
         QImage::Format_ARGB32_Premultiplied},
        {"target without alpha", picture, picture.rect(), QTransform(), QImage::Format_RGB32},
        {"picture too wide for its positions", wide, wide.rect(), QTransform::fromScale(0.9, 1), QImage::Format_ARGB32_Premultiplied},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        QImage out = backdrop().convertToFormat(r.targetFormat);
        const QImage before = out.copy();
        EXPECT_FALSE(RasterCompositor::draw(out, out.rect(), r.picture, r.part, r.placement, 1));
        EXPECT_EQ(out, before);
    }
}

} // namespace

TEST(RasterCompositor, AScaledDrawInNarrowPiecesGivesTheWholeDrawsPixels)
{
    // A picture drawn into a damaged area as strips a few columns wide, strip after strip, with and
    // without its kept row stretches, gives the pixels of one draw over the whole area: each strip
    // filters only the source columns its own target columns read, and nothing another strip filtered
    // may show in it. On every kernel the processor runs; every placement in the table.
    using Kernel = RasterCompositor::Kernel;
    for (const CompositorCase& c : compositorCases()) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
        for (const Kernel kernel : runningKernels()) {
            for (const RasterCompositor::Rows* kept : {static_cast<const RasterCompositor::Rows*>(nullptr), &rows}) {
                QImage whole = backdrop();
                RasterCompositor::draw(whole, whole.rect(), picture, part, c.placement, c.opacity, kernel, kept);
                for (const int width : {3, 11, 29}) {
                    QImage strips = backdrop();
                    for (int x = 0; x < strips.width(); x += width)
                        RasterCompositor::draw(strips, QRect(x, 0, width, strips.height()), picture, part, c.placement,
                                               c.opacity, kernel, kept);
                    const Difference d = compare(strips, whole);
                    EXPECT_EQ(d.most, 0) << "strips " << width << " wide, at " << d.x << "," << d.y;
                }
            }
        }
    }
}

TEST(RasterCompositor, ADrawIntoSeveralRectanglesGivesTheirDrawsOneByOne)
{
    // A damaged frame's pieces handed over in one draw (the column tables and row stretches then made
    // once for them all) give exactly the pixels of one draw into each piece in turn: pieces apart, side
    // by side, cut by the target's edge, of another picture's span, with and without kept stretches and a
    // tint, turned pictures too, on every kernel the processor runs.
    using Kernel = RasterCompositor::Kernel;
    const std::vector<QRect> pieces = {QRect(2, 3, 30, 9),   QRect(40, 1, 7, 50), QRect(0, 20, 25, 31),
                                       QRect(60, 20, 50, 17), QRect(25, 60, 3, 3), QRect(-10, 70, 200, 30)};
    std::vector<CompositorCase> all = casesAndTurned();
    const std::vector<std::pair<std::string, PixelTint>> tinted = tints();
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
        for (const Kernel kernel : runningKernels()) {
            for (const RasterCompositor::Rows* kept : {static_cast<const RasterCompositor::Rows*>(nullptr), &rows})
                for (const PixelTint* tint : {static_cast<const PixelTint*>(nullptr), &tinted.back().second}) {
                    QImage oneByOne = backdrop(), together = backdrop();
                    bool drawn = true;
                    for (const QRect& piece : pieces)
                        drawn = RasterCompositor::draw(oneByOne, piece, picture, part, c.placement, c.opacity, kernel, kept, tint) && drawn;
                    const QImage before = together.copy();
                    EXPECT_EQ(RasterCompositor::draw(together, pieces, picture, part, c.placement, c.opacity, kernel, kept, tint), drawn);
                    const Difference d = compare(together, drawn ? oneByOne : before);
                    EXPECT_EQ(d.most, 0) << "kernel " << static_cast<int>(kernel) << (kept ? ", stretches" : "")
                                         << (tint ? ", tinted" : "") << ", at " << d.x << "," << d.y;
                }
        }
    }
}

TEST(RasterCompositor, AResampledPictureDrawnMovedGivesTheScaledOrTurnedDrawsPixels)
{
    // What a held picture stands on: the pixels a scaled or turned draw filters, kept on their own and
    // drawn moved by whole pixels to where they were filtered, give that draw's pixels exactly, at any
    // opacity, blend, clip and ground, with and without kept row stretches, on every kernel the processor
    // runs. Placements that only move, and draws the compositor refuses, give no resampled picture.
    using Kernel = RasterCompositor::Kernel;
    using Blend = RasterCompositor::Blend;
    const std::vector<QRect> pieces = {QRect(2, 3, 30, 9), QRect(40, 1, 7, 50), QRect(0, 20, 25, 31), QRect(60, 20, 50, 17)};
    QImage clear(backdrop().size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(0);
    std::vector<CompositorCase> all = casesAndTurned({
        {"a hair smaller, a glow", {60, 50}, {}, QTransform::fromScale(0.96, 0.96) * QTransform::fromTranslate(20.517, 11.184), 0.27,
         Shape::glow},
        {"too small to filter as a scale", {90, 80}, {}, QTransform::fromScale(0.4, 0.4) * QTransform::fromTranslate(3.3, 2.2), 1},
    });
    int resampled = 0;
    for (const CompositorCase& c : all) {
        SCOPED_TRACE(c.name);
        const QImage picture = ::picture(c.shape, c.size);
        const QRect part = c.part.isNull() ? picture.rect() : c.part;
        const RasterCompositor::Rows rows = RasterCompositor::nonZeroRows(picture);
        QImage probe = backdrop();
        const bool filters = c.placement.type() >= QTransform::TxScale &&
                             RasterCompositor::draw(probe, probe.rect(), picture, part, c.placement, c.opacity);
        for (const Kernel kernel : runningKernels()) {
            for (const RasterCompositor::Rows* kept : {static_cast<const RasterCompositor::Rows*>(nullptr), &rows}) {
                const std::optional<RasterCompositor::Resampled> held = RasterCompositor::resample(picture, part, c.placement, kernel, kept);
                ASSERT_EQ(held.has_value(), filters);
                if (!held)
                    continue;
                ++resampled;
                const RasterCompositor::Rows heldRows = RasterCompositor::nonZeroRows(held->image);
                const QTransform moved = QTransform::fromTranslate(held->origin.x(), held->origin.y());
                for (const Blend blend : {Blend::sourceOver, Blend::plus, Blend::screen})
                    for (const QImage& ground : {backdrop(), clear})
                        for (const bool cut : {false, true}) {
                            const std::vector<QRect> clips = cut ? pieces : std::vector<QRect>{ground.rect()};
                            QImage scaled = ground, copied = ground;
                            ASSERT_TRUE(RasterCompositor::draw(scaled, clips, picture, part, c.placement, c.opacity, kernel, kept,
                                                               nullptr, blend));
                            ASSERT_TRUE(RasterCompositor::draw(copied, clips, held->image, held->image.rect(), moved, c.opacity,
                                                               kernel, &heldRows, nullptr, blend));
                            const Difference d = compare(copied, scaled);
                            EXPECT_EQ(d.most, 0) << "blend " << static_cast<int>(blend) << ", kernel " << static_cast<int>(kernel)
                                                 << (kept ? ", stretches" : "") << (ground == clear ? ", clear" : "")
                                                 << (cut ? ", in pieces" : "") << ", at " << d.x << "," << d.y;
                        }
            }
        }
    }
    EXPECT_GT(resampled, 10);
}
