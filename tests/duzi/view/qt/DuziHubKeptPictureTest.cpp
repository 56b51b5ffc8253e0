// The hub kept as a few pictures while its hover moves: the same pixels as drawing it afresh at every
// instant, and nothing drawn afresh once its pictures have been seen.
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziCoreStack.h"
#include "duzi/view/DuziHub.h"
#include "duzi/view/DuziHubKeptPicture.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"
#include "ImageDifference.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

struct Look {
    DuziThemeKind design;
    DuziPalette palette;
    bool frost = false;
};

struct HubRing {
    FakeScheduler scheduler{10};
    DuziDesignKit pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    DuziConfiguration config;

    explicit HubRing(const Look& look)
    {
        application();
        group.id = Uuid::random();
        group.name = "Main";
        DuziLayer layer;
        for (int i = 0; i < 8; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = "App";
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
        config.groups = {group};
        config.appearance = DuziAppearance::standard(look.design);
        config.appearance.palette = look.palette;
        config.appearance.liquidGlass = look.frost;
        config.scale = 2;
        state.setColourScheme(look.palette == DuziPalette::light ? DuziColourScheme::light : DuziColourScheme::dark);
        hover(false);
        DuziViewHandlers::appear(state);
        scheduler.advance(2);
    }
    void hover(bool onHub)
    {
        DuziView view = DuziView::live(group, config, std::nullopt);
        view.isCentreHovered = onHub;
        DuziViewHandlers::update(state, std::move(view));
    }
    DuziViewContext context() { return DuziViewContext::make(*state.view(), state, scheduler.now()); }
    std::optional<Shadow> shadow(const DuziViewContext& c) const
    {
        return DuziCoreStack::hubCastsShadow(c) ? std::optional<Shadow>(Shadow{Rgba{0, 0, 0, 0.5}, 5 * c.scale(), {0, 2}})
                                                : std::nullopt;
    }
    double shadeDiameter(const DuziViewContext& c) const
    {
        const double h = DuziCoreStack::hubDiameter(c);
        return c.design() == DuziThemeKind::dial ? h + 8 * c.scale() : h;
    }
    LayerTree kept(const DuziViewContext& c) const
    {
        return tree(c, DuziHubKeptPicture::build(c, DuziCoreStack::hubDiameter(c), shadeDiameter(c), shadow(c)));
    }
    // The hub drawn in one piece at the live levels, shadow and all.
    LayerTree fresh(const DuziViewContext& c) const
    {
        GroupLayer hub;
        hub.children.push_back(DuziHub::hubBody(c, DuziCoreStack::hubDiameter(c), c.look.appearance.centreGlass));
        if (auto shade = DuziHub::hubShade(c, shadeDiameter(c))) hub.children.push_back(std::move(*shade));
        hub.shadow = shadow(c);
        hub.key = "freshHub"; // the ring keeps its hub, so its raster is what it shows
        return tree(c, std::move(hub));
    }
    static LayerTree tree(const DuziViewContext& c, Layer hub)
    {
        LayerTree t;
        t.size = {c.geometry.frameSize(), c.geometry.frameSize()};
        t.layers.push_back(std::move(hub));
        return t;
    }
};

const Look looks[] = {
    {DuziThemeKind::original, DuziPalette::dark},  {DuziThemeKind::original, DuziPalette::light},
    {DuziThemeKind::obsidian, DuziPalette::dark},  {DuziThemeKind::obsidian, DuziPalette::light},
    {DuziThemeKind::console, DuziPalette::dark},   {DuziThemeKind::ceramic, DuziPalette::dark},
    {DuziThemeKind::halo, DuziPalette::light},     {DuziThemeKind::chrome, DuziPalette::dark},
    {DuziThemeKind::original, DuziPalette::dark, true}, {DuziThemeKind::dial, DuziPalette::light},
};

} // namespace

// At instants through a hover and a leave (the press, the rim and sheen fades, a spring's overshoot),
// the kept pictures draw what the hub drawn afresh draws, within two levels of a channel but for the
// edge pixels a resampled press moves.
TEST(DuziHubKeptPicture, DrawsTheLiveHubThroughAHoverAndALeave)
{
    for (const Look& look : looks) {
        HubRing ring(look);
        LayerRenderer renderer;
        LayerRenderer reference;
        ring.kept(ring.context()); // a frame at rest, so the hover moves from it
        const double instants[] = {0, 1.0 / 60, 0.05, 0.1, 0.2, 0.3, 0.45, 0.7, 1.2};
        for (const bool onHub : {true, false}) {
            ring.hover(onHub);
            double at = 0;
            for (const double instant : instants) {
                ring.scheduler.advance(instant - at);
                at = instant;
                const DuziViewContext c = ring.context();
                const QImage kept = renderer.renderImage(ring.kept(c), 2);
                const QImage fresh = reference.renderImage(ring.fresh(c), 2);
                EXPECT_LE(test::differingShare(kept, fresh, 2), 0.08)
                    << duziCaseName(look.design) << (look.palette == DuziPalette::light ? " light" : " dark")
                    << (look.frost ? " frost" : "") << (onHub ? " hovering " : " leaving ") << instant << " s";
            }
        }
    }
}

// Once a hover and a leave have been drawn, the next ones only composite the hub's kept pictures: its
// blurred shadow and sheen are not drawn again on any frame.
TEST(DuziHubKeptPicture, AWarmedHubHoverRasterisesNothing)
{
    // Left out: chrome, console and dark obsidian, whose hub pieces draw hover motions of their own, and a
    // frosted plate, which keeps its size while the face in it is pressed, so the press stays drawn.
    const Look kept[] = {{DuziThemeKind::original, DuziPalette::dark}, {DuziThemeKind::original, DuziPalette::light},
                         {DuziThemeKind::obsidian, DuziPalette::light}, {DuziThemeKind::ceramic, DuziPalette::dark},
                         {DuziThemeKind::halo, DuziPalette::light},     {DuziThemeKind::dial, DuziPalette::light}};
    for (const Look& look : kept) {
        HubRing ring(look);
        LayerRenderer renderer;
        const auto turn = [&](bool onHub) {
            ring.hover(onHub);
            for (int frame = 0; frame < 45; ++frame) {
                ring.scheduler.advance(1.0 / 60);
                renderer.renderImage(ring.kept(ring.context()), 2);
            }
        };
        for (const bool onHub : {true, false, true, false}) turn(onHub);
        const std::uint64_t before = renderer.statistics().rasterised;
        for (const bool onHub : {true, false}) turn(onHub);
        EXPECT_EQ(renderer.statistics().rasterised - before, 0u)
            << duziCaseName(look.design) << (look.palette == DuziPalette::light ? " light" : " dark") << (look.frost ? " frost" : "");
    }
}

