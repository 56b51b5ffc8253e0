#include "duzi/designs/pieces/ObsidianOrbitSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <map>
#include <string>
#include <numbers>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

Vec2 endOf(const Path& path)
{
    const PathElement& last = path.elements().back();
    switch (last.verb) {
    case PathElement::Verb::cubic: return last.points[2];
    case PathElement::Verb::quad: return last.points[1];
    default: return last.points[0];
    }
}

// A sweep round the given guide circles of one seat, in a light blue, at scale 2.
ObsidianOrbitSweep sweepRound(std::vector<double> rings, double strength)
{
    ObsidianOrbitSweep sweep;
    sweep.rings = std::move(rings);
    sweep.angle = 0.4;
    sweep.scale = 2;
    sweep.colour = {0.5, 0.7, 1, 1};
    sweep.glow = sweep.colour;
    sweep.strength = strength;
    sweep.side = 300;
    sweep.identity = "seat-a";
    return sweep;
}

TEST(ObsidianOrbitSweep, TwoArcsCoverTheCircleWithASmallOverlap)
{
    const Vec2 c{100, 100};
    const double from = -std::numbers::pi / 2;
    const Path up = obsidianOrbitArcPath(c, 80, from, 1);
    const Path down = obsidianOrbitArcPath(c, 80, from, -1);
    EXPECT_NEAR(up.length() + down.length(), 2 * 3.1445926535897932 * 80, 0.05);
    const double a = std::atan2(endOf(up).y - c.y, endOf(up).x - c.x);
    const double b = std::atan2(endOf(down).y - c.y, endOf(down).x - c.x);
    // Each passes the far side by half the overlap: 2 × 3.1445926535897932 − 2π ≈ 0.006 rad in all.
    EXPECT_NEAR(std::remainder(a - b, 2 * std::numbers::pi), 2 * 3.1445926535897932 - 2 * std::numbers::pi, 1e-6);
    EXPECT_NEAR(endOf(up).x, c.x - 80 * std::sin(0.003), 1e-3); // +1 runs clockwise on screen, just past the bottom
    EXPECT_GT(endOf(up).y, c.y + 79);
    EXPECT_TRUE(obsidianOrbitArcPath(c, 0, from, 1).isEmpty());

    // Circles: per layer widths 0.8 then 1.2, delays 0.3 s apart.
    const auto circles = obsidianSweepCircles({60, 70, 90, 100});
    ASSERT_EQ(circles.size(), 4u);
    EXPECT_DOUBLE_EQ(circles[1].width, 1.2);
    EXPECT_DOUBLE_EQ(circles[2].width, 0.8);
    EXPECT_DOUBLE_EQ(circles[3].delay, 0.9);
}

TEST(ObsidianOrbitSweep, CirclesGrowOneAfterAnotherAndStillAnimateWithoutStrength)
{
    ObsidianOrbitSweep sweep = sweepRound({60, 70}, 0);
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    const auto at = [&](double t) {
        frame.environment.time = t;
        return drawObsidianOrbitSweep(sweep, frame);
    };
    EXPECT_TRUE(at(1).animating);
    const DuziDesignDrawing early = at(1.25); // the first circle grows, the second waits 0.3 s
    EXPECT_TRUE(early.animating);
    ASSERT_EQ(early.layer.group()->children.size(), 1u);
    const GroupLayer& first = *early.layer.group()->children[0].group();
    // Pieces behind a tip are kept groups around what a tip's piece is.
    const auto unwrapped = [](const Layer& piece) -> const Layer& {
        const GroupLayer* g = piece.group();
        return g && !g->key.empty() ? g->children.at(0) : piece;
    };
    const GroupLayer& glow = *unwrapped(first.children[0]).group();
    EXPECT_DOUBLE_EQ(glow.blurRadius, 4.4);
    const Stroke line = *std::get<ShapeLayer>(unwrapped(first.children.back()).node).stroke;
    EXPECT_DOUBLE_EQ(line.width, 1.6);
    EXPECT_DOUBLE_EQ(std::get<Rgba>(line.paint).alpha, 0); // invisible, yet growing
    const DuziDesignDrawing done = at(1 + 0.3 + 0.95 + 0.05);
    EXPECT_FALSE(done.animating);
    EXPECT_EQ(done.layer.group()->children.size(), 2u);

    sweep.rings.clear();
    EXPECT_TRUE(at(3).layer.group()->children.empty());
}

TEST(ObsidianOrbitSweep, HubShadowShowsOnlyOnDarkPaint)
{
    struct Case {
        bool isDark;
        double level;
        Shadow shadow;
    } const cases[] = {
        {true, 1, Shadow{Rgba{0, 0, 0, 0.5}, 6, {0, 1}}},
        {true, 0, Shadow{Rgba{0, 0, 0, 0}, 0, {0, 0}}},
        {false, 1, Shadow{Rgba{0, 0, 0, 0}, 6, {0, 1}}}, // light paint: the geometry moves, nothing shows
        {true, 0.5, Shadow{Rgba{0, 0, 0, 0.25}, 3, {0, 0.5}}},
    };
    for (const Case& c : cases) EXPECT_EQ(obsidianHubShadow({true, 2, c.isDark}, c.level), c.shadow);

    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    frame.environment.time = 2;
    const Layer hub(ShapeLayer{Path::circle({0, 0}, 10), Fill(Rgba{0, 0, 0, 1}), std::nullopt});
    EXPECT_EQ(applyObsidianHubHoverFeel({false, 2, true}, {hub, false, std::nullopt}, frame).layer, hub);
    EXPECT_TRUE(applyObsidianHubHoverFeel({true, 2, true}, {hub, false, std::nullopt}, frame).animating);
    frame.environment.time = 2.6;
    const DuziDesignDrawing lifted = applyObsidianHubHoverFeel({true, 2, true}, {hub, false, std::nullopt}, frame);
    EXPECT_FALSE(lifted.animating);
    EXPECT_EQ(*lifted.layer.group()->shadow, (Shadow{Rgba{0, 0, 0, 0.5}, 6, {0, 1}}));
}

} // namespace

// While an arc grows, its kept pieces behind the tip (glow and line) stay as they were and only the piece
// at the tip (drawn straight, not kept) is drawn again; a tip that creeps by less than a step draws nothing again; a grown sweep keeps
// eight glow pieces each way and its lines as one stroke per arc, with no joins.
TEST(ObsidianOrbitSweep, PiecesBehindTheGrowingTipStayTheSame)
{
    ObsidianOrbitSweep sweep = sweepRound({80}, 1);
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    const auto pieces = [&](double t, const std::string& kind) {
        frame.environment.time = t;
        std::map<std::string, GroupLayer> found;
        const DuziDesignDrawing drawn = drawObsidianOrbitSweep(sweep, frame);
        if (drawn.layer.group()->children.empty()) return found;
        const auto& children = drawn.layer.group()->children.front().group()->children;
        const bool growing = std::any_of(children.begin(), children.end(), [](const Layer& piece) {
            return piece.group() && piece.group()->key.find("|line|") != std::string::npos && piece.group()->key.find("|whole|") == std::string::npos;
        });
        int glowTips = 0, lineTips = 0;
        for (const Layer& piece : children) {
            // The pieces at the tips are not kept: they are named here by their place among the tips.
            const GroupLayer* g = piece.group();
            std::string name;
            if (g && !g->key.empty()) name = g->key;
            else if (g && g->blurRadius > 0) name = "|glow|tip" + std::to_string(glowTips++);
            else if (!g && growing) name = "|line|tip" + std::to_string(lineTips++);
            if (name.find(kind) == std::string::npos) continue;
            GroupLayer named;
            named.children.push_back(piece);
            found[name] = g ? *g : named;
        }
        return found;
    };
    pieces(1, "|"); // the sweep starts
    for (const std::string kind : {"|glow|", "|line|"}) {
        const auto earlier = pieces(1.3, kind);
        const auto later = pieces(1.3 + 1.0 / 120, kind);
        ASSERT_GE(earlier.size(), 4u) << kind; // a few pieces grown both ways
        int changed = 0;
        for (const auto& [key, piece] : earlier) {
            ASSERT_TRUE(later.count(key)) << key;
            if (!(later.at(key) == piece)) ++changed;
        }
        EXPECT_EQ(changed, 2) << kind; // one tip each way
    }
    // Near its end the curve moves the tip by far less than a step a frame: most frames change nothing.
    int still = 0;
    for (int f = 0; f < 12; ++f) {
        const double t = 1.85 + f / 120.0;
        if (pieces(t, "|") == pieces(t + 1.0 / 120, "|")) ++still;
    }
    EXPECT_GE(still, 6);

    EXPECT_EQ(pieces(3, "|glow|").size(), 16u);
    EXPECT_TRUE(pieces(3, "|line|").empty());
    // Grown: one whole stroke each way, drawn straight (a kept picture of it would span the circle).
    frame.environment.time = 3;
    const DuziDesignDrawing grown = drawObsidianOrbitSweep(sweep, frame);
    int strokes = 0;
    for (const Layer& child : grown.layer.group()->children.front().group()->children) strokes += child.group() ? 0 : 1;
    EXPECT_EQ(strokes, 2);
}

// The frame a circle's line closes draws that whole line again; its glow, grown to within a step by then,
// must already be the grown glow (the same pieces, so not blurred again in that frame), and from the
// closing frame on the sweep is the grown sweep itself.
TEST(ObsidianOrbitSweep, TheGlowIsGrownBeforeItsLineCloses)
{
    for (const double radius : {40.0, 80.0, 196.0}) {
        SCOPED_TRACE(radius);
        ObsidianOrbitSweep sweep = sweepRound({radius}, 1);
        sweep.side = 2 * radius + 60;
        DuziDesignStore store;
        DuziDesignFrame frame{{}, &store};
        const auto at = [&](double t) {
            frame.environment.time = t;
            return drawObsidianOrbitSweep(sweep, frame).layer;
        };
        const auto glowOf = [](const Layer& drawn) {
            std::map<std::string, Layer> glow;
            if (drawn.group()->children.empty()) return glow;
            for (const Layer& piece : drawn.group()->children.front().group()->children)
                if (piece.group() && piece.group()->key.find("|glow|") != std::string::npos) glow[piece.group()->key] = piece;
            return glow;
        };
        // Closed: one whole arc's stroke each way (a growing line's tip pieces are strokes too).
        const auto closed = [&](const Layer& drawn) {
            const Vec2 centre{sweep.side / 2, sweep.side / 2};
            int whole = 0;
            for (const Layer& piece : drawn.group()->children.front().group()->children)
                if (const auto* shape = std::get_if<ShapeLayer>(&piece.node))
                    for (const double d : {-1.0, 1.0})
                        whole += shape->path == obsidianOrbitArcPath(centre, radius, sweep.angle, d) ? 1 : 0;
            return whole == 2;
        };
        at(1); // the sweep starts
        const Layer grown = at(1 + kObsidianSweepDuration + 1);
        ASSERT_TRUE(closed(grown));
        const auto grownGlow = glowOf(grown);
        ASSERT_EQ(grownGlow.size(), 16u);
        // Grown, each way's glow reaches as far as its line.
        const Vec2 c{sweep.side / 2, sweep.side / 2};
        for (const auto& [way, d] : {std::pair{std::string("+"), 1.0}, std::pair{std::string("-"), -1.0}}) {
            const auto found = std::find_if(grownGlow.begin(), grownGlow.end(),
                                            [&way = way](const auto& kv) { return kv.first.find("|glow|" + way + "7") != std::string::npos; });
            ASSERT_NE(found, grownGlow.end()) << way;
            const Layer& stroke = found->second.group()->children.front().group()->children.front();
            const Vec2 reach = endOf(std::get<ShapeLayer>(stroke.node).path);
            const Vec2 line = endOf(obsidianOrbitArcPath(c, radius, sweep.angle, d));
            EXPECT_NEAR(reach.x, line.x, 1e-6) << way;
            EXPECT_NEAR(reach.y, line.y, 1e-6) << way;
        }
        store = DuziDesignStore();
        at(1);
        Layer before = at(1 + 1.0 / 120);
        int frames = 0;
        for (double t = 1 + 2.0 / 120; t < 1 + kObsidianSweepDuration + 0.1; t += 1.0 / 120) {
            const Layer now = at(t);
            if (closed(now)) {
                EXPECT_TRUE(glowOf(before) == glowOf(now)) << "the closing frame redraws the glow at " << t;
                EXPECT_TRUE(glowOf(now) == grownGlow);
                EXPECT_TRUE(now == grown);
                break;
            }
            before = now;
            ++frames;
        }
        EXPECT_GT(frames, 60); // it closed, in the last frames of the sweep
    }
    // A circle shorter than a step still shows its whole glow once grown.
    const ObsidianOrbitSweep tiny = sweepRound({0.1}, 1);
    const Layer grownTiny = obsidianOrbitSweepLayer(tiny, obsidianSweepCircles(tiny.rings), {1});
    int glowPieces = 0;
    for (const Layer& piece : grownTiny.group()->children.front().group()->children)
        glowPieces += piece.group() && piece.group()->key.find("|glow|") != std::string::npos ? 1 : 0;
    EXPECT_EQ(glowPieces, 16);
}

// A sweep's whole pieces are made once per look and copied on later frames. Whatever look was drawn
// before, a sweep drawn now is the one made afresh for its look and progress (here on a new thread,
// which has kept nothing), each way it can differ: a hair of angle or radius included.
TEST(ObsidianOrbitSweep, KeptPiecesFollowEveryChangeOfTheLook)
{
    const ObsidianOrbitSweep first = sweepRound({80, 104}, 1);
    std::vector<std::pair<std::string, ObsidianOrbitSweep>> looks{{"first", first}};
    const auto change = [&](std::string what, auto edit) {
        ObsidianOrbitSweep look = first;
        edit(look);
        looks.emplace_back(std::move(what), look);
    };
    change("angle", [](ObsidianOrbitSweep& s) { s.angle += 1e-7; });
    change("scale", [](ObsidianOrbitSweep& s) { s.scale = 1.5; });
    change("side", [](ObsidianOrbitSweep& s) { s.side = 301; });
    change("strength", [](ObsidianOrbitSweep& s) { s.strength = 0.6; });
    change("colour", [](ObsidianOrbitSweep& s) { s.colour.green = 0.5; });
    change("glow", [](ObsidianOrbitSweep& s) { s.glow.blue = 0.8; });
    change("identity", [](ObsidianOrbitSweep& s) { s.identity = "seat-b"; });
    change("radius", [](ObsidianOrbitSweep& s) { s.rings[1] += 1e-7; });
    change("circles", [](ObsidianOrbitSweep& s) { s.rings.push_back(130); });
    const auto fresh = [](const ObsidianOrbitSweep& look, const std::vector<double>& progress) {
        Layer made;
        std::thread([&] { made = obsidianOrbitSweepLayer(look, obsidianSweepCircles(look.rings), progress); }).join();
        return made;
    };
    const auto drawn = [](const ObsidianOrbitSweep& look, const std::vector<double>& progress) {
        return obsidianOrbitSweepLayer(look, obsidianSweepCircles(look.rings), progress);
    };
    // Part grown, further grown (pieces kept from before and new ones), grown, and back to part grown.
    const std::vector<std::vector<double>> progresses{{0.4, 0.1, 0}, {0.8, 0.55, 0.2}, {1, 1, 1}, {0.3, 0, 0}};
    for (const auto& [what, look] : looks)
        for (const auto& progress : progresses) {
            drawn(first, {0.9, 0.7, 0.5}); // the first look's pieces kept
            EXPECT_TRUE(drawn(look, progress) == fresh(look, progress)) << what << ' ' << progress[0];
            EXPECT_TRUE(drawn(first, progress) == fresh(first, progress)) << what << ' ' << progress[0];
        }
    EXPECT_FALSE(drawn(looks[1].second, {1, 1}) == drawn(first, {1, 1})); // the looks do differ
}
