#include "toolkit/render/FilledRoundStroke.h"

#include "toolkit/layer/MeasuredPath.h"
#include "toolkit/render/QtPaint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorn {
namespace {

constexpr int kStrokeSide = 48;

Path strokePolyline(const std::vector<Vec2>& points, bool closed = false)
{
    Path path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (closed)
        path.close();
    return path;
}

// The exact drawing of a round stroke: every point within half the width of the line. Each pixel's
// coverage is measured on 256 rows across it, each row cut exactly where it enters and leaves the
// union of the segments' capsules.
std::vector<double> exactStrokeCoverage(const std::vector<Vec2>& points, bool closed, double radius)
{
    std::vector<Vec2> line = points;
    if (closed)
        line.push_back(points.front());
    std::vector<double> coverage(kStrokeSide * kStrokeSide, 0);
    constexpr int kRows = 256;
    // Each pixel row's rows meet only the ends and segments that come within the radius of it: the rest
    // add no span. A pixel's margin either side keeps rounding from mattering.
    std::vector<std::vector<std::size_t>> near(kStrokeSide);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double top = std::min(line[i].y, line[std::min(i + 1, line.size() - 1)].y) - radius - 1;
        const double bottom = std::max(line[i].y, line[std::min(i + 1, line.size() - 1)].y) + radius + 1;
        for (int row = std::max(0, int(std::floor(top))); row < std::min(kStrokeSide, int(std::ceil(bottom))); ++row)
            near[static_cast<std::size_t>(row)].push_back(i);
    }
    std::vector<std::pair<double, double>> spans;
    for (int sub = 0; sub < kStrokeSide * kRows; ++sub) {
        const double y = (sub + 0.5) / kRows;
        spans.clear();
        const auto add = [&](double from, double to) {
            if (to > from)
                spans.emplace_back(from, to);
        };
        for (const std::size_t i : near[static_cast<std::size_t>(sub / kRows)]) {
            const Vec2 a = line[i];
            if (std::abs(y - a.y) < radius) {
                const double h = std::sqrt(radius * radius - (y - a.y) * (y - a.y));
                add(a.x - h, a.x + h);
            }
            if (i + 1 == line.size())
                continue;
            // The segment's rectangle: points whose foot lies on the segment, within the radius.
            const Vec2 b = line[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (!(len > 0))
                continue;
            const double ux = dx / len, uy = dy / len;
            // Along the row x ↦ (x, y): foot s(x) = (x − a.x)·ux + (y − a.y)·uy in [0, len], and the
            // distance across d(x) = −(x − a.x)·uy + (y − a.y)·ux in [−r, r]. Each is linear in x.
            double lo = -1e9, hi = 1e9;
            const auto within = [&](double k, double c, double min, double max) {
                // min ≤ k·x + c ≤ max
                if (std::abs(k) < 1e-12) {
                    if (c < min || c > max)
                        lo = 1, hi = 0;
                    return;
                }
                double x0 = (min - c) / k, x1 = (max - c) / k;
                if (x0 > x1)
                    std::swap(x0, x1);
                lo = std::max(lo, x0), hi = std::min(hi, x1);
            };
            within(ux, -a.x * ux + (y - a.y) * uy, 0, len);
            within(-uy, a.x * uy + (y - a.y) * ux, -radius, radius);
            add(lo, hi);
        }
        std::sort(spans.begin(), spans.end());
        const int row = sub / kRows;
        double from = 0, to = -1;
        const auto cover = [&](double f, double t) {
            for (int x = std::max(0, int(std::floor(f))); x < std::min(kStrokeSide, int(std::ceil(t))); ++x)
                coverage[static_cast<std::size_t>(row * kStrokeSide + x)] += (std::min(t, x + 1.0) - std::max(f, double(x))) / kRows;
        };
        for (const auto& [f, t] : spans) {
            if (f > to) {
                if (to > from)
                    cover(from, to);
                from = f, to = t;
            } else {
                to = std::max(to, t);
            }
        }
        if (to > from)
            cover(from, to);
    }
    return coverage;
}

QImage clearedStrokeImage()
{
    QImage image(kStrokeSide, kStrokeSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage ourStroke(const Path& path, const Stroke& stroke, const QTransform& transform = {}, const std::vector<QRect>* clip = nullptr)
{
    QImage image = clearedStrokeImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    if (clip) {
        QRegion region;
        for (const QRect& r : *clip)
            region += r;
        painter.setClipRegion(region);
    }
    EXPECT_TRUE(fillRoundStroke(painter, path, stroke, clip));
    return image;
}

Stroke whiteStroke(double width) { return Stroke{Fill(Rgba{1, 1, 1, 1}), width, LineCap::round, LineJoin::round}; }

struct StrokeFixture {
    std::string name;
    std::vector<Vec2> points;
    bool closed = false;
};

std::vector<StrokeFixture> strokeFixtures()
{
    // A quarter turn tighter than the stroke is wide, cut into pieces a tenth of a pixel to a third long,
    // as a trimmed curve's tip may be: each piece's offset line on the inside is passed by.
    std::vector<Vec2> bend{{8, 30}};
    for (int k = 0; k <= 12; ++k) {
        const double a = k * 0.125;
        bend.push_back({20 + 1.1 * std::sin(a) + 0.01 * k, 30 - 1.1 * std::cos(a)});
    }
    bend.push_back({21.3, 42});
    // A sharp corner met by pieces under a pixel long (a flattened arc of small radius).
    std::vector<Vec2> corner{{30, 42}, {6.5, 40}, {6.2, 12}};
    for (int k = 1; k <= 8; ++k) {
        const double a = k * 0.18;
        corner.push_back({6.2 + 4 - 4 * std::cos(a), 12 - 4 * std::sin(a)});
    }
    corner.push_back({30, 5});
    return {
        {"long segments at sharp bends", {{5.3, 6.2}, {40.6, 9.1}, {12.4, 24.7}, {41.2, 40.3}, {6.6, 41.8}}},
        {"very short segments bending sharply", bend},
        {"short pieces after a sharp corner", corner},
        {"a line turning straight back", {{8.5, 20.25}, {38.5, 22.75}, {10.5, 26.25}}},
        {"a closed outline", {{10.2, 10.4}, {37.7, 12.1}, {35.3, 36.6}, {12.8, 34.9}}, true},
        {"a line of no length", {{24.3, 23.6}, {24.3, 23.6}}},
    };
}

// The stroke is the exact drawing within a few levels everywhere: along straight edges, round ends and
// bends, where pieces of the line a fraction of a pixel long bend tighter than the stroke is wide (a
// general stroker's outline overlaps itself there and brightens the edge), where a line turns back on
// itself, and round a closed outline. The levels are the 8-bit alpha of white on clear. A line that
// folds back over itself (turning straight back within its width) is left to Qt, as is a line of no
// length (Qt draws nothing for it, and a dot there would be new).
TEST(FilledRoundStroke, IsTheExactRoundStrokeWithinAFewLevels)
{
    for (const double width : {3.2, 6.5})
        for (const StrokeFixture& line : strokeFixtures()) {
            QImage got = clearedStrokeImage();
            QPainter painter(&got);
            painter.setRenderHint(QPainter::Antialiasing);
            const bool drawn = fillRoundStroke(painter, strokePolyline(line.points, line.closed), whiteStroke(width), nullptr);
            painter.end();
            const bool folds = (line.name == "a line turning straight back" && width > 6) || line.name == "a line of no length";
            EXPECT_EQ(drawn, !folds) << line.name << " at width " << width;
            if (!drawn) {
                EXPECT_EQ(got, clearedStrokeImage());
                continue;
            }
            const std::vector<double> want = exactStrokeCoverage(line.points, line.closed, width / 2);
            int worst = 0, wx = 0, wy = 0;
            for (int y = 0; y < kStrokeSide; ++y)
                for (int x = 0; x < kStrokeSide; ++x) {
                    const int level = qAlpha(got.pixel(x, y));
                    const int exact = static_cast<int>(std::min(want[static_cast<std::size_t>(y * kStrokeSide + x)], 1.0) * 255 + 0.5);
                    if (std::abs(level - exact) > worst)
                        worst = std::abs(level - exact), wx = x, wy = y;
                }
            EXPECT_LE(worst, 3) << line.name << " at width " << width << ": pixel " << wx << ',' << wy;
        }
}

// A seat-like outline (rounded corners as cubics, straight sides), part traced, at 2 pixels a point, in
// the trace's paint: whiteStroke at the top to light grey at the bottom, faded by the painter.
Path seatStrokePath()
{
    Path p;
    p.moveTo({6, 3});
    p.lineTo({14, 3});
    p.cubicTo({16.2, 3}, {18, 4.8}, {18, 7});
    p.lineTo({18.6, 17});
    p.cubicTo({18.6, 19.8}, {16, 21}, {13, 21});
    p.lineTo({7, 20.4});
    p.cubicTo({4.5, 20.4}, {3, 18.5}, {3, 16});
    p.lineTo({3.4, 6});
    p.cubicTo({3.4, 4.2}, {4.4, 3}, {6, 3});
    p.close();
    return p;
}

Path seatStrokeOutline(double upTo) { return MeasuredPath(seatStrokePath()).trimmed(0, upTo); }

Stroke traceStrokePaint(double opacity)
{
    const LinearGradient paint{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}}, {3, 3}, {3, 21}};
    return Stroke{Fill(paint), 1.6, LineCap::round, LineJoin::round};
}

// The path's lines in pixels at `scale`, its curves cut into 400 pieces each: the exact drawing's line.
std::vector<Vec2> finelyCut(const Path& path, double scale)
{
    std::vector<Vec2> points;
    Vec2 at{};
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move:
        case PathElement::Verb::line: at = e.points[0]; points.push_back(at * scale); break;
        case PathElement::Verb::cubic:
            for (int k = 1; k <= 400; ++k) {
                const double t = k / 400.0, u = 1 - t;
                points.push_back((at * (u * u * u) + e.points[0] * (3 * u * u * t) + e.points[1] * (3 * u * t * t) + e.points[2] * (t * t * t)) * scale);
            }
            at = e.points[2];
            break;
        default: break;
        }
    }
    return points;
}

// A seat's outline traced part way, at 2 pixels a point in the trace's width, within a few levels of
// the exact drawing where its curves are flattened and round its rounded corners. (Qt's own stroke of
// these is up to 81 levels off the exact drawing, darker round the corners: it flattens the curves it
// offsets coarsely. The renderer's strokes move by that much where Qt drew them before.)
TEST(FilledRoundStroke, FollowsCurvesWithinAFewLevels)
{
    for (const double upTo : {0.07, 0.41, 0.93}) {
        const Path path = seatStrokeOutline(upTo);
        const QImage got = ourStroke(path, whiteStroke(1.6), QTransform::fromScale(2, 2));
        const std::vector<double> want = exactStrokeCoverage(finelyCut(path, 2), false, 1.6);
        int worst = 0;
        for (int y = 0; y < kStrokeSide; ++y)
            for (int x = 0; x < kStrokeSide; ++x)
                worst = std::max(worst, std::abs(qAlpha(got.pixel(x, y)) -
                                                 static_cast<int>(std::min(want[static_cast<std::size_t>(y * kStrokeSide + x)], 1.0) * 255 + 0.5)));
        EXPECT_LE(worst, 6) << "traced to " << upTo;
    }
}

// In the trace's paint (white at the top to light grey at the bottom) faded by the painter, over a
// coloured ground, each pixel is what Qt's blend of the stroke's own coverage gives: the paint is Qt's
// to the level. Held where the stroke covers its pixels wholly, so the outline plays no part. Also
// with the paint's axis slanted, a little (a run's ends mostly share a colour, sometimes not) and
// much (the colour changes along every run).
TEST(FilledRoundStroke, PaintsAsQtPaints)
{
    const QTransform twice = QTransform::fromScale(2, 2);
    for (const Vec2 axisEnd : {Vec2{3, 21}, Vec2{3.4, 21}, Vec2{21, 15}})
        for (const double opacity : {1.0, 0.55})
            for (const double painterOpacity : {1.0, 0.7}) {
                // A thick straight band: its middle pixels are wholly covered by both.
                Path band;
                band.moveTo({4, 3});
                band.lineTo({4, 21});
                band.moveTo({13, 3});
                band.lineTo({19, 20});
                Stroke stroke = traceStrokePaint(opacity);
                stroke.paint = Fill(LinearGradient{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}}, {3, 3}, axisEnd});
                stroke.width = 5;
                QImage mine = clearedStrokeImage(), theirs = clearedStrokeImage();
                mine.fill(qRgba(40, 60, 90, 255));
                theirs.fill(qRgba(40, 60, 90, 255));
                for (QImage* image : {&mine, &theirs}) {
                    QPainter painter(image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setTransform(twice);
                    painter.setOpacity(painterOpacity);
                    if (image == &mine)
                        ASSERT_TRUE(fillRoundStroke(painter, band, stroke, nullptr));
                    else
                        painter.strokePath(toQPainterPath(band), toQPen(stroke));
                }
                int worst = 0, compared = 0;
                for (int y = 8; y < 40; ++y)
                    for (int x = 0; x < kStrokeSide; ++x) {
                        const QRgb a = mine.pixel(x, y), b = theirs.pixel(x, y);
                        // Wholly covered: the pixels either side in the row are covered too (a level off
                        // the ground in both pictures).
                        if (x < 1 || x + 1 >= kStrokeSide || mine.pixel(x - 1, y) == qRgba(40, 60, 90, 255) ||
                            mine.pixel(x + 1, y) == qRgba(40, 60, 90, 255) || a == qRgba(40, 60, 90, 255))
                            continue;
                        if (std::abs(x - 8) > 2 && std::abs(x - (26 + (y - 6) * 12 / 34)) > 2)
                            continue;
                        ++compared;
                        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                    }
                EXPECT_GT(compared, 100);
                EXPECT_LE(worst, 1) << "opacity " << opacity << " painter " << painterOpacity << " axis to " << axisEnd.x << ',' << axisEnd.y;
            }
}

// A paint whose colour holds along each row (an upright gradient, or one turned a half turn with the
// picture) is found once a row: the same pixels, to the bit, as each pixel's own colour (an axis
// slanted by a billionth of a point, too little to move any pixel to another entry), over a coloured
// ground, faded, whole and cut to a frame's rectangles.
TEST(FilledRoundStroke, PaintsARowsOneColourAsEachPixelsOwn)
{
    const Path path = seatStrokeOutline(0.9);
    const std::vector<QRect> clip{QRect(0, 0, 20, 9), QRect(25, 14, 13, 30), QRect(10, 28, 12, 6)};
    const QTransform turned = QTransform(-2, 0, 0, -2, 46, 47);
    for (const QTransform& transform : {QTransform::fromScale(2, 2), QTransform::fromTranslate(0.3, 0.6).scale(2.5, 2.5), turned})
        for (const double opacity : {1.0, 0.55})
            for (const bool cut : {false, true}) {
                QImage pictures[2];
                for (int k = 0; k < 2; ++k) {
                    QImage& image = pictures[k];
                    image = clearedStrokeImage();
                    image.fill(qRgba(40, 60, 90, 255));
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setTransform(transform);
                    painter.setOpacity(0.7);
                    if (cut) {
                        QRegion region;
                        for (const QRect& r : clip)
                            region += r;
                        painter.setClipRegion(region);
                    }
                    Stroke stroke = traceStrokePaint(opacity);
                    stroke.paint = Fill(LinearGradient{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}},
                                                       {3, 3},
                                                       {k == 0 ? 3.0 : 3.000000001, 21}});
                    ASSERT_TRUE(fillRoundStroke(painter, path, stroke, cut ? &clip : nullptr));
                }
                EXPECT_EQ(pictures[0], pictures[1]) << "opacity " << opacity << (cut ? ", cut" : "");
                int drawn = 0; // pixels the stroke changed
                for (int y = 0; y < kStrokeSide; ++y)
                    for (int x = 0; x < kStrokeSide; ++x)
                        drawn += pictures[0].pixel(x, y) != qRgba(40, 60, 90, 255);
                EXPECT_GT(drawn, cut ? 20 : 150);
            }
}

// Drawn into a painter clipped to rectangles (a frame's redrawn pixels), the stroke changes those
// pixels exactly as unclipped and no other pixel.
TEST(FilledRoundStroke, DrawsOnlyIntoThePaintersClip)
{
    const Path path = seatStrokeOutline(0.8);
    const QTransform twice = QTransform::fromScale(2, 2);
    // Side by side on the same rows too, as a frame's damage often is.
    const std::vector<QRect> clip{QRect(0, 0, 20, 9), QRect(25, 14, 13, 30), QRect(3, 30, 5, 1), QRect(40, 2, 9, 5), QRect(10, 28, 12, 6)};
    const QImage whole = ourStroke(path, traceStrokePaint(0.8), twice);
    const QImage cut = ourStroke(path, traceStrokePaint(0.8), twice, &clip);
    for (int y = 0; y < kStrokeSide; ++y)
        for (int x = 0; x < kStrokeSide; ++x) {
            const bool inside = std::any_of(clip.begin(), clip.end(), [&](const QRect& r) { return r.contains(x, y); });
            EXPECT_EQ(cut.pixel(x, y), inside ? whole.pixel(x, y) : 0u) << x << ',' << y;
        }
}

// What it does not draw like Qt is left to Qt, untouched.
TEST(FilledRoundStroke, LeavesToQtWhatItDoesNotDraw)
{
    const Path path = seatStrokeOutline(0.6);
    struct StrokeRefusal {
        std::string name;
        Stroke stroke;
        QTransform transform;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    };
    Stroke dashed = whiteStroke(2);
    dashed.dash = {2, 1};
    Stroke butt = whiteStroke(2);
    butt.cap = LineCap::butt;
    Stroke mitred = whiteStroke(2);
    mitred.join = LineJoin::miter;
    Stroke radial = whiteStroke(2);
    radial.paint = RadialGradient{{{0, Rgba{1, 1, 1, 1}}, {1, Rgba{0, 0, 0, 1}}}, {10, 10}, 0, 10};
    const std::vector<StrokeRefusal> refusals{
        {"a dashed line", dashed, {}},
        {"butt caps", butt, {}},
        {"mitred joins", mitred, {}},
        {"a radial gradient", radial, {}},
        {"a line a pixel wide", whiteStroke(0.5), QTransform::fromScale(2, 2)},
        {"a stretched pen", whiteStroke(2), QTransform::fromScale(2, 1)},
        {"another composition", whiteStroke(2), {}, QPainter::CompositionMode_Plus},
    };
    for (const StrokeRefusal& r : refusals) {
        QImage image = clearedStrokeImage();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(r.transform);
        painter.setCompositionMode(r.mode);
        EXPECT_FALSE(fillRoundStroke(painter, path, r.stroke, nullptr)) << r.name;
        painter.end();
        EXPECT_EQ(image, clearedStrokeImage()) << r.name;
    }
    // A painter clipped without the clip's rectangles.
    QImage image = clearedStrokeImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(0, 0, 10, 10));
    EXPECT_FALSE(fillRoundStroke(painter, path, whiteStroke(2), nullptr));
}

// A line that ends where it starts (a trim of a whole outline) is stroked as the closed outline, joined
// there, not capped twice over: two caps over each other would count their overlap twice at its edge.
TEST(FilledRoundStroke, ALineEndingWhereItStartsIsStrokedAsARing)
{
    const Path ring = Path().addAnnularSector({12, 22}, 4, 18, -2.0, -1.2).close();
    const QTransform twice = QTransform::fromScale(2, 2);
    const QImage closed = ourStroke(ring, whiteStroke(1.6), twice);
    const QImage open = ourStroke(ring.trimmed(0, 1), whiteStroke(1.6), twice);
    int worst = 0;
    for (int y = 0; y < kStrokeSide; ++y)
        for (int x = 0; x < kStrokeSide; ++x)
            worst = std::max(worst, std::abs(qAlpha(closed.pixel(x, y)) - qAlpha(open.pixel(x, y))));
    EXPECT_LE(worst, 3); // the trim's curves are the ring's own, cut again
    EXPECT_NE(closed, clearedStrokeImage());
}

} // namespace
} // namespace vorn
