#include "toolkit/render/LayerRenderer.h"
#include "ImageDifference.h"
#include "toolkit/render/QtPaint.h"
#include "toolkit/render/StrokeReach.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

constexpr double pi = std::numbers::pi;

Stroke strokeOf(double width, LineCap cap = LineCap::butt, LineJoin join = LineJoin::miter, double miterLimit = 10)
{
    Stroke stroke;
    stroke.paint = Rgba{1, 1, 1, 1};
    stroke.width = width;
    stroke.cap = cap;
    stroke.join = join;
    stroke.miterLimit = miterLimit;
    return stroke;
}

Path polyline(std::vector<Vec2> points, bool closed = false)
{
    Path path;
    for (const Vec2& p : points)
        path.lineTo(p);
    if (closed)
        path.close();
    return path;
}

QRectF rectOf(const Box& box)
{
    return {box.x, box.y, box.width, box.height};
}

// The pixels the painter gives the stroke, drawn as the renderer draws a shape.
QRect paintedPixels(const Path& path, const Stroke& stroke, const QTransform& device, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(device);
        painter.strokePath(toQPainterPath(path), toQPen(stroke));
    }
    return test::coveredPixels(image);
}

struct Case {
    std::string name;
    Path path;
    Stroke stroke;
    QTransform device = QTransform::fromScale(1, 1);
    // How much further than half the width past the painted pixels the bounds may lie, in points:
    // where the curves' control points stand beyond the curves themselves.
    double bulge = 0;
};

std::vector<Case> cases()
{
    const QTransform at2 = QTransform::fromScale(2, 2);
    std::vector<Case> list;
    const auto add = [&](std::string name, Path path, Stroke stroke, QTransform device = QTransform(), double bulge = 0) {
        list.push_back({std::move(name), std::move(path), std::move(stroke), device, bulge});
    };
    // Smooth outlines: half the width all round, whatever the join.
    add("circle, miter", Path::circle({100, 100}, 40), strokeOf(6));
    add("circle at 2, miter", Path::circle({100, 100}, 40), strokeOf(6), at2);
    add("circle, square cap, limit 1", Path::circle({100, 100}, 40), strokeOf(6, LineCap::square, LineJoin::miter, 1));
    add("reversed circle, hairline", Path().addCircleReversed({100, 100}, 30), strokeOf(0.6));
    add("ellipse, wide", Path().addEllipse({40, 70, 120, 60}), strokeOf(14));
    add("annulus", Path::annulus({100, 100}, 30, 60), strokeOf(4));
    add("rounded rect", Path::roundedRect({30, 40, 140, 90}, 16), strokeOf(5));
    add("rounded rect, round join", Path::roundedRect({30, 40, 140, 90}, 16), strokeOf(5, LineCap::round, LineJoin::round));
    // Open arcs: caps at their ends.
    add("quarter arc, butt", Path().addArc({100, 100}, 60, 0, pi / 2), strokeOf(8));
    add("quarter arc, square cap", Path().addArc({100, 100}, 60, 0, pi / 2), strokeOf(8, LineCap::square));
    add("quarter arc, round cap", Path().addArc({100, 100}, 60, -pi / 2, 0), strokeOf(8, LineCap::round));
    add("arc across the axis, square cap", Path().addArc({100, 100}, 60, -pi / 6, pi / 6),
        strokeOf(8, LineCap::square), QTransform(), 60 * (1 / std::cos(pi / 12) - 1) + 2);
    add("wedge", Path().addAnnularSector({100, 100}, 30, 70, -pi / 3, pi / 6), strokeOf(6), QTransform(), 12);
    add("S curve", Path().moveTo({20, 100}).cubicTo({80, 0}, {120, 200}, {180, 100}), strokeOf(10), QTransform(), 70);
    add("quadratic", Path().moveTo({20, 150}).quadTo({100, 20}, {180, 150}), strokeOf(10, LineCap::square), QTransform(), 70);
    add("hairpin curve", Path().moveTo({60, 60}).cubicTo({160, 60}, {160, 140}, {60, 140}), strokeOf(12), QTransform(), 30);
    add("curve meeting a line at a corner", Path().moveTo({40, 160}).cubicTo({40, 60}, {100, 40}, {160, 40}).lineTo({60, 90}),
        strokeOf(6), QTransform(), 20);
    // Polylines: shallow corners keep near half the width, sharp ones stand out as far as the limit lets them.
    add("shallow zigzag", polyline({{20, 100}, {60, 90}, {100, 100}, {140, 90}, {180, 100}}), strokeOf(8));
    add("right angles, closed", polyline({{40, 40}, {160, 40}, {160, 160}, {40, 160}}, true), strokeOf(10));
    add("rect at 2", Path::rect({40, 50, 120, 80}), strokeOf(3), at2);
    add("sharp corner within limit 10", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4));
    add("sharp corner cut by limit 4", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4, LineCap::butt, LineJoin::miter, 4));
    add("sharp corner, limit 1", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4, LineCap::butt, LineJoin::miter, 1));
    add("sharp corner, bevel", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4, LineCap::butt, LineJoin::bevel));
    add("sharp corner, round", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4, LineCap::round, LineJoin::round));
    add("turned straight back", polyline({{40, 100}, {120, 100}, {60, 100}}), strokeOf(2, LineCap::butt, LineJoin::miter, 4));
    add("sharp closed triangle", polyline({{30, 100}, {170, 90}, {170, 110}}, true), strokeOf(3));
    add("triangle ending at its start, open", polyline({{30, 100}, {170, 90}, {170, 110}, {30, 100}}), strokeOf(3, LineCap::square));
    add("two sub-paths", polyline({{30, 30}, {90, 50}}).moveTo({120, 150}).lineTo({170, 100}).lineTo({120, 120}),
        strokeOf(5, LineCap::square));
    // Square caps reach half the width along and across the line: √2 × half the width on a slant,
    // whatever the miter limit.
    add("slanted line, square cap, limit 1", polyline({{50, 50}, {150, 150}}), strokeOf(20, LineCap::square, LineJoin::miter, 1));
    add("slanted line, square cap, bevel", polyline({{50, 150}, {150, 50}}), strokeOf(20, LineCap::square, LineJoin::bevel));
    add("level line, square cap", polyline({{50, 100}, {150, 100}}), strokeOf(20, LineCap::square));
    // Dashes.
    Stroke dashed = strokeOf(6, LineCap::square);
    dashed.dash = {10, 7};
    add("dashed slant, square caps", polyline({{30, 40}, {170, 160}}), dashed);
    add("dashed polyline", polyline({{30, 160}, {100, 40}, {170, 160}}), dashed);
    Stroke dashedCircle = strokeOf(4);
    dashedCircle.dash = {6, 4};
    // Dashes follow a curve as short straight pieces, each joined to the next: with miters the curve is
    // given the widest miter all round.
    add("dashed circle", Path::circle({100, 100}, 50), dashedCircle, QTransform(), 2 * std::sqrt(1 + 4 * 10 * 10));
    // Transforms: the stroke is drawn in the path's coordinates, then placed.
    add("squashed circle", Path::circle({100, 100}, 40), strokeOf(6), QTransform::fromScale(2, 0.5));
    add("turned sharp corner", polyline({{40, 94}, {140, 100}, {40, 106}}), strokeOf(4),
        QTransform().translate(200, 0).rotate(30));
    add("hairline at a third", polyline({{40, 100}, {160, 60}, {60, 40}}), strokeOf(1, LineCap::square), QTransform::fromScale(0.33, 0.33));
    return list;
}

TEST(StrokeReach, BoundsHoldEveryPaintedPixelAndLittleMore)
{
    const QSize size(520, 520);
    for (const Case& c : cases()) {
        const QRect painted = paintedPixels(c.path, c.stroke, c.device, size);
        ASSERT_FALSE(painted.isEmpty()) << c.name;
        ASSERT_TRUE(QRect(QPoint(1, 1), size - QSize(2, 2)).contains(painted)) << c.name << ": the fixture must not touch the image edge";
        const QRectF bounds = c.device.mapRect(rectOf(strokeBounds(c.path, c.stroke)));
        const QRect held = bounds.toAlignedRect();
        // Antialiasing may touch the pixel beyond the outline's own.
        EXPECT_TRUE(held.adjusted(-1, -1, 1, 1).contains(painted))
            << c.name << ": painted " << painted.left() << "," << painted.top() << " … " << painted.right() << ","
            << painted.bottom() << " beyond bounds " << held.left() << "," << held.top() << " … " << held.right() << ","
            << held.bottom();
        // A turned box's bounds hold the turned box, not the stroke: only unturned placements are tight.
        if (c.device.m12() != 0 || c.device.m21() != 0)
            continue;
        // Half the width reaches past butt ends and the control points too.
        const double reach = c.stroke.width / 2 + c.bulge;
        const int slack = 2 + static_cast<int>(std::ceil(reach * std::max(c.device.m11(), c.device.m22())));
        EXPECT_TRUE(painted.adjusted(-slack, -slack, slack, slack).contains(held))
            << c.name << ": bounds " << held.left() << "," << held.top() << " … " << held.right() << "," << held.bottom()
            << " reach well past painted " << painted.left() << "," << painted.top() << " … " << painted.right() << ","
            << painted.bottom();
    }
}

// Exact reaches where the geometry is plain: half the width along and across a capped end, a miter's
// point where two edges meet, the edges run on by width × limit where the limit cuts the miter.
TEST(StrokeReach, ReachesWhatJoinsAndCapsReach)
{
    const double r2 = std::sqrt(2.0);
    struct Exact {
        const char* name;
        Path path;
        Stroke stroke;
        Box expected;
    };
    const Exact cases[] = {
        // Half the width all round the path's points, butt ends included.
        {"level line, butt", polyline({{0, 0}, {10, 0}}), strokeOf(2), {-1, -1, 12, 2}},
        {"slanted line, square, limit 1", polyline({{0, 0}, {10, 10}}), strokeOf(2, LineCap::square, LineJoin::miter, 1),
         {-r2, -r2, 10 + 2 * r2, 10 + 2 * r2}},
        {"right angle, miter", polyline({{0, 0}, {10, 0}, {10, 10}}), strokeOf(2), {-1, -1, 12, 12}},
        // Turned straight back: each edge runs on 2 × half width × limit = 6 past the corner.
        {"turned back, limit 3", polyline({{0, 0}, {10, 0}, {5, 0}}), strokeOf(2, LineCap::butt, LineJoin::miter, 3),
         {-1, -1, 17, 2}},
        {"turned back, bevel", polyline({{0, 0}, {10, 0}, {5, 0}}), strokeOf(2, LineCap::butt, LineJoin::bevel),
         {-1, -1, 12, 2}},
        {"closed square", Path::rect({0, 0, 10, 10}), strokeOf(2, LineCap::square), {-1, -1, 12, 12}},
        {"circle", Path::circle({0, 0}, 10), strokeOf(4, LineCap::square, LineJoin::miter, 10), {-12, -12, 24, 24}},
        {"no width", polyline({{0, 0}, {10, 0}}), strokeOf(0), {0, 0, 10, 0}},
    };
    for (const Exact& c : cases) {
        const Box b = strokeBounds(c.path, c.stroke);
        EXPECT_NEAR(b.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(b.y, c.expected.y, 1e-9) << c.name;
        EXPECT_NEAR(b.width, c.expected.width, 1e-9) << c.name;
        EXPECT_NEAR(b.height, c.expected.height, 1e-9) << c.name;
    }
    // A sharp corner's miter: its point lies half the width / sin(half the angle) from the corner.
    const double half = 2;
    const double angle = 2 * std::atan(0.1);
    const Box sharp = strokeBounds(polyline({{0, -1}, {10, 0}, {0, 1}}), strokeOf(2 * half));
    EXPECT_NEAR(sharp.x + sharp.width, 10 + half / std::sin(angle / 2), 1e-9);
    // Cut by the limit: the edges run on 2 × half width × 4 = 16 past their ends, which stand half the
    // width off the corner.
    const Box cut = strokeBounds(polyline({{0, -1}, {10, 0}, {0, 1}}), strokeOf(2 * half, LineCap::butt, LineJoin::miter, 4));
    const double slope = std::atan(0.1);
    EXPECT_NEAR(cut.x + cut.width, 10 + half * std::sin(slope) + 16 * std::cos(slope), 1e-9);
}

// End to end: a kept picture of a stroked shape shows what the painter draws straight onto the frame,
// sharp miters and square caps included.
TEST(StrokeReach, KeptPicturesOfStrokesAreNotCut)
{
    const std::pair<const char*, ShapeLayer> shapes[] = {
        {"sharp corner, limit 10", ShapeLayer{polyline({{10, 47}, {60, 50}, {10, 53}}), std::nullopt, strokeOf(3)}},
        {"sharp corner, limit 4",
         ShapeLayer{polyline({{10, 47}, {60, 50}, {10, 53}}), std::nullopt, strokeOf(3, LineCap::butt, LineJoin::miter, 4)}},
        {"slanted square caps, limit 1",
         ShapeLayer{polyline({{30, 30}, {70, 70}}), std::nullopt, strokeOf(12, LineCap::square, LineJoin::miter, 1)}},
    };
    for (const auto& [name, shape] : shapes) {
        LayerTree straight;
        straight.size = {120, 100};
        straight.layers.push_back(Layer(shape));
        LayerTree kept = straight;
        GroupLayer group;
        group.key = "stroke";
        group.children.push_back(Layer(shape));
        kept.layers = {Layer(std::move(group))};
        for (double scale : {1.0, 2.0}) {
            LayerRenderer renderer;
            const QImage expected = renderer.renderImage(straight, scale);
            const QImage actual = renderer.renderImage(kept, scale);
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    worst = std::max(worst, std::abs(qAlpha(expected.pixel(x, y)) - qAlpha(actual.pixel(x, y))));
            EXPECT_LE(worst, 2) << name << " at " << scale;
        }
    }
}

} // namespace
