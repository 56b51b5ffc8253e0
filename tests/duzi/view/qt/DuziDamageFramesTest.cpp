// Ring frames drawn into the image of the frame before, redrawing only what changed, equal the same
// frames drawn whole: the pointer moving seat to seat, resting on the hub and leaving it, and a fan
// opening with its items hovered in turn, in several designs at scale 2.
#include "ImageDifference.h"
#include "../ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "model/DuziCaseNames.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

struct Ring {
    FakeScheduler scheduler{10};
    DuziDesignKit pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    DuziConfiguration config;

    // `shared`: the group of a twin, so that both rings show one group from their first appearance.
    explicit Ring(DuziThemeKind design, std::optional<DuziGroup> shared = std::nullopt)
    {
        application();
        group = shared ? *shared : test::ring({12});
        config.groups = {group};
        config.appearance = DuziAppearance::standard(design);
        config.scale = 2;
        DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
    }
    void show(std::optional<DuziSlotIndex> hovered, bool hub = false)
    {
        DuziView view = DuziView::live(group, config, hovered);
        view.isCentreHovered = hub;
        DuziViewHandlers::update(state, std::move(view));
    }
    // Seat 0 becomes a group slot whose fan holds six apps.
    void addFan()
    {
        DuziGroup inner;
        inner.id = Uuid::random();
        inner.name = "Fan";
        DuziLayer layer;
        for (int i = 0; i < 6; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = "Item " + std::to_string(i);
            layer.slots.push_back(slot);
        }
        inner.layers.push_back(layer);
        auto& slot = group.layers[0].slots[0];
        slot.kind = DuziActionKind::group;
        slot.groupID = inner.id;
        config.groups = {group, inner};
        show(std::nullopt);
    }
    // The fan opens with `hoveredItem` hovered, or none (the pointer still on the seat that opened it).
    void openFan(std::optional<int> hoveredItem)
    {
        DuziView view = *state.view();
        const DuziViewContext c = DuziViewContext::make(view, state, scheduler.now());
        view.expansion = DuziSeatPlacement::expansionFor(c, 0, 0);
        if (hoveredItem) view.hoveredRaw = DuziSlotIndex::expansion(*hoveredItem);
        DuziViewHandlers::update(state, std::move(view));
    }
    LayerTree next()
    {
        scheduler.advance(1.0 / 60);
        return DuziViewBody::build(state, scheduler.now()).tree;
    }
};

// Runs `steps` (each changes the ring's state, then a few frames follow) and checks every frame.
// Returns how many frames were redrawn in part; `copied`, when given, is set to the pixels a kept raster
// was copied into instead of cleared and composited over.
int expectFramesMatch(Ring& ring, const std::string& name, const std::vector<std::function<void()>>& steps,
                      int framesPerStep, std::uint64_t* copied = nullptr)
{
    LayerRenderer damaged, whole;
    FrameDamage kept;
    QImage image;
    int partial = 0;
    int frame = 0;
    for (const auto& step : steps) {
        step();
        for (int i = 0; i < framesPerStep; ++i, ++frame) {
            LayerTree tree = ring.next();
            const QImage expected = whole.renderImage(tree, 2);
            partial += damaged.renderChanged(image, std::move(tree), 2, kept).whole ? 0 : 1;
            // Within a level: a kept picture composited from a clipped row's first pixel may round it as
            // the compositor's plain loop does instead of its wide steps.
            const int largest = test::largestChannelDifference(image, expected);
            EXPECT_LE(largest, 1) << name << ", frame " << frame;
            if (largest > 1)
                return partial;
        }
    }
    if (copied)
        *copied = damaged.statistics().copiedPixels;
    return partial;
}

} // namespace

TEST(DuziDamageFrames, HoverMovingSeatToSeatAndOverTheHub)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::halo, DuziThemeKind::dial, DuziThemeKind::obsidian}) {
        Ring ring(design);
        std::vector<std::function<void()>> steps;
        for (int seat : {0, 1, 2, 5, 6})
            steps.push_back([&ring, seat] { ring.show(DuziSlotIndex{0, seat}); });
        steps.push_back([&ring] { ring.show(std::nullopt, true); });
        steps.push_back([&ring] { ring.show(std::nullopt); });
        const int partial = expectFramesMatch(ring, std::string(duziCaseName(design)), steps, 4);
        // The dial's marker sweeps round the ring from seat to seat, so most of its frames are whole.
        if (design != DuziThemeKind::dial) {
            EXPECT_GT(partial, 10) << duziCaseName(design) << ": a hover changes a part of the ring";
        }
    }
}

// A new seat hovered on every frame, round the ring and on: every seat, its glyph and its glow are still
// settling from their last hover at once, the longest runs of changed draw units a ring makes. Every
// design, and each redraws only part of its ring once the motion is under way.
TEST(DuziDamageFrames, ANewSeatHoveredOnEveryFrame)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                       DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris}) {
        Ring ring(design);
        std::vector<std::function<void()>> steps;
        for (int turn = 0; turn < 16; ++turn)
            steps.push_back([&ring, turn] { ring.show(DuziSlotIndex{0, turn % 12}); });
        std::uint64_t copied = 0;
        const int partial = expectFramesMatch(ring, std::string(duziCaseName(design)) + " hovered in turn", steps, 1, &copied);
        if (design != DuziThemeKind::dial) {
            EXPECT_GT(partial, 8) << duziCaseName(design) << ": a moving hover changes a part of the ring";
        }
        // The original ring's plate is drawn first, kept and only moved: its pixels are copied.
        if (design == DuziThemeKind::original) {
            EXPECT_GT(copied, 0u) << "the plate is copied into the redrawn pixels";
        }
    }
}

TEST(DuziDamageFrames, AFanOpeningAndItsItemsHovered)
{
    for (const DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::ceramic, DuziThemeKind::halo}) {
        Ring ring(design);
        ring.addFan();
        std::vector<std::function<void()>> steps;
        steps.push_back([&ring] { ring.show(DuziSlotIndex{0, 0}); });
        // The fan arrives while the seat's hover looks still play out round the ring (halo's outlines
        // flashing in turn, its neighbours' light settling), then its items are hovered.
        for (int rest = 0; rest < 4; ++rest)
            steps.push_back([&ring] { ring.openFan(std::nullopt); });
        for (int item : {0, 1, 2, 4})
            steps.push_back([&ring, item] { ring.openFan(item); });
        expectFramesMatch(ring, std::string(duziCaseName(design)) + " fan", steps, 5);
    }
}

// A ring at rest whose pieces move by the clock alone (the console hub's pulse, chrome's living light,
// the sun's breath, the metal paint's light) is drawn at the ticks it asks for, and every frame equals
// the same frame drawn whole. Once settled, a tick redraws only the moving piece's pixels, not the
// whole ring its body (or the hub) once was as a kept picture: except the console's, whose halo sweeps out across
// the whole ring, so that its pixels are the ring's.
TEST(DuziDamageFrames, ClockworkOnARingAtRestRedrawsOnlyItself)
{
    struct Case {
        const char* name;
        DuziThemeKind design;
        bool metal;
        bool inPart; // a tick redraws part of the ring
        // The moving pieces lie outside the ring's kept pictures (the metal paint's seats still keep
        // their light inside theirs).
        bool outsideKept;
    };
    for (const Case& c : {Case{"console", DuziThemeKind::console, false, false, true}, Case{"chrome", DuziThemeKind::chrome, false, true, true},
                          Case{"solaris", DuziThemeKind::solaris, false, true, true},
                          Case{"metal paint", DuziThemeKind::original, true, true, false}}) {
        Ring ring(c.design);
        if (c.metal) {
            ring.config.appearance.palette = DuziPalette::metalV2;
            ring.show(std::nullopt);
        }
        DuziDesignEnvironment environment;
        LayerRenderer damaged, whole;
        FrameDamage kept;
        QImage image;
        double interval = 0;
        int ticks = 0;
        double largestShare = 0;
        for (int frame = 0; frame < 22; ++frame) {
            // Past the arrival, the tree asks for the next tick itself; it must ask for one at all.
            ring.scheduler.advance(frame < 4 ? 0.5 : interval);
            environment.mediaTime = ring.scheduler.now();
            environment.date = 8e8 + ring.scheduler.now();
            LayerTree tree = DuziViewBody::build(ring.state, ring.scheduler.now(), environment).tree;
            ASSERT_TRUE(tree.tickInterval) << c.name << ", frame " << frame;
            interval = *tree.tickInterval;
            if (frame >= 8 && c.outsideKept) {
                // No moving piece lies inside a kept picture of the ring's, which each tick would make
                // again whole (one that casts a shadow stays kept, so frames between ticks do not blur
                // the shadow again).
                const std::vector<std::vector<std::size_t>> places = DuziViewBody::tickedPlaces(ring.state);
                ASSERT_FALSE(places.empty()) << c.name << ", frame " << frame;
                for (const std::vector<std::size_t>& place : places) {
                    const std::vector<Layer>* level = &tree.layers;
                    for (std::size_t depth = 0; depth + 1 < place.size(); ++depth) {
                        ASSERT_LT(place[depth], level->size()) << c.name;
                        const GroupLayer* group = (*level)[place[depth]].group();
                        ASSERT_NE(group, nullptr) << c.name;
                        EXPECT_TRUE(group->key.empty() || group->shadow)
                            << c.name << ", frame " << frame << ": a moving piece is drawn inside " << group->key;
                        level = &group->children;
                    }
                }
            }
            const QImage expected = whole.renderImage(tree, 2);
            const FrameDamage::Change change = damaged.renderChanged(image, std::move(tree), 2, kept);
            const int largest = test::largestChannelDifference(image, expected);
            ASSERT_LE(largest, 1) << c.name << ", frame " << frame;
            if (frame < 8) continue; // the body settles into its kept pictures
            ++ticks;
            if (!c.inPart) continue;
            ASSERT_FALSE(change.whole) << c.name << ", frame " << frame << ": the whole ring was redrawn";
            qint64 area = 0;
            for (const QRect& r : change.rects) area += qint64(r.width()) * r.height();
            largestShare = std::max(largestShare, double(area) / (double(image.width()) * image.height()));
        }
        EXPECT_EQ(ticks, 14) << c.name;
        // The hub and the moons (or the rims of a metal ring) are a part of the ring's square.
        if (c.inPart) {
            EXPECT_LT(largestShare, c.metal ? 0.5 : 0.35) << c.name;
        }
    }
}

namespace {

// A ring at rest with the pointer on a seat (a solaris ring's orbits stop there), and its twin whose
// frames are built whole: the same ring, so the same kept pictures' names.
struct TwinRings {
    // The live solaris clock is the process's own: an earlier test may have left its drawn orbits far
    // behind their time, which frames half a second apart (a stall to the clock) never close.
    struct ClockReset {
        ClockReset() { SolarisClock::live().reset(); }
    } reset;
    Ring ticked, whole;

    TwinRings(DuziThemeKind design, bool metal) : ticked(design), whole(design, ticked.group)
    {
        for (Ring* ring : {&ticked, &whole}) {
            if (metal) ring->config.appearance.palette = DuziPalette::metalV2;
            ring->show(DuziSlotIndex{0, 3});
        }
    }
};

} // namespace

// A tick at rest draws only the pieces that move by the clock, into the last frame's tree: each ticked
// tree equals the tree a twin ring builds whole at the same moment, and its pixels drawn over the frame
// before equal that tree drawn whole. A change of the environment (the program goes to the background)
// is not a tick: the frame is then built whole.
TEST(DuziDamageFrames, ATickDrawsItsClockworkIntoTheLastTree)
{
    struct Case {
        const char* name;
        DuziThemeKind design;
        bool metal;
        int leastInPlace; // ticks drawn into the last tree at least
        int mostInPlace;
    };
    for (const Case& c : {Case{"console", DuziThemeKind::console, false, 10, 30}, Case{"chrome", DuziThemeKind::chrome, false, 10, 30},
                          Case{"solaris", DuziThemeKind::solaris, false, 10, 30}, Case{"metal paint", DuziThemeKind::original, true, 10, 30}}) {
        TwinRings twins(c.design, c.metal);
        Ring& ticked = twins.ticked;
        Ring& whole = twins.whole;
        DuziDesignEnvironment environment;
        LayerRenderer damaged, fresh;
        FrameDamage kept;
        QImage image;
        LayerTree tree;
        double interval = 0.5;
        int ticks = 0;
        for (int frame = 0; frame < 30; ++frame) {
            for (Ring* ring : {&ticked, &whole}) ring->scheduler.advance(frame < 8 ? 0.5 : interval); // the orbits come to rest
            // The solaris clock is the process's own: media time goes on from past any earlier test's.
            environment.mediaTime = 1e5 + ticked.scheduler.now();
            environment.date = 8e8 + ticked.scheduler.now();
            if (frame == 24) environment.appActive = false;
            const double t = ticked.scheduler.now();
            const bool tick = frame > 0 && DuziViewBody::tick(ticked.state, t, environment, tree);
            if (!tick) tree = DuziViewBody::build(ticked.state, t, environment).tree;
            ticks += tick ? 1 : 0;
            const LayerTree expected = DuziViewBody::build(whole.state, t, environment).tree;
            ASSERT_TRUE(tree == expected) << c.name << ", frame " << frame << (tick ? " (ticked)" : "");
            if (frame == 24) {
                EXPECT_FALSE(tick) << c.name << ": the environment changed, yet the frame was ticked";
            }
            ASSERT_TRUE(tree.tickInterval || frame >= 24) << c.name << ", frame " << frame;
            interval = tree.tickInterval.value_or(0.25);
            LayerTree drawn = tree;
            damaged.renderChanged(image, std::move(drawn), 2, kept);
            ASSERT_LE(test::largestChannelDifference(image, fresh.renderImage(expected, 2)), 1) << c.name << ", frame " << frame;
        }
        // Once the ring settled, the ticks until the program left the front were drawn in place.
        EXPECT_GE(ticks, c.leastInPlace) << c.name;
        EXPECT_LE(ticks, c.mostInPlace) << c.name;
    }
}

// The ticks of a ring at rest drawn into the frame on screen, as its widget draws them (only the
// redrawn pieces' pixels drawn again): every frame equals the twin ring's frame at that moment drawn
// whole, and so do the ticks after the pointer moved to another seat, which is built whole over the
// ticked frame.
TEST(DuziDamageFrames, TicksDrawnIntoTheFrameOnScreenMatchTheRingDrawnWhole)
{
    struct Case {
        const char* name;
        DuziThemeKind design;
        bool metal;
    };
    for (const Case& c : {Case{"console", DuziThemeKind::console, false}, Case{"chrome", DuziThemeKind::chrome, false},
                          Case{"solaris", DuziThemeKind::solaris, false}, Case{"metal paint", DuziThemeKind::original, true}}) {
        TwinRings twins(c.design, c.metal);
        Ring& ticked = twins.ticked;
        Ring& whole = twins.whole;
        DuziDesignEnvironment environment;
        LayerRenderer damaged, fresh;
        FrameDamage kept;
        QImage image;
        double interval = 0.5;
        int before = 0, after = 0; // ticks drawn in place before and after the pointer moved
        bool changed = true;       // the ring's state changed since its last frame
        for (int frame = 0; frame < 40; ++frame) {
            for (Ring* ring : {&ticked, &whole}) ring->scheduler.advance(frame < 8 ? 0.5 : interval);
            if (frame == 16) {
                for (Ring* ring : {&ticked, &whole}) ring->show(DuziSlotIndex{0, 5});
                changed = true;
            }
            environment.mediaTime = 1e5 + ticked.scheduler.now();
            environment.date = 8e8 + ticked.scheduler.now();
            const double t = ticked.scheduler.now();
            const LayerTree expected = DuziViewBody::build(whole.state, t, environment).tree;
            bool inPlace = false;
            if (!changed && DuziViewBody::ticks(ticked.state, environment, *kept.keptTree())) {
                const FrameDamage::InPlace tick{DuziViewBody::tickedPlaces(ticked.state),
                                                [&](LayerTree& tree) { DuziViewBody::tick(ticked.state, t, environment, tree); }};
                inPlace = damaged.renderTicked(image, 2, kept, tick).has_value();
            }
            if (!inPlace) damaged.renderChanged(image, DuziViewBody::build(ticked.state, t, environment).tree, 2, kept);
            changed = false;
            (frame < 16 ? before : after) += inPlace ? 1 : 0;
            ASSERT_TRUE(*kept.keptTree() == expected) << c.name << ", frame " << frame << (inPlace ? " (in place)" : "");
            ASSERT_LE(test::largestChannelDifference(image, fresh.renderImage(expected, 2)), 1)
                << c.name << ", frame " << frame << (inPlace ? " (in place)" : "");
            interval = expected.tickInterval.value_or(0.25);
        }
        EXPECT_GE(before, 5) << c.name;
        EXPECT_GE(after, 5) << c.name;
    }
}
