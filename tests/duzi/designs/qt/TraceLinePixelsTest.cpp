// The trace line, kept once whole and stroked at its seat's scale, draws what stroking it under that
// scale every frame draws: over the frames of an opening, on a renderer that keeps its rasters from
// frame to frame as the ring's does.
#include "ImageDifference.h"
#include "LayerOnGround.h"

#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace vorn;

namespace {

constexpr double kTraceSide = 240;
constexpr double kTraceScale = 2;

QImage traceOnBlack(LayerRenderer& renderer, const Layer& layer)
{
    return test::onGround(renderer, layer, kTraceSide, Rgba{0.1, 0.1, 0.12, 1}, kTraceScale);
}

// The same frame with the line stroked straight under the seat's scale, its opacity in its paint: the
// glow as drawn, the line replaced by a stroke of the outline up to the frame's progress.
Layer strokedWhole(Layer drawn, const Path& outline, double t)
{
    GroupLayer* group = std::get_if<GroupLayer>(&drawn.node);
    if (!group || group->children.size() != 2) return drawn;
    const DuziSignatureFrame f = DuziSignatureFrame::trace(t, 0);
    const double opacity = std::clamp(f.traceOpacity, 0.0, 1.0);
    const double progress = std::min(f.traceProgress, 1.0);
    const Box box = outline.controlBounds();
    const LinearGradient paint{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}}, {box.x, box.y}, {box.x, box.y + box.height}};
    GroupLayer line;
    line.transform = group->children.front().group()->transform;
    line.children.push_back(
        ShapeLayer{progress >= 1 ? outline : outline.trimmed(0, progress), std::nullopt, Stroke{Fill(paint), 3.2, LineCap::round, LineJoin::round}});
    group->children.back() = std::move(line);
    return drawn;
}

TEST(TraceLinePixels, KeptWholeLineDrawsTheStrokedLine)
{
    // A sector seat and a rounded one, every frame of the opening on renderers that keep their rasters
    // from frame to frame: the line grows at the seat's scale held at 0.96, is whole while the scale
    // springs to 1 (kept, then made again, at each step that holds), and fades at rest.
    const Path outlines[] = {Path().addAnnularSector({120, 120}, 40, 80, -2.0, -1.2).close(),
                             Path::roundedRect({70, 60, 90, 64}, 14)};
    for (const Path& outline : outlines) {
        LayerRenderer kept;
        LayerRenderer direct;
        for (int frame = 1; frame <= 115; ++frame) {
            const double t = frame / 120.0;
            const Layer drawn = traceLineLayer(DuziTraceLine{t, 0, outline, 2, {0.5, 0.4}, kTraceSide});
            EXPECT_LE(test::largestChannelDifference(traceOnBlack(kept, drawn), traceOnBlack(direct, strokedWhole(drawn, outline, t))), 3)
                << "t = " << t;
        }
    }
}

// The growing line as drawn in one piece: its glow blurred from the outline trimmed exactly to the
// frame's progress, the line stroked over it, under the seat's scale.
Layer grownInOnePiece(const Path& outline, double t, const AffineTransform& seatScale)
{
    const DuziSignatureFrame f = DuziSignatureFrame::trace(t, 0);
    const double opacity = std::clamp(f.traceOpacity, 0.0, 1.0);
    const Path line = outline.trimmed(0, f.traceProgress);
    const Box box = outline.controlBounds();
    GroupLayer glow;
    glow.blurRadius = 2.6 * kTraceScale;
    glow.rasterScale = 0.5;
    glow.opacity = 0.36 * opacity * opacity;
    glow.children.push_back(ShapeLayer{line, std::nullopt, Stroke{Fill(Rgba{1, 1, 1, 1}), 3.2, LineCap::round, LineJoin::round}});
    const LinearGradient paint{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}}, {box.x, box.y}, {box.x, box.y + box.height}};
    GroupLayer whole;
    whole.transform = seatScale;
    whole.children.push_back(std::move(glow));
    whole.children.push_back(ShapeLayer{line, std::nullopt, Stroke{Fill(paint), 3.2, LineCap::round, LineJoin::round}});
    return whole;
}

TEST(TraceLinePixels, KeptTipGlowFollowsTheGrowingLine)
{
    // Every frame of the growth, on one renderer that keeps its rasters from frame to frame as the
    // ring's does: the glow at the tip, kept per step of its stretch and met again by slower frames,
    // stays within five levels of the glow blurred afresh up to the exact tip (the stretches' joins
    // alone differ by up to four; a glow held a whole stretch behind or ahead of the line differs by
    // twelve).
    const Path outlines[] = {Path().addAnnularSector({120, 120}, 40, 80, -2.0, -1.2).close(),
                             Path::roundedRect({70, 60, 90, 64}, 14)};
    for (const Path& outline : outlines) {
        LayerRenderer kept;
        LayerRenderer direct;
        for (int frame = 1; frame <= 66; ++frame) {
            const double t = frame / 120.0;
            const Layer drawn = traceLineLayer(DuziTraceLine{t, 0, outline, 2, {0.5, 0.4}, kTraceSide});
            ASSERT_TRUE(drawn.group());
            const Layer reference = grownInOnePiece(outline, t, drawn.group()->transform);
            EXPECT_LE(test::largestChannelDifference(traceOnBlack(kept, drawn), traceOnBlack(direct, reference)), 5) << "t = " << t;
        }
    }
}

} // namespace

namespace {

// A ring seat's outline as seats make it: the outer arc one cubic, two radial sides, and the inner
// edge flattened into 64 short segments, about a degree apart.
Path flattenedSeat()
{
    const Vec2 centre{120, 120};
    const double from = -2.0, to = -1.2, inner = 40, outer = 80;
    Path seat;
    seat.moveTo({centre.x + outer * std::cos(from), centre.y + outer * std::sin(from)});
    seat.addArc(centre, outer, from, to);
    for (int i = 0; i <= 64; ++i) {
        const double a = to + (from - to) * i / 64;
        seat.lineTo({centre.x + inner * std::cos(a), centre.y + inner * std::sin(a)});
    }
    return seat.close();
}

// The stroke of a drawn trace's line alone, under the line's group transform; or, `plain`, the
// outline trimmed to `progress`, as trimming makes it, stroked in the same paint.
Layer lineAlone(const Layer& drawn, const Path& outline, double progress, bool plain)
{
    const GroupLayer* group = drawn.group();
    const ShapeLayer* line = group ? std::get_if<ShapeLayer>(&group->children.back().node) : nullptr;
    if (!line) return Layer{};
    ShapeLayer stroke = *line;
    if (plain) stroke.path = outline.trimmed(0, progress);
    GroupLayer alone;
    alone.transform = group->transform;
    alone.children.push_back(std::move(stroke));
    return alone;
}

TEST(TraceLinePixels, GrowingLineWithItsStraightPiecesAsLinesDrawsTheTrimmedCurves)
{
    // The growing line strokes the straight pieces of its trimmed outline as lines rather than the
    // straight cubics trimming makes of them: within two levels of the stroke of the trimmed curves
    // over every frame of the growth (every stretch, the tip mid-edge or at a corner), at scales 1 to
    // 3, on ring lines (a seat's flattened inner edge, where the two levels are, a sector, a rounded
    // rectangle, a quadratic side) and a fan's line.
    Path quadratic;
    quadratic.moveTo({60, 60}).lineTo({180, 60}).quadTo({200, 120}, {150, 170}).lineTo({70, 150}).close();
    const Path outlines[] = {flattenedSeat(), Path().addAnnularSector({120, 120}, 40, 80, -2.0, -1.2).close(),
                             Path::roundedRect({70, 60, 90, 64}, 14), quadratic};
    for (const double scale : {1.0, 2.0, 3.0}) {
        for (const Path& outline : outlines) {
            const bool fan = &outline == &outlines[1];
            LayerRenderer renderer;
            int compared = 0;
            for (int frame = 1; frame <= 70; ++frame) {
                const double t = frame / 120.0;
                const DuziSignatureFrame f = fan ? DuziSignatureFrame::fan(DuziSignature::trace, 1, 3, t, 0) : DuziSignatureFrame::trace(t, 0);
                if (!(f.traceProgress > 0 && f.traceProgress < 1) || !(f.traceOpacity > 0)) continue;
                const Layer drawn = fan ? fanTraceLayer(DuziFanTrace{t, 0, DuziSignature::trace, 1, 3, outline, scale})
                                        : traceLineLayer(DuziTraceLine{t, 0, outline, scale, {0.5, 0.4}, kTraceSide});
                const Layer drawnLine = lineAlone(drawn, outline, f.traceProgress, false);
                const Layer plain = lineAlone(drawn, outline, f.traceProgress, true);
                ASSERT_TRUE(drawnLine.group() && plain.group()) << "t = " << t;
                const auto draw = [&](const Layer& layer) { return test::onGround(renderer, layer, kTraceSide, Rgba{0, 0, 0, 1}, scale); };
                EXPECT_LE(test::largestChannelDifference(draw(drawnLine), draw(plain)), 2)
                    << "scale " << scale << ", outline " << (&outline - outlines) << ", t = " << t;
                ++compared;
            }
            EXPECT_GT(compared, 20) << "scale " << scale;
        }
    }
}

} // namespace
