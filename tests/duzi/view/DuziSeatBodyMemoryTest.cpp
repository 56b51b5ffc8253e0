#include "ViewFixture.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziSeatBodyMemory.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziWatchedPieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vorn;
using namespace vorn::test;

namespace {

// A ring drawn with the designs' own pieces. Two of them over one group and configuration, one that keeps
// its seats' bodies and one that builds every body afresh, must build the same trees frame by frame.
struct KitRing {
    FakeScheduler scheduler{100};
    DuziDesignKit pieces;
    std::unique_ptr<DuziViewState> state = std::make_unique<DuziViewState>(DuziViewServices{scheduler, pieces});
    bool remembers = true;

    DuziSeatBodyMemory& memory() { return state->designStore().entry<DuziSeatBodyMemory>(duziSeatBodyMemoryName); }
    LayerTree frame(const DuziDesignEnvironment& environment = {})
    {
        if (!remembers) memory() = DuziSeatBodyMemory{};
        return DuziViewBody::build(*state, scheduler.now(), environment).tree;
    }
};

struct Twins {
    KitRing kept;
    KitRing fresh;
    Twins() { fresh.remembers = false; }

    template <typename Change>
    void both(Change change)
    {
        change(kept);
        change(fresh);
    }
    // Frames at the same moments from both; every pair must be the same tree.
    void expectSameFrames(int frames, double step, const std::string& where)
    {
        for (int i = 0; i < frames; ++i) {
            both([&](KitRing& ring) { ring.scheduler.advance(step); });
            ASSERT_EQ(kept.frame(), fresh.frame()) << where << ", frame " << i;
        }
    }
};

DuziConfiguration kitConfig(const DuziGroup& group, DuziThemeKind design)
{
    DuziConfiguration config = configWith(group, design);
    config.appearance.palette = DuziPalette::dark;
    return config;
}

} // namespace

TEST(DuziSeatBodyMemory, OpeningsBuildTheSameTreesAsFreshBodiesAndKeepTheSeatsThatHold)
{
    // Every design opening with its own effect and settling: a kept body is handed back only where a
    // fresh one would be the same, frame by frame. The halo's seats draw their charge squash, which
    // follows the clock: never kept.
    const struct {
        DuziThemeKind design;
        bool keeps;
    } cases[] = {{DuziThemeKind::console, true},  {DuziThemeKind::chrome, true},   {DuziThemeKind::dial, true},
                 {DuziThemeKind::ceramic, true},  {DuziThemeKind::obsidian, true}, {DuziThemeKind::solaris, true},
                 {DuziThemeKind::original, true}, {DuziThemeKind::halo, false}};
    for (const auto& c : cases) {
        const std::string where(duziCaseName(c.design));
        Twins twins;
        const DuziGroup group = ring({12, 12, 12});
        const DuziConfiguration config = kitConfig(group, c.design);
        twins.both([&](KitRing& ring) {
            ring.state->setColourScheme(DuziColourScheme::dark);
            DuziViewHandlers::update(*ring.state, DuziView::live(group, config, std::nullopt));
            DuziViewHandlers::appear(*ring.state);
            ring.scheduler.runPending();
        });
        twins.expectSameFrames(240, 1.0 / 120, where);
        if (c.keeps) {
            EXPECT_GT(twins.kept.memory().reused(), 36u * 100) << where;
        } else {
            EXPECT_EQ(twins.kept.memory().reused(), 0u) << where;
        }
        EXPECT_EQ(twins.fresh.memory().reused(), 0u) << where;
    }
}

TEST(DuziSeatBodyMemory, AChangedInputOrLevelBuildsTheSeatAgain)
{
    // A settled ring keeps every seat; each change below reaches a seat's body. The ring that keeps bodies
    // must build the same trees as the one that builds them afresh, through the change and after it
    // settles, and the change must show (a kept body handed back stale would hide it). The console's seats
    // fade a hover wash the pieces keep; the original glow's light and shrink in hover steps of their own.
    for (const DuziThemeKind design : {DuziThemeKind::console, DuziThemeKind::original}) {
        const DuziGroup group = ring({6, 6});
        const DuziConfiguration config = kitConfig(group, design);
        const struct {
            const char* name;
            std::function<void(KitRing&)> change;
            bool shows;
        } cases[] = {
            {"hover", [&](KitRing& r) { DuziViewHandlers::update(*r.state, DuziView::live(group, config, DuziSlotIndex{0, 2})); }, true},
            {"hover glow", [&](KitRing& r) {
                 DuziConfiguration glossy = config;
                 glossy.appearance.hoverGloss = config.appearance.hoverGloss * 0.5 + 0.3;
                 DuziViewHandlers::update(*r.state, DuziView::live(group, glossy, DuziSlotIndex{0, 2}));
             }, true},
            {"glass", [&](KitRing& r) {
                 DuziConfiguration glassy = config;
                 glassy.appearance.liquidGlass = true;
                 DuziViewHandlers::update(*r.state, DuziView::live(group, glassy, std::nullopt));
             }, true},
            {"scale", [&](KitRing& r) {
                 DuziConfiguration larger = config;
                 larger.scale = config.scale * 1.25;
                 DuziViewHandlers::update(*r.state, DuziView::live(group, larger, std::nullopt));
             }, true},
            {"slot", [&](KitRing& r) {
                 DuziGroup renamed = group;
                 renamed.layers[1].slots[3] = app("Another");
                 DuziConfiguration changed = config;
                 changed.groups = {renamed};
                 DuziViewHandlers::update(*r.state, DuziView::live(renamed, changed, std::nullopt));
             }, false},
            // A level the body reads, moved from outside it: the drag fade of one seat, at once.
            {"level", [](KitRing& r) { r.state->levels.insert_or_assign("seat|1.4|drag", Animated<double>(0.45)); }, true},
            {"level gone", [](KitRing& r) { r.state->levels.erase("seat|0.1|drag"); }, false},
        };
        for (const auto& c : cases) {
            Twins twins;
            twins.both([&](KitRing& ring) {
                ring.state->setColourScheme(DuziColourScheme::dark);
                DuziViewHandlers::update(*ring.state, DuziView::live(group, config, std::nullopt));
                DuziViewHandlers::appear(*ring.state);
                ring.scheduler.runPending();
                ring.scheduler.advance(3);
            });
            // A seat's first body reads a level it then makes: it is kept from its second frame on.
            twins.expectSameFrames(3, 1.0 / 120, std::string(duziCaseName(design)) + " " + c.name + " before");
            const std::uint64_t reused = twins.kept.memory().reused();
            EXPECT_GE(reused, 12u) << duziCaseName(design) << " " << c.name << ": a settled ring keeps its seats";
            const LayerTree before = twins.kept.frame();
            twins.both(c.change);
            const LayerTree changed = twins.fresh.frame();
            ASSERT_EQ(twins.kept.frame(), changed) << duziCaseName(design) << " " << c.name;
            if (c.shows) {
                EXPECT_NE(changed, before) << duziCaseName(design) << " " << c.name;
            }
            twins.expectSameFrames(90, 1.0 / 60, std::string(duziCaseName(design)) + " " + c.name + " after");
        }
    }
}

TEST(DuziSeatBodyMemory, AnEnvironmentBeyondItsClocksBuildsTheSeatAgain)
{
    // The clocks move every frame and a kept body draws nothing that follows them; anything else in the
    // frame's environment builds it again.
    KitRing ring;
    const DuziGroup group = test::ring({6});
    DuziViewHandlers::update(*ring.state, DuziView::live(group, kitConfig(group, DuziThemeKind::console), std::nullopt));
    DuziViewHandlers::appear(*ring.state);
    ring.scheduler.advance(3);
    DuziDesignEnvironment environment;
    ring.frame(environment);
    ring.frame(environment);
    const std::uint64_t built = ring.memory().built();
    environment.time += 1;
    environment.mediaTime += 1;
    environment.date += 1;
    ring.frame(environment);
    EXPECT_EQ(ring.memory().built(), built) << "the clocks alone";
    environment.reduceMotion = true;
    ring.frame(environment);
    EXPECT_EQ(ring.memory().built(), built + 6) << "another environment";
    environment.backdropOrigin = {3, 4};
    ring.frame(environment);
    EXPECT_EQ(ring.memory().built(), built + 12) << "another backdrop origin";
}

TEST(DuziSeatBodyMemory, EveryInputButTheCallbacksTellsSeatsApart)
{
    DuziWedgeView base;
    base.identity = "seat|0.0";
    base.cacheKey = "seat|key";
    const std::function<void(DuziWedgeView&)> changes[] = {
        [](DuziWedgeView& w) { w.action = app("Other"); },
        [](DuziWedgeView& w) { w.appearance.hoverGloss += 0.1; },
        [](DuziWedgeView& w) { w.title = "Other"; },
        [](DuziWedgeView& w) { w.side += 1; },
        [](DuziWedgeView& w) { w.isOnGlass = !w.isOnGlass; },
        [](DuziWedgeView& w) { w.isFan = !w.isFan; },
        [](DuziWedgeView& w) { w.fanPlate = !w.fanPlate; },
        [](DuziWedgeView& w) { w.fanFrame = Box{0, 0, 1, 1}; },
        [](DuziWedgeView& w) { w.isPreview = !w.isPreview; },
        [](DuziWedgeView& w) { w.bloomRadius += 1; },
        [](DuziWedgeView& w) { w.bloomColour = Rgba{1, 0, 0, 1}; },
        [](DuziWedgeView& w) { w.shape.outerRadius += 1; },
        [](DuziWedgeView& w) { w.theme = DuziThemeKind::console; },
        [](DuziWedgeView& w) { w.paint.isDark = !w.paint.isDark; },
        [](DuziWedgeView& w) { w.iconOffset.x += 1; },
        [](DuziWedgeView& w) { w.scale += 1; },
        [](DuziWedgeView& w) { w.isHovered = !w.isHovered; },
        [](DuziWedgeView& w) { w.isSelected = !w.isSelected; },
        [](DuziWedgeView& w) { w.hoverAnimation = Animation::linear(0.2); },
        [](DuziWedgeView& w) { w.liftAnimation = Animation::linear(0.2); },
        [](DuziWedgeView& w) { w.lifts = !w.lifts; },
        [](DuziWedgeView& w) { w.isDragging = !w.isDragging; },
        [](DuziWedgeView& w) { w.drawsGlyph = !w.drawsGlyph; },
        [](DuziWedgeView& w) { w.spotOnly = !w.spotOnly; },
        [](DuziWedgeView& w) { w.unzipShift += 1; },
        [](DuziWedgeView& w) { w.glyphTurn += 1; },
        [](DuziWedgeView& w) { w.glyphBoost += 1; },
        [](DuziWedgeView& w) { w.glyphAnimation = Animation::linear(0.2); },
        [](DuziWedgeView& w) { w.whiteArcPlain = !w.whiteArcPlain; },
        [](DuziWedgeView& w) { w.darkInk = !w.darkInk; },
        [](DuziWedgeView& w) { w.haloHoverConcept += 1; },
        [](DuziWedgeView& w) { w.identity += "x"; },
        [](DuziWedgeView& w) { w.beneath = Layer{}; },
        [](DuziWedgeView& w) { w.cacheKey += "x"; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        DuziWedgeView changed = base;
        changes[i](changed);
        EXPECT_FALSE(DuziSeatBodyMemory::sameInputs(base, changed)) << "change " << i;
    }
    DuziWedgeView called = base;
    called.onHover = [](bool) {};
    called.onActivate = [] {};
    EXPECT_TRUE(DuziSeatBodyMemory::sameInputs(base, called));
}

TEST(DuziSeatBodyMemory, OnlyDrawingsOfTheirParametersAndSettlingLevelsArePlain)
{
    EXPECT_TRUE(DuziWatchedPieces::plainView(DuziDialSeatHover{}));
    EXPECT_TRUE(DuziWatchedPieces::plainView(DuziChromeSeatHover{}));
    EXPECT_FALSE(DuziWatchedPieces::plainView(DuziMetalEdge{})); // follows the media clock
    EXPECT_FALSE(DuziWatchedPieces::plainView(DuziBootLamp{}));
    EXPECT_TRUE(DuziWatchedPieces::plainModifier(HaloGlassSquashLayers{}));
    HaloChargeSquashSmooth squash;
    EXPECT_TRUE(DuziWatchedPieces::plainModifier(squash));
    squash.enabled = true; // keeps its own state and reads the clock
    EXPECT_FALSE(DuziWatchedPieces::plainModifier(squash));
    EXPECT_FALSE(DuziWatchedPieces::plainModifier(DuziGlassChrome{}));
}
