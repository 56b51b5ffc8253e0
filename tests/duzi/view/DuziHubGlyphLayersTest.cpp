#include "IconFakes.h"
#include "ViewFixture.h"

#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziSlotGlyph.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

std::vector<Shadow> shadowsIn(const Layer& layer)
{
    std::vector<Shadow> out;
    std::function<void(const Layer&)> walk = [&](const Layer& l) {
        if (const GroupLayer* g = l.group()) {
            if (g->shadow) out.push_back(*g->shadow);
            for (const Layer& child : g->children) walk(child);
        }
    };
    walk(layer);
    return out;
}

bool hasShadowOpacity(const std::vector<Shadow>& shadows, double alpha)
{
    for (const Shadow& s : shadows)
        if (std::abs(s.colour.alpha - alpha) < 1e-9) return true;
    return false;
}

} // namespace

TEST(DuziHubGlyphLayers, GlowIdentityFollowsTheSeatTheHubAndNothing)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    const struct {
        std::optional<DuziSlotIndex> hovered;
        bool hub;
        const char* identity;
    } cases[] = {{DuziSlotIndex{0, 2}, false, "0.2"}, {DuziSlotIndex{0, 3}, false, "0.3"}, {std::nullopt, true, "centre"},
                 {std::nullopt, false, "none"}};
    for (const auto& c : cases) {
        DuziView view = DuziView::live(group, config, c.hovered);
        view.isCentreHovered = c.hub;
        world.show(view);
        EXPECT_EQ(DuziHubGlyphLayers::glowIdentity(world.context()), c.identity);
    }
    DuziView preview = DuziView::preview(group, config);
    preview.selected = DuziSlotIndex{0, 4};
    world.show(preview);
    EXPECT_EQ(DuziHubGlyphLayers::glowIdentity(world.context()), "0.4") << "the preview's selected slot";
}

TEST(DuziHubGlyphLayers, EchoWeightsGrowWithDistanceAroundTheRing)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::halo);
    world.show(DuziView::live(group, config, DuziSlotIndex{0, 0}));
    const auto seats = DuziHubGlyphLayers::echoSeats(world.context());
    ASSERT_EQ(seats.size(), 5u);
    const double expected[] = {0.49, 0.60, 0.71, 0.60, 0.49}; // slots 1..5: distance 1, 2, 3, 2, 1
    for (std::size_t i = 0; i < seats.size(); ++i) EXPECT_NEAR(seats[i].second, expected[i], 1e-9) << i;

    DuziView hub = DuziView::live(group, config, std::nullopt);
    hub.isCentreHovered = true;
    world.show(hub);
    const auto all = DuziHubGlyphLayers::echoSeats(world.context());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_NEAR(all[0].second, 0.38, 1e-9) << "the top seat";
    EXPECT_NEAR(all[3].second, 0.68, 1e-9) << "the bottom seat";

    world.show(DuziView::live(group, config, DuziSlotIndex{DuziSlotIndex::expansionLayer, 0}));
    EXPECT_TRUE(DuziHubGlyphLayers::echoSeats(world.context()).empty()) << "a fan item has no echo";
}

TEST(DuziHubGlyphLayers, CloseGlyphInkAndEdge)
{
    constexpr Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const struct {
        const char* what;
        DuziThemeKind design;
        bool frost, liquid;
        DuziColourScheme scheme;
        bool hub;
        DuziHoverLook look;
        std::optional<Rgba> ink; // none: the paint's hub ink
        Rgba edge;
    } cases[] = {
        {"plain dark", DuziThemeKind::original, false, false, DuziColourScheme::dark, false, DuziHoverLook::glow, std::nullopt, black},
        {"plain light", DuziThemeKind::original, false, false, DuziColourScheme::light, false, DuziHoverLook::glow, std::nullopt, white},
        {"liquid light", DuziThemeKind::original, false, true, DuziColourScheme::light, false, DuziHoverLook::glow, white, black},
        {"frost light", DuziThemeKind::original, true, false, DuziColourScheme::light, false, DuziHoverLook::glow, std::nullopt, white},
        {"light obsidian at rest", DuziThemeKind::obsidian, false, false, DuziColourScheme::light, false, DuziHoverLook::gem, black, white},
        {"light obsidian hovered", DuziThemeKind::obsidian, false, false, DuziColourScheme::light, true, DuziHoverLook::gem, white, black},
        {"light halo glow hovered", DuziThemeKind::halo, false, false, DuziColourScheme::light, true, DuziHoverLook::glow, black, white},
    };
    for (const auto& c : cases) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design);
        config.appearance.liquidGlass = c.frost;
        config.appearance.trueLiquidGlass = c.liquid;
        config.appearance.hoverLook = c.look;
        world.state->setColourScheme(c.scheme);
        DuziView view = DuziView::live(group, config, std::nullopt);
        view.isCentreHovered = c.hub;
        world.show(view);
        const auto context = world.context();
        const auto [ink, edge] = DuziHubGlyphLayers::closeInkAndEdge(context);
        EXPECT_EQ(ink, c.ink.value_or(context.paint().hubInk)) << c.what;
        EXPECT_EQ(edge, c.edge) << c.what;
    }
}

TEST(DuziHubGlyphLayers, FocusGlowsKeepTheirFloorsWithoutGloss)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    config.appearance.hoverLook = DuziHoverLook::focus;
    config.appearance.hoverGloss = 0;
    DuziView view = DuziView::live(group, config, std::nullopt);
    view.isCentreHovered = true;
    world.show(view);
    const auto closeShadows = shadowsIn(DuziHubGlyphLayers::closeGlyph(world.context()));
    EXPECT_TRUE(hasShadowOpacity(closeShadows, 0.0425));
    EXPECT_TRUE(hasShadowOpacity(closeShadows, 0.0225));

    IconWorld icons;
    DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(world.context(), {0, 0}, group.layers[0].slots[0]);
    glyph.isHovered = true;
    const auto glyphShadows = shadowsIn(glyph.content(icons.caches, world.pieces));
    EXPECT_TRUE(hasShadowOpacity(glyphShadows, 0.0425));
    EXPECT_TRUE(hasShadowOpacity(glyphShadows, 0.0225));

    config.appearance.hoverLook = DuziHoverLook::prism;
    view.config = config;
    world.show(view);
    for (const Shadow& s : shadowsIn(DuziHubGlyphLayers::closeGlyph(world.context())))
        if (s.radius == 0) EXPECT_EQ(s.colour.alpha, 0) << "no prism fringes without gloss";
}

TEST(DuziHubGlyphLayers, TheHubIsAnAccessibleCloseButton)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    bool closed = false;
    DuziView view = DuziView::live(group, configWith(group), std::nullopt);
    view.onClose = [&] { closed = true; };
    world.show(view);
    const DuziViewFrame frame = DuziViewBody::build(*world.state, world.scheduler.now());
    bool found = false;
    for (const auto& element : frame.elements)
        if (element.label == "Close the ring" && element.role == DuziAccessibleElement::Role::button && element.action) {
            element.action();
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(closed);
}

TEST(DuziHubGlyphLayers, ARingDrawnBeforeItAppearsReadsNoIconWhenHoveredLater)
{
    IconWorld icons;
    DuziIconCaches& shared = DuziIconCaches::shared();
    shared.setSource(icons.source);
    shared.setPieces(icons.tracer);
    shared.setMarkFolder(std::nullopt);
    shared.purgeIconCaches();
    ViewWorld world;
    DuziGroup group = ring({4});
    group.layers[0].slots[0].icon = DuziIcon::file(icons.folder.file("Editor.desktop"));
    group.layers[0].slots[1].icon = DuziIcon::flat(icons.folder.file("Player.desktop"));
    DuziConfiguration config = configWith(group);
    config.iconColour = DuziIconColour::onHover; // hovered glyphs need their colour images too
    world.show(DuziView::live(group, config, std::nullopt));
    DuziHubGlyphLayers::glyphLayer(world.context()); // the panel's prewarm draws the ring once, unseen
    const int calls = icons.source->iconCalls;
    const int traces = icons.tracer->traces;
    EXPECT_GT(calls, 0);

    world.state->hasAppeared = true;
    for (int seat = 0; seat < 2; ++seat) {
        world.show(DuziView::live(group, config, DuziSlotIndex{0, seat}));
        DuziHubGlyphLayers::glyphLayer(world.context());
    }
    EXPECT_EQ(icons.source->iconCalls, calls);
    EXPECT_EQ(icons.tracer->traces, traces);
    shared.setSource(nullptr);
    shared.setPieces(nullptr);
    shared.purgeIconCaches();
}
