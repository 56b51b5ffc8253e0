#include "toolkit/render/KeptPathBounds.h"
#include "toolkit/render/QtPaint.h"
#include "toolkit/render/StrokeReach.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vorn;

namespace {

Path wedge(double from, double to)
{
    Path path;
    path.addAnnularSector({100, 100}, 40, 90, from, to);
    return path;
}

Path bent(double bend)
{
    Path path;
    path.moveTo({10, 10});
    path.cubicTo({40, 10 - bend}, {70, 60 + bend}, {90, 20});
    path.lineTo({60, 80});
    path.close();
    return path;
}

} // namespace

// Every answer is the one working it out gives, asked once or again, for paths alike but for one
// coordinate, for strokes of one path that differ in one property only, for a path with a coordinate
// that is not a number, and after more paths than are kept.
TEST(KeptPathBounds, AnswersAsWorkingTheBoundsOutDoes)
{
    std::vector<Path> paths{wedge(0.2, 1.1), wedge(0.2, 1.2), Path::circle({30, 40}, 12), bent(30), bent(31), Path(),
                            bent(std::nan(""))};
    Stroke plain;
    plain.width = 3;
    std::vector<Stroke> strokes{plain};
    const auto varied = [&](auto change) {
        Stroke s = plain;
        change(s);
        strokes.push_back(s);
    };
    varied([](Stroke& s) { s.width = 5; });
    varied([](Stroke& s) { s.join = LineJoin::round; });
    varied([](Stroke& s) { s.join = LineJoin::bevel; });
    varied([](Stroke& s) { s.cap = LineCap::square; });
    varied([](Stroke& s) { s.miterLimit = 1.5; });
    varied([](Stroke& s) { s.dash = {4, 2}; s.cap = LineCap::square; });
    varied([](Stroke& s) { s.paint = Rgba{1, 0, 0, 1}; });

    const auto same = [](QRectF a, QRectF b) { return a == b || (a.isNull() && b.isNull()); };
    KeptPathBounds kept;
    for (int round = 0; round < 2; ++round)
        for (std::size_t p = 0; p < paths.size(); ++p) {
            EXPECT_TRUE(same(kept.curveBounds(paths[p]), toQPainterPath(paths[p]).boundingRect())) << "path " << p;
            for (std::size_t s = 0; s < strokes.size(); ++s) {
                const Box expected = strokeBounds(paths[p], strokes[s]);
                const Box got = kept.strokeBounds(paths[p], strokes[s]);
                const auto equal = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
                EXPECT_TRUE(equal(got.x, expected.x) && equal(got.y, expected.y) && equal(got.width, expected.width) &&
                            equal(got.height, expected.height))
                    << "path " << p << ", stroke " << s << ", round " << round;
            }
        }
    // More paths than are kept: the store is let go and answers stay right.
    for (std::size_t i = 0; i < KeptPathBounds::kKept + 40; ++i) {
        const Path circle = Path::circle({50, 50}, 1 + static_cast<double>(i) / 8);
        ASSERT_TRUE(same(kept.curveBounds(circle), toQPainterPath(circle).boundingRect())) << i;
    }
    EXPECT_TRUE(same(kept.curveBounds(paths[0]), toQPainterPath(paths[0]).boundingRect()));
}
