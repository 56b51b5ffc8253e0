#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/designs/pieces/DuziAnnulus.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vorn;

namespace {

Layer draw(const DuziDesignView& view)
{
    DuziDesignKit kit;
    return kit.draw(view, DuziDesignFrame{}).layer;
}

bool empty(const Layer& layer)
{
    const GroupLayer* group = layer.group();
    return group && group->children.empty();
}

DuziSignatureOverlay overlay(DuziSignature kind, double t, double c)
{
    return DuziSignatureOverlay{t, c, kind, 100, 20, 1, Rgba{0.6, 0.8, 1, 1}, 240};
}

// The strokes of the glint overlay: trail first, head second (copies: the drawn layer is a temporary).
std::vector<ShapeLayer> strokes(const Layer& layer)
{
    std::vector<ShapeLayer> out;
    if (const GroupLayer* group = layer.group())
        for (const Layer& child : group->children)
            if (const auto* shape = std::get_if<ShapeLayer>(&child.node)) out.push_back(*shape);
    return out;
}

Path seatOutline() { return Path().addAnnularSector({120, 120}, 40, 80, -2.0, -1.2).close(); }

// A lamp on the seat above, with its arc on the seat's outer edge.
DuziBootLamp seatLamp()
{
    DuziBootLamp lamp;
    lamp.shape = seatOutline();
    lamp.from = -115;
    lamp.to = -70;
    lamp.radius = 78;
    lamp.light = Rgba{1, 0.7, 0.3, 1};
    lamp.lineWidth = 1.5;
    lamp.inset = 2;
    lamp.side = 240;
    return lamp;
}

TEST(DuziSignatureMarks, SonarOverlayShowsOnlyWhileTheSweepIsUnderWay)
{
    // Present only while 0.5 < Σ < 359.5, so no seam shows at twelve o'clock.
    EXPECT_TRUE(empty(draw(overlay(DuziSignature::sonar, 0, 0))));
    EXPECT_TRUE(empty(draw(overlay(DuziSignature::sonar, 0.95, 0))));
    EXPECT_TRUE(empty(draw(overlay(DuziSignature::sonar, 1.7, 1))));
    const Layer mid = draw(overlay(DuziSignature::sonar, 0.3, 0));
    ASSERT_TRUE(mid.group());
    EXPECT_FALSE(mid.group()->key.empty()); // one disc, kept, turned by its transform
    EXPECT_EQ(mid.group()->blendMode, BlendMode::plusLighter);
    const Layer later = draw(overlay(DuziSignature::sonar, 0.5, 0));
    EXPECT_TRUE(mid.group()->sameContent(*later.group())); // only the turn changes
    EXPECT_NE(mid.group()->transform, later.group()->transform);
    // Closing shows it again as the sweep runs back.
    EXPECT_FALSE(empty(draw(overlay(DuziSignature::sonar, 1.7, 0.5))));
    // Kinds without an overlay draw nothing.
    for (const DuziSignature kind : {DuziSignature::none, DuziSignature::awaken, DuziSignature::trace, DuziSignature::boot})
        EXPECT_TRUE(empty(draw(overlay(kind, 0.3, 0))));
}

TEST(DuziSignatureMarks, GlintHeadAndTrail)
{
    const double passing = 1.5 * (1 - std::cbrt(0.1)); // head at 360
    // While sweeping: trail at 0.5 and the head at 0.95.
    const auto sweeping = strokes(draw(overlay(DuziSignature::glint, 0.4, 0)));
    ASSERT_EQ(sweeping.size(), 2u);
    EXPECT_EQ(std::get<Rgba>(sweeping[0].stroke->paint).alpha, 0.5);
    EXPECT_EQ(std::get<Rgba>(sweeping[1].stroke->paint).alpha, 0.95);
    EXPECT_EQ(sweeping[1].stroke->cap, LineCap::round);
    // The head is gone once it has passed 360; the trail, where the head left it, fades from 0.5 to 0
    // by about 1.30: one kept stroke (the trail at full strength) composited at the fade, in the 256ths
    // the renderer composites in.
    const Layer after = draw(overlay(DuziSignature::glint, passing + 0.01, 0));
    const Layer fading = draw(overlay(DuziSignature::glint, 1.05, 0));
    const struct {
        const Layer* drawn;
        double t;
    } moments[] = {{&after, passing + 0.01}, {&fading, 1.05}};
    for (const auto& m : moments) {
        ASSERT_TRUE(m.drawn->group() && m.drawn->group()->children.size() == 1u) << m.t;
        const GroupLayer* kept = m.drawn->group()->children[0].group();
        ASSERT_TRUE(kept && !kept->key.empty()) << m.t;
        EXPECT_NEAR(kept->opacity, 0.5 * (1 - 2 * (m.t - 0.7980073782644131)), 0.5 / 256) << m.t;
        const auto trail = strokes(Layer(*kept));
        ASSERT_EQ(trail.size(), 1u) << m.t;
        EXPECT_EQ(std::get<Rgba>(trail[0].stroke->paint).alpha, 1) << m.t;
    }
    EXPECT_TRUE(after.group()->children[0].group()->sameContent(*fading.group()->children[0].group())); // stroked once
    EXPECT_TRUE(empty(draw(overlay(DuziSignature::glint, 1.3, 0))));
    // Closing removes both at once.
    EXPECT_TRUE(empty(draw(overlay(DuziSignature::glint, 0.4, 0.01))));
}

// `path` with its lines as the cubics along them that trimming makes of lines.
Path linesAsCubics(const Path& path)
{
    Path out;
    Vec2 start{}, current{};
    for (const PathElement& e : path.elements()) {
        if (e.verb == PathElement::Verb::line) {
            const Vec2 to = e.points[0];
            out.cubicTo(current + (to - current) * (1.0 / 3), current + (to - current) * (2.0 / 3), to);
            current = to;
            continue;
        }
        switch (e.verb) {
        case PathElement::Verb::move: out.moveTo(e.points[0]); start = current = e.points[0]; break;
        case PathElement::Verb::quad: out.quadTo(e.points[0], e.points[1]); current = e.points[1]; break;
        case PathElement::Verb::cubic: out.cubicTo(e.points[0], e.points[1], e.points[2]); current = e.points[2]; break;
        case PathElement::Verb::close: out.close(); current = start; break;
        case PathElement::Verb::line: break;
        }
    }
    return out;
}

// The largest distance between matching points of two paths of the same verbs, lines taken as the
// cubics along them; infinite when their verbs differ.
double farthestApart(const Path& left, const Path& right)
{
    const Path a = linesAsCubics(left), b = linesAsCubics(right);
    if (a.elements().size() != b.elements().size()) return INFINITY;
    double farthest = 0;
    for (std::size_t i = 0; i < a.elements().size(); ++i) {
        const PathElement& p = a.elements()[i];
        const PathElement& q = b.elements()[i];
        if (p.verb != q.verb) return INFINITY;
        for (int k = 0; k < 3; ++k)
            farthest = std::max(farthest, std::hypot(p.points[k].x - q.points[k].x, p.points[k].y - q.points[k].y));
    }
    return farthest;
}

TEST(DuziSignatureMarks, GrowingTraceLineIsTheOutlineTrimmedToTheTip)
{
    // Every frame of the growth strokes the very curves of the outline trimmed from its start to the
    // frame's progress (its straight pieces as lines), however the line is cut: sides and arcs, a
    // quadratic side, an open outline and one of two subpaths.
    Path quadratic;
    quadratic.moveTo({60, 60}).lineTo({180, 60}).quadTo({200, 120}, {150, 170}).lineTo({70, 150}).close();
    Path twoParts = Path().addAnnularSector({120, 120}, 40, 80, -2.0, -1.2).close();
    twoParts.moveTo({30, 30}).lineTo({60, 40});
    Path open;
    open.moveTo({40, 200}).cubicTo({80, 120}, {160, 120}, {200, 200}).lineTo({200, 220});
    const Path outlines[] = {seatOutline(), Path::roundedRect({70, 60, 90, 64}, 14), quadratic, twoParts, open};
    for (const Path& outline : outlines) {
        for (int frame = 1; frame < 66; ++frame) {
            const double t = frame / 120.0;
            const DuziSignatureFrame f = DuziSignatureFrame::trace(t, 0);
            ASSERT_LT(f.traceProgress, 1);
            const Layer drawn = draw(DuziTraceLine{t, 0, outline, 2, {0.5, 0.3}, 240});
            ASSERT_TRUE(drawn.group());
            const auto* line = std::get_if<ShapeLayer>(&drawn.group()->children.back().node);
            ASSERT_TRUE(line) << frame;
            EXPECT_LT(farthestApart(line->path, outline.trimmed(0, f.traceProgress)), 1e-9) << "frame " << frame;
        }
    }
}

TEST(DuziSignatureMarks, TraceLineDrawsItsOutlineAsItProgresses)
{
    const Path outline = seatOutline();
    const auto line = [&](double t, double c) { return draw(DuziTraceLine{t, c, outline, 2, {0.5, 0.3}, 240}); };
    EXPECT_TRUE(empty(line(0, 0)));      // progress 0: nothing
    EXPECT_TRUE(empty(line(1.7, 0)));    // faded out
    EXPECT_TRUE(empty(line(1.7, 1)));    // closed
    const Layer whole = line(0.55, 0);   // progress 1
    ASSERT_TRUE(whole.group());
    // Whole in a frame whose seat's scale moves on by the next frame: stroked straight. The scale as
    // shown snaps to rest while it moves the outline by under a quarter point, so only a seat that
    // reaches far from its anchor (ten times this one) has such frames once the line is whole; a
    // small seat's whole line is kept in every frame.
    const Path big = Path().addAnnularSector({1200, 1200}, 400, 800, -2.0, -1.2).close();
    const auto bigLine = [&](double t) { return draw(DuziTraceLine{t, 0, big, 2, {0.5, 0.3}, 2400}); };
    const double reach = signatureReach(big.controlBounds(), {1200, 720});
    const auto shownAt = [&](double t) { return signatureShownScale(DuziSignatureFrame::trace(t, 0).seatScale, reach); };
    double moving = 66.0 / 120;
    while (moving < 0.9 && shownAt(moving) == shownAt(moving + 1.0 / 120)) moving += 1.0 / 120;
    ASSERT_LT(moving, 0.9);
    const Layer straight = bigLine(moving);
    const auto* stroke = std::get_if<ShapeLayer>(&straight.group()->children.back().node);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->path, big);
    EXPECT_NEAR(stroke->stroke->width, 3.2, 1e-12);
    for (int frame = 66; frame < 114; ++frame) {
        const Layer drawn = line(frame / 120.0, 0);
        ASSERT_TRUE(drawn.group()) << frame;
        EXPECT_FALSE(std::get_if<ShapeLayer>(&drawn.group()->children.back().node)) << frame;
    }
    const Layer half = line(0.11, 0);
    const auto* part = std::get_if<ShapeLayer>(&half.group()->children.back().node);
    ASSERT_TRUE(part);
    EXPECT_LT(part->path.length(), 0.6 * outline.length());
    EXPECT_GT(part->path.length(), 0.3 * outline.length());
    // The line follows its seat's scale about the anchor.
    const Vec2 anchor{120, 72};
    EXPECT_NEAR(half.group()->transform.map(anchor).x, anchor.x, 1e-9);
    EXPECT_LT(half.group()->transform.a, 1);
    // Whole, with the seat's scale holding from frame to frame, the line is one kept raster that only
    // fades, stroked at that scale (its glow under it).
    const auto keptLine = [](const Layer& drawn) { return drawn.group()->children.back().group(); };
    const Layer rested = line(0.8, 0), fainter = line(0.85, 0);
    ASSERT_TRUE(keptLine(rested) && keptLine(fainter));
    EXPECT_FALSE(keptLine(rested)->key.empty());
    EXPECT_EQ(keptLine(rested)->key, keptLine(fainter)->key);
    EXPECT_TRUE(keptLine(rested)->sameContent(*keptLine(fainter)));
    EXPECT_GT(keptLine(rested)->opacity, keptLine(fainter)->opacity);
    const Layer held = bigLine(0.59); // whole, the seat's scale held a step above 1
    ASSERT_TRUE(keptLine(held));
    EXPECT_TRUE(held.group()->transform.isIdentity());
    const auto* heldStroke = std::get_if<ShapeLayer>(&keptLine(held)->children.front().node);
    ASSERT_TRUE(heldStroke);
    const double step = held.group()->children.front().group()->transform.a;
    EXPECT_GT(step, 1);
    EXPECT_NEAR(heldStroke->stroke->width, 3.2 * step, 1e-9);
    EXPECT_NEAR(heldStroke->path.length(), step * big.length(), 1e-6 * big.length());
    EXPECT_NE(keptLine(held)->key, keptLine(rested)->key);
    // While the line grows, the glow of the part it has passed is a kept raster whose content holds
    // from frame to frame until the tip passes the next stretch, and the glow at the tip is a kept
    // raster per step of its stretch. Once the line is whole the glow is one kept raster that only
    // fades, the same content from frame to frame.
    const auto glow = [](const Layer& drawn) { return drawn.group()->children.front().group(); };
    const auto keptPart = [&](const Layer& drawn) {
        const auto& pieces = glow(drawn)->children;
        EXPECT_EQ(pieces.size(), 2u); // the kept part, then the tip
        return pieces.front().group();
    };
    const auto tipGlow = [&](const Layer& drawn) { return glow(drawn)->children.back().group(); };
    ASSERT_TRUE(glow(half));
    const Layer sameStretch = line(0.112, 0);
    const Layer further = line(0.2, 0);
    EXPECT_FALSE(keptPart(half)->key.empty());
    EXPECT_EQ(keptPart(half)->key, keptPart(sameStretch)->key);
    EXPECT_TRUE(keptPart(half)->sameContent(*keptPart(sameStretch)));
    EXPECT_NE(keptPart(half)->key, keptPart(further)->key);
    // The slowing tip: frames whose tips fall on the same step share the tip's kept raster, and the
    // next step is another raster; the kept part and the tip never share one.
    const Layer slow = line(0.45, 0), slower = line(0.455, 0);
    ASSERT_TRUE(tipGlow(slow) && tipGlow(slower) && tipGlow(further));
    EXPECT_FALSE(tipGlow(slow)->key.empty());
    EXPECT_EQ(tipGlow(slow)->key, tipGlow(slower)->key);
    EXPECT_TRUE(tipGlow(slow)->sameContent(*tipGlow(slower)));
    EXPECT_NE(tipGlow(slow)->key, tipGlow(further)->key);
    EXPECT_NE(tipGlow(half)->key, keptPart(half)->key);
    // At the very start only the tip is drawn.
    EXPECT_EQ(glow(line(0.002, 0))->children.size(), 1u);
    // Different outlines never share a kept part.
    const Layer other = draw(DuziTraceLine{0.11, 0, Path().addAnnularSector({120, 120}, 40, 80, -1.2, -0.4).close(), 2, {0.5, 0.3}, 240});
    EXPECT_NE(keptPart(other)->key, keptPart(half)->key);
    const Layer later = line(0.7, 0);
    ASSERT_TRUE(glow(whole) && glow(later));
    EXPECT_FALSE(glow(whole)->key.empty());
    EXPECT_EQ(glow(whole)->key, glow(later)->key);
    EXPECT_TRUE(glow(whole)->sameContent(*glow(later)));
    EXPECT_GT(glow(whole)->opacity, glow(later)->opacity);
    // A fan trace shows only for the trace kind.
    EXPECT_FALSE(empty(draw(DuziFanTrace{0.2, 0, DuziSignature::trace, 0, 3, outline, 1})));
    EXPECT_TRUE(empty(draw(DuziFanTrace{0.2, 0, DuziSignature::boot, 0, 3, outline, 1})));
}

TEST(DuziSignatureMarks, BootLampsFlashAndGoDarkWhenClosing)
{
    DuziBootLamp lamp = seatLamp();
    lamp.layer = 2;
    lamp.index = 12;
    const auto at = [&](double t, double c, bool fan = false) {
        DuziBootLamp l = lamp;
        l.t = t;
        l.c = c;
        l.fan = fan;
        return draw(l);
    };
    EXPECT_TRUE(empty(at(1.25, 0)));        // starts at 1.26 s
    const Layer on = at(1.27, 0);
    ASSERT_TRUE(on.group());
    ASSERT_EQ(on.group()->children.size(), 2u); // flash and arc, each a kept raster that fades
    for (const Layer& child : on.group()->children) EXPECT_FALSE(child.group()->key.empty());
    // Faded in the 256ths Qt draws opacities in, so within half of one.
    EXPECT_NEAR(on.group()->children[0].group()->opacity, 0.5 * std::exp(-8 * 0.01), 0.5 / 256);
    EXPECT_NEAR(on.group()->children[1].group()->opacity, 0.2, 0.5 / 256);
    EXPECT_TRUE(on.group()->children[0].group()->sameContent(*at(1.3, 0).group()->children[0].group()));
    // Each light keeps rasters of its own, however near another light it is; the same light the same.
    const auto flashKey = [&](Rgba light) {
        DuziBootLamp l = lamp;
        l.t = 1.27;
        l.light = light;
        return draw(l).group()->children[0].group()->key;
    };
    EXPECT_EQ(flashKey(Rgba{1, 0.7, 0.3, 1}), on.group()->children[0].group()->key);
    for (const Rgba other : {Rgba{1, 0.7001, 0.3, 1}, Rgba{1, 0.7, 0.3, 0.5}, Rgba{0.3, 0.7, 1, 1}, Rgba{1, 0.7, 0.300001, 1}})
        EXPECT_NE(flashKey(other), on.group()->children[0].group()->key);
    // And back to the first light after the others: its own rasters again.
    EXPECT_EQ(flashKey(Rgba{1, 0.7, 0.3, 1}), on.group()->children[0].group()->key);
    // Every lamp is dark the moment closing starts, and after the effect.
    for (const double t : {0.0, 0.3, 1.27, 1.5}) EXPECT_TRUE(empty(at(t, 0.001))) << t;
    EXPECT_TRUE(empty(at(1.7, 0)));
    EXPECT_TRUE(empty(at(1.2, 0, true)));
    EXPECT_FALSE(empty(at(0.9, 0, true))); // a fan lamp waits 0.07 per index only
    // The arc runs clockwise between its inset ends.
    const Path arc = bootArcPath({120, 120}, -113, -72, 78);
    EXPECT_NEAR(arc.length(), 78 * 41 * M_PI / 180, 0.05);
    EXPECT_TRUE(bootArcPath({120, 120}, 10, 5, 78).isEmpty());
}

TEST(DuziSignatureMarks, EachLampDrawsItsOwnArcWhateverLampsCameBefore)
{
    // Lamps that differ in any one of the arc's inputs, more of them than a ring has, drawn in turn and
    // then again in another order: each draws the arc made from its own inputs.
    std::vector<DuziBootLamp> lamps;
    for (int i = 0; i < 70; ++i) {
        DuziBootLamp lamp = seatLamp();
        lamp.t = 0.3;
        lamp.layer = 0;
        lamp.index = 0;
        switch (i % 5) {
        case 0: lamp.from -= i * 0.5; break;
        case 1: lamp.to += i * 0.25; break;
        case 2: lamp.radius += i; break;
        case 3: lamp.side += 2 * i; break;
        default: lamp.inset += i * 0.1; break;
        }
        lamps.push_back(lamp);
    }
    const auto arcOf = [](const DuziBootLamp& lamp) {
        const Layer drawn = draw(lamp);
        const GroupLayer* group = drawn.group();
        if (!group) return Path();
        for (const Layer& child : group->children)
            if (child.group() && child.group()->key.rfind("signature.arc|", 0) == 0)
                return std::get<ShapeLayer>(child.group()->children.front().node).path;
        return Path();
    };
    for (const int step : {1, 7, -1})
        for (std::size_t n = 0; n < lamps.size(); ++n) {
            const std::size_t i = step > 0 ? (n * static_cast<std::size_t>(step)) % lamps.size() : lamps.size() - 1 - n;
            const DuziBootLamp& lamp = lamps[i];
            const Path expected = bootArcPath({lamp.side / 2, lamp.side / 2}, lamp.from + lamp.inset, lamp.to - lamp.inset, lamp.radius);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(arcOf(lamp), expected) << "lamp " << i << ", step " << step;
        }
}

TEST(DuziSignatureMarks, SeatsAskWhetherTheirLampOrLineShowsAsTheMarksDo)
{
    // A seat leaves its boot lamp or trace line out, outline and all, when these say it draws
    // nothing: over every frame of an opening and of a close, for ring and fan lamps of every
    // delay, they agree with what the marks draw, so a seat never drops a lamp or line that shows.
    const double nan = std::nan("");
    std::vector<double> clocks;
    for (int frame = -12; frame <= 240; ++frame) clocks.push_back(frame / 120.0);
    clocks.insert(clocks.end(), {nan, INFINITY, -INFINITY});
    int lit = 0, shown = 0;
    for (const double c : {0.0, 0.001, 0.5, 0.999, 1.0, 1.2, nan}) {
        for (const double t : clocks) {
            DuziTraceLine line{t, c, seatOutline(), 2, {0.5, 0.4}, 240};
            const bool shows = DuziSignatureFrame::ringTraceShows(t, c);
            EXPECT_EQ(shows, !empty(draw(line))) << "t = " << t << ", c = " << c;
            shown += shows;
            for (const bool fan : {false, true})
                for (const int layer : {0, 2})
                    for (const int index : {0, 5, 13}) {
                        DuziBootLamp lamp = seatLamp();
                        lamp.t = t;
                        lamp.c = c;
                        lamp.fan = fan;
                        lamp.layer = layer;
                        lamp.index = index;
                        const bool on = DuziSignatureFrame::bootLampLit(fan, layer, index, t, c);
                        EXPECT_EQ(on, !empty(draw(lamp))) << "t = " << t << ", c = " << c << ", fan " << fan << ", layer "
                                                          << layer << ", index " << index;
                        lit += on;
                    }
        }
    }
    // Both sides of each answer are met.
    EXPECT_GT(shown, 100);
    EXPECT_GT(lit, 100);
}

TEST(DuziSignatureMarks, BootCentreRingFades)
{
    const auto ring = [](double t, double c) { return draw(DuziBootCentreDuzi{t, c, Rgba{1, 0.7, 0.3, 1}, 2, 40}); };
    EXPECT_TRUE(empty(ring(0, 0)));
    const Layer on = ring(0.09, 0);
    ASSERT_TRUE(on.group());
    EXPECT_NEAR(on.group()->opacity, 0.5, 1e-9);
    const auto& circle = std::get<ShapeLayer>(on.group()->children[0].node);
    EXPECT_EQ(circle.path, Path::circle({20, 20}, 19)); // inset by half the line
    EXPECT_NEAR(ring(1.7, 0.5).group()->opacity, 1, 1e-12);
    EXPECT_TRUE(empty(ring(1.7, 1)));
}

TEST(DuziAnnulus, HoleFollowsTheHub)
{
    const Box square{0, 0, 100, 100};
    const auto shape = [](DuziSignature kind, double t, double c) { return DuziAnnulusShape{20, static_cast<int>(kind), t, c}; };
    // A full disc while the hole is 0 (trace before 0.15 s, glint before 0.3 s).
    for (const auto& s : {shape(DuziSignature::trace, 0.1, 0), shape(DuziSignature::glint, 0.2, 0)}) {
        EXPECT_EQ(annulusHoleRadius(s), 0);
        EXPECT_EQ(annulusPath(s, square), Path::circle({50, 50}, 50));
    }
    // none and boot keep the resting hole; a finished effect is exactly at rest.
    EXPECT_EQ(annulusHoleRadius(shape(DuziSignature::boot, 0.1, 0.5)), 20);
    EXPECT_EQ(annulusHoleRadius(shape(DuziSignature::none, 0, 0)), 20);
    EXPECT_EQ(annulusHoleRadius(shape(DuziSignature::glint, 1.7, 0)), 20);
    EXPECT_EQ(annulusPath(shape(DuziSignature::glint, 1.7, 0), square), Path::annulus({50, 50}, 20, 50));
    // The hub's scale in the seats' steps: within half a step of the curve.
    EXPECT_NEAR(annulusHoleRadius(shape(DuziSignature::glint, 0.35, 0)), 20 * 0.98 * 0.5, 20 * 0.5 * 0.5 / 2048);
    // The shorter side of a non-square rectangle sets the disc.
    EXPECT_EQ(annulusPath(shape(DuziSignature::none, 0, 0), Box{10, 0, 200, 80}), Path::annulus({110, 40}, 20, 40));
    // Bad input is an empty path; an unknown kind is none.
    EXPECT_TRUE(annulusPath(DuziAnnulusShape{-1, 0, 0, 0}, square).isEmpty());
    EXPECT_TRUE(annulusPath(DuziAnnulusShape{20, 0, std::nan(""), 0}, square).isEmpty());
    EXPECT_EQ(annulusHoleRadius(DuziAnnulusShape{20, 99, 0, 0}), 20);
    // The kit serves it as a path.
    DuziDesignKit kit;
    EXPECT_EQ(kit.path(shape(DuziSignature::trace, 0.1, 0), square), Path::circle({50, 50}, 50));
}

TEST(DuziAnnulus, ContactShadow)
{
    EXPECT_TRUE(empty(draw(DuziContactShadow{50, 6, 0, 3})));
    const Layer shadow = draw(DuziContactShadow{50, 6, 0.4, 3});
    ASSERT_TRUE(shadow.group());
    EXPECT_EQ(shadow.group()->blurRadius, 6);
    const auto& disc = std::get<ShapeLayer>(shadow.group()->children[0].node);
    EXPECT_EQ(disc.path, Path::circle({50, 53}, 40)); // 1.6 × radius across, dropped
    EXPECT_EQ(std::get<Rgba>(*disc.fill), (Rgba{0, 0, 0, 0.4}));
    EXPECT_TRUE(empty(draw(DuziContactShadow{std::nan(""), 6, 0.4, 3})));
}

} // namespace
