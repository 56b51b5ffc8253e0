#include "RedrawnPieces.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/HaloSpillLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

using namespace vorn;

namespace {

HaloSpillLayer layerOf(int n, std::optional<int> lit, bool wraps)
{
    HaloSpillLayer spill;
    for (int i = 0; i < n; ++i) {
        DuziSlotShape seat;
        seat.kind = DuziSlotShape::Capsule{};
        const double step = 2 * std::numbers::pi / n;
        seat.startAngle = i * step - std::numbers::pi / 2 + 0.04;
        seat.endAngle = (i + 1) * step - std::numbers::pi / 2 - 0.04;
        seat.innerRadius = 60;
        seat.outerRadius = 100;
        spill.seats.push_back(seat);
    }
    spill.lit = lit;
    spill.wraps = wraps;
    spill.side = 260;
    spill.scale = 2;
    spill.strength = 1;
    spill.identity = "spill-0";
    return spill;
}

// A spill drawn frame after frame through the design kit, its levels kept in one store.
struct SpillFrames {
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 5;
    HaloSpillLayer spill = layerOf(8, 2, true);

    // The frame at `now` with seat `lit` lit.
    DuziDesignDrawing draw(int lit)
    {
        spill.lit = lit;
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        DuziDesignDrawing d = kit.draw(spill, frame);
        store.endFrame(now);
        return d;
    }
};

std::vector<double> weights(const HaloSpillLayer& spill)
{
    std::vector<double> out;
    for (int i = 0; i < static_cast<int>(spill.seats.size()); ++i) out.push_back(haloSpillWeight(spill, i));
    return out;
}

TEST(HaloSpillLayer, WeightsAndSource)
{
    struct Case {
        int n;
        std::optional<int> lit;
        bool wraps;
        std::vector<double> want;
    };
    for (const Case& c : {Case{4, std::nullopt, true, {0, 0, 0, 0}}, Case{4, -1, true, {0, 0, 0, 0}}, Case{4, 4, true, {0, 0, 0, 0}},
                          Case{3, 0, true, {0, 0.62, 0.62}}, Case{6, 2, true, {0.2, 0.62, 0, 0.62, 0.2, 0}},
                          Case{12, 0, false, {0, 0.62, 0.2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                          Case{12, 0, true, {0, 0.62, 0.2, 0, 0, 0, 0, 0, 0, 0, 0.2, 0.62}}}) {
        SCOPED_TRACE(testing::Message() << c.n << " lit " << c.lit.value_or(-99) << (c.wraps ? " wraps" : ""));
        const HaloSpillLayer spill = layerOf(c.n, c.lit, c.wraps);
        EXPECT_EQ(weights(spill), c.want);
        if (c.want == std::vector<double>(static_cast<std::size_t>(c.n), 0.0)) EXPECT_EQ(haloSpillSource(spill), (Vec2{0, 0}));
    }
    const Vec2 top = haloSpillSource(layerOf(4, 0, true)); // first seat spans −π/2 … 0: its centre is up-right
    EXPECT_NEAR(top.x, 130 + 80 * std::cos(-std::numbers::pi / 4), 1e-9);
    EXPECT_NEAR(top.y, 130 + 80 * std::sin(-std::numbers::pi / 4), 1e-9);
}

TEST(HaloSpillLayer, MovingTheLitSeatRelightsGlidesAndFades)
{
    SpillFrames frames;
    DuziDesignStore& store = frames.store;
    double& now = frames.now;
    const auto draw = [&](int lit) { return frames.draw(lit); };
    const auto seat = [&](int i) -> HaloSpillSeat& { return store.entry<HaloSpillSeat>("haloSpill|spill-0|" + std::to_string(i)); };
    draw(2);
    now += 3;
    EXPECT_FALSE(draw(2).animating);
    const Vec2 oldSource = haloSpillSource(layerOf(8, 2, true));
    const Vec2 newSource = haloSpillSource(layerOf(8, 3, true));
    EXPECT_NEAR(seat(1).level.value(now), 0.62, 1e-6);
    EXPECT_NEAR(seat(0).level.value(now), 0.2, 1e-6);

    draw(3);
    // Seats 2 and 5 were dark: they take the new source at once and wait 0.04 s before lighting.
    for (int i : {2, 5}) {
        EXPECT_EQ(seat(i).sx.value(now), newSource.x) << i;
        EXPECT_EQ(seat(i).sy.value(now), newSource.y) << i;
    }
    now += 0.035;
    EXPECT_LT(seat(2).level.value(now), 1e-6);
    now += 0.1;
    EXPECT_GT(seat(2).level.value(now), 0.01);
    EXPECT_GT(seat(5).level.value(now), 0.001);
    // Seats 1 and 4 stay lit, change weight, and their source glides from seat 2 to seat 3.
    const double x1 = seat(1).sx.value(now);
    EXPECT_GT(std::abs(x1 - oldSource.x), 0.01);
    EXPECT_GT(std::abs(x1 - newSource.x), 0.01);
    EXPECT_LT(seat(1).level.value(now), 0.62);
    EXPECT_GT(seat(1).level.value(now), 0.2);
    EXPECT_GT(seat(4).level.value(now), 0.2);
    // Seats 0 and 3 fade out.
    EXPECT_LT(seat(0).level.value(now), 0.2);
    EXPECT_LT(seat(3).level.value(now), 0.62);
    now += 3;
    const DuziDesignDrawing settled = draw(3);
    EXPECT_FALSE(settled.animating);
    EXPECT_NEAR(seat(1).level.value(now), 0.2, 1e-6);
    EXPECT_NEAR(seat(4).level.value(now), 0.62, 1e-6);
    EXPECT_NEAR(seat(1).sx.value(now), newSource.x, 1e-3);
    EXPECT_EQ(settled.layer.group()->children.size(), 4u); // seats 1, 2, 4, 5; 0 and 3 are gone
}

// A seat waiting out its delay before it lights draws no pixel, so it adds no layer: a picture of it
// the renderer never drew would count its whole reach as changed on every frame of the wait.
TEST(HaloSpillLayer, ASeatWaitingToLightAddsNothingUntilItShows)
{
    SpillFrames frames;
    double& now = frames.now;
    const auto shown = [&](int lit) {
        const DuziDesignDrawing d = frames.draw(lit);
        std::vector<double> opacities;
        if (const GroupLayer* g = d.layer.group())
            for (const Layer& seat : g->children) opacities.push_back(seat.group()->opacity);
        return std::pair{d.animating, opacities};
    };
    shown(2);
    now += 3;
    EXPECT_EQ(shown(2).second.size(), 4u); // seats 0, 1, 3 and 4
    // Seat 3 is hovered: 2 and 5 wait 0.04 s, 0, 1, 3 and 4 change at once.
    for (const double wait : {0.0, 0.015, 0.02}) { // 0, 0.015 and 0.035 s after
        now += wait;
        const auto [animating, opacities] = shown(3);
        EXPECT_TRUE(animating) << wait;
        EXPECT_EQ(opacities.size(), 4u) << wait;
        for (double o : opacities) EXPECT_GE(o * 256, 0.5) << wait;
    }
    now += 0.1;
    EXPECT_EQ(shown(3).second.size(), 6u); // 2 and 5 have risen; 0 and 3 still fade
}

TEST(HaloSpillLayer, AGlideRedrawsOnlyWhileItsSourceVisiblyMoves)
{
    SpillFrames frames;
    double& now = frames.now;
    HaloSpillLayer& spill = frames.spill;
    spill.bloom = Rgba{0.6, 0.8, 1, 1};
    const auto draw = [&](int lit) { return frames.draw(lit).layer; };
    draw(2);
    now += 3;
    Layer last = draw(2);
    // Seat 2 moves on to 3: seats 1 and 4 glide, 2 and 5 light in place, 0 and 3 fade in place.
    int early = 0, late = 0;
    for (int i = 0; i < 144; ++i) { // 1.2 s at 120 Hz
        now += 1.0 / 120;
        Layer next = draw(3);
        (i < 60 ? early : late) += redrawnPieces(last, next);
        last = std::move(next);
    }
    // The two glides redraw while they move; seats lighting or fading in place never do.
    EXPECT_GE(early, 60);
    EXPECT_LE(early, 2 * 60 + 2);
    // Their last 0.7 s creep by less than a level of colour: a few redraws, not two a frame.
    EXPECT_LE(late, 12);
}

// A seat's light is shown at its level rounded to the painter's 256ths, which the painter draws as it
// draws the exact level: a spring's tail, creeping by less than a 256th a frame, then hands the renderer
// the same layer frame after frame instead of a new opacity on each.
TEST(HaloSpillLayer, ASpringsTailKeepsTheSameLayerWhileItsShownLevelHolds)
{
    SpillFrames frames;
    double& now = frames.now;
    frames.draw(2);
    now += 3;
    frames.draw(3);
    Layer last = frames.draw(3).layer;
    int changed = 0, total = 0;
    for (int i = 0; i < 120; ++i) { // from 0.8 s to 1.8 s after seat 3 is lit in place of seat 2, at 120 Hz
        now += i == 0 ? 0.8 : 1.0 / 120;
        Layer next = frames.draw(3).layer;
        const GroupLayer* stack = next.group();
        ASSERT_NE(stack, nullptr);
        for (const Layer& piece : stack->children) {
            const double opacity = piece.group()->opacity;
            EXPECT_EQ(opacity * 256, std::floor(opacity * 256)) << "a level between two 256ths";
        }
        for (std::size_t seat = 0; seat < 8; ++seat) {
            const HaloSpillSeat& kept = frames.store.entry<HaloSpillSeat>("haloSpill|spill-0|" + std::to_string(seat));
            const double exact = kept.level.value(now);
            if (exact * 256 < 0.5) continue;
            const auto shown = std::find_if(stack->children.begin(), stack->children.end(), [&](const Layer& piece) {
                return piece.group()->key == "haloSpill|spill-0|" + std::to_string(seat) + "|lit";
            });
            ASSERT_NE(shown, stack->children.end()) << "seat " << seat;
            EXPECT_EQ(std::floor(shown->group()->opacity * 256 + 0.5), std::floor(exact * 256 + 0.5)) << "seat " << seat;
        }
        // Pieces changed since the last frame: any piece not found, equal, among the last frame's.
        for (const Layer& piece : stack->children) {
            const auto& before = last.group()->children;
            changed += std::find(before.begin(), before.end(), piece) == before.end() ? 1 : 0;

        }
        total += static_cast<int>(stack->children.size());
        last = std::move(next);
    }
    EXPECT_LE(changed, total / 4) << "a new piece on most frames of the tail";
}

// Each seat's lit look is kept from frame to frame and made again only when what it is made from
// changes: every frame of a glide draws what a fresh build of the same share and source draws, and a new
// colour or seat shape shows at once rather than the look kept from before.
TEST(HaloSpillLayer, AKeptLookDrawsTheFreshOneAndFollowsWhatItIsMadeFrom)
{
    SpillFrames frames;
    DuziDesignStore& store = frames.store;
    double& now = frames.now;
    HaloSpillLayer& spill = frames.spill;
    spill.bloom = Rgba{0.6, 0.8, 1, 1};
    const auto draw = [&](int lit) { return frames.draw(lit).layer; };
    // What each shown seat draws when built from nothing at this frame's share and source.
    const auto fresh = [&] {
        GroupLayer stack;
        for (std::size_t i = 0; i < spill.seats.size(); ++i) {
            const HaloSpillSeat& seat = store.entry<HaloSpillSeat>("haloSpill|spill-0|" + std::to_string(i));
            const double level = seat.level.value(now);
            if (level * 256 < 0.5) continue;
            const std::string key = "haloSpill|spill-0|" + std::to_string(i);
            Layer one = HaloSpillFrame::layer(spill, spill.seats[i], level, {seat.sx.value(now), seat.sy.value(now)}, key);
            std::get<GroupLayer>(one.node).key = key + "|lit";
            stack.children.push_back(std::move(one));
        }
        return Layer(std::move(stack));
    };
    draw(2);
    now += 3;
    draw(2);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a glide", [] {}},
        {"another accent", [&] { spill.accent = {1, 0.5, 0.2, 1}; }},
        {"a deeper seat", [&] { spill.seats[1].outerRadius = 108; }},
        {"no bloom", [&] { spill.bloom.reset(); }},
        {"another scale", [&] { spill.scale = 3; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        for (int i = 0; i < 3; ++i) {
            now += 1.0 / 120;
            const Layer drawn = draw(3);
            ASSERT_GT(drawn.group()->children.size(), 2u);
            EXPECT_EQ(drawn, fresh());
        }
    }
}

} // namespace
