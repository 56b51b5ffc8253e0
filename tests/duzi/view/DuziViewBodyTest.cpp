#include "ViewFixture.h"

#include "duzi/view/DuziCoreStack.h"
#include "duzi/view/DuziViewBody.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;
using namespace vorn::test;

namespace {

const DuziThemeKind designs[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                 DuziThemeKind::ceramic,  DuziThemeKind::halo,   DuziThemeKind::console,
                                 DuziThemeKind::dial,     DuziThemeKind::solaris};

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Names must appear in this relative order whenever present.
const std::vector<std::string> stackOrder{"body", "dialTicks", "signatureOverlay", "fan", "hoverGlow", "sunkRimLight",
                                          "haloEcho", "haloSpill", "selectedHighlight", "consoleFanRail", "glyphs",
                                          "fanGlyphs", "dialMarker", "closeGlyph", "removeButton", "dragGhost",
                                          "removeBadge", "slotLabels"};
const std::vector<std::string> coreOrder{"solarisTrace", "plate", "ceramicMetalEdge", "obsidianSweep", "seats",
                                         "seatMetalEdge", "hub", "haloCentreLight"};

void expectOrdered(const std::vector<std::string>& names, const std::vector<std::string>& order)
{
    std::size_t at = 0;
    for (const auto& name : names) {
        const auto found = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), name);
        ASSERT_NE(found, order.end()) << name << " out of order";
        at = static_cast<std::size_t>(found - order.begin()) + 1;
    }
}

} // namespace

TEST(DuziViewBody, LayersPresentAndOrderedForEveryDesignMotionAndHost)
{
    for (DuziThemeKind design : designs)
        for (bool motion : {true, false})
            for (bool preview : {false, true}) {
                ViewWorld world;
                DuziGroup group = ring({6, 6});
                DuziConfiguration config = configWith(group, design, motion);
                config.appearance.showsSlotLabels = true;
                config.appearance.hoverLook = DuziHoverLook::glow;
                world.show(preview ? DuziView::preview(group, config) : DuziView::live(group, config, DuziSlotIndex{0, 1}));
                DuziViewHandlers::appear(*world.state);
                world.scheduler.runPending();
                const DuziViewFrame frame = DuziViewBody::build(*world.state, world.scheduler.now());
                const std::string where = std::string(duziCaseName(design)) + (motion ? " motion" : " still") +
                                          (preview ? " preview" : " live");
                expectOrdered(frame.stack, stackOrder);
                expectOrdered(frame.core, coreOrder);
                const auto& p = world.context().profile();
                EXPECT_TRUE(has(frame.stack, "body")) << where;
                EXPECT_TRUE(has(frame.stack, "closeGlyph")) << where;
                EXPECT_TRUE(has(frame.stack, "glyphs")) << where;
                EXPECT_EQ(has(frame.stack, "dialTicks"), design == DuziThemeKind::dial) << where;
                EXPECT_EQ(has(frame.stack, "signatureOverlay"),
                          motion && p.signature != DuziSignature::none && design != DuziThemeKind::solaris)
                    << where;
                EXPECT_EQ(has(frame.stack, "fan"), preview) << where; // no fan is open on the live ring
                EXPECT_EQ(has(frame.stack, "dialMarker"), design == DuziThemeKind::dial && motion && p.ratchetSteps >= 1) << where;
                const bool labelled = design == DuziThemeKind::original || design == DuziThemeKind::chrome ||
                                      design == DuziThemeKind::ceramic || design == DuziThemeKind::console ||
                                      design == DuziThemeKind::dial;
                EXPECT_EQ(has(frame.stack, "slotLabels"), labelled) << where;
                EXPECT_EQ(has(frame.core, "solarisTrace"), design == DuziThemeKind::solaris) << where;
                EXPECT_TRUE(has(frame.core, "plate")) << where;
                EXPECT_TRUE(has(frame.core, "seats")) << where;
                EXPECT_TRUE(has(frame.core, "hub")) << where;
                EXPECT_FALSE(has(frame.core, "ceramicMetalEdge")) << where;
                EXPECT_FALSE(has(frame.core, "seatMetalEdge")) << where;
                EXPECT_EQ(has(frame.core, "obsidianSweep"), design == DuziThemeKind::obsidian && !preview) << where;
                EXPECT_EQ(has(frame.core, "haloCentreLight"), design == DuziThemeKind::halo) << where;
                EXPECT_DOUBLE_EQ(frame.tree.size.x, world.context().geometry.frameSize());
            }
}

TEST(DuziViewBody, MetalEdgesOnlyWithTheMetalPalette)
{
    const struct {
        DuziThemeKind design;
        const char* edge;
    } cases[] = {{DuziThemeKind::ceramic, "ceramicMetalEdge"}, {DuziThemeKind::console, "seatMetalEdge"},
                 {DuziThemeKind::dial, "seatMetalEdge"}};
    for (const auto& c : cases) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design, false);
        config.appearance.palette = DuziPalette::metalV2;
        world.show(DuziView::live(group, config, std::nullopt));
        EXPECT_TRUE(has(DuziViewBody::build(*world.state, 0).core, c.edge)) << c.edge;
    }
}

TEST(DuziViewBody, HubShadowAndSizeRules)
{
    const struct {
        DuziThemeKind design;
        DuziPalette palette;
        bool liquid;
        bool shadow;
        double k;
    } cases[] = {
        {DuziThemeKind::original, DuziPalette::dark, false, true, 1},   {DuziThemeKind::original, DuziPalette::light, false, false, 1},
        {DuziThemeKind::chrome, DuziPalette::dark, false, false, 1},    {DuziThemeKind::ceramic, DuziPalette::dark, true, false, 1},
        {DuziThemeKind::ceramic, DuziPalette::dark, false, true, 1},    {DuziThemeKind::halo, DuziPalette::dark, false, true, 0.5},
        {DuziThemeKind::obsidian, DuziPalette::light, false, true, 0.62}, // painted dark, shrunk
    };
    for (const auto& c : cases) {
        ViewWorld world;
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design, false);
        config.appearance.palette = c.palette;
        config.appearance.liquidGlass = c.liquid;
        config.appearance.trueLiquidGlass = false;
        world.show(DuziView::live(group, config, std::nullopt));
        const DuziViewContext ctx = world.context();
        EXPECT_EQ(DuziCoreStack::hubCastsShadow(ctx), c.shadow) << static_cast<int>(c.design);
        EXPECT_DOUBLE_EQ(DuziCoreStack::hubDiameter(ctx), c.k * 2 * ctx.geometry.centerRadius) << static_cast<int>(c.design);
    }
}

TEST(DuziViewBody, AccessibilityNamesTheRingAndTheHubClosesIt)
{
    ViewWorld world;
    DuziGroup group = ring({6}, "Work");
    int closed = 0;
    DuziView view = DuziView::live(group, configWith(group), std::nullopt);
    view.onClose = [&] { ++closed; };
    world.show(view);
    const DuziViewFrame frame = DuziViewBody::build(*world.state, 0);
    ASSERT_EQ(frame.elements.size(), 8u); // the ring, its hub and its six seats
    EXPECT_EQ(frame.elements[0].label, DuziBrand::name + ", Work");
    EXPECT_EQ(frame.elements[1].label, "Close the ring");
    frame.elements[1].action();
    EXPECT_EQ(closed, 1);
}

TEST(DuziViewBody, StaticPiecesCarryKeysNamingRingLookAndScale)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::original, false), std::nullopt));
    const DuziViewFrame frame = DuziViewBody::build(*world.state, 0);
    std::vector<std::string> keys;
    std::function<void(const Layer&)> walk = [&](const Layer& layer) {
        if (const GroupLayer* g = layer.group()) {
            if (!g->key.empty()) keys.push_back(g->key);
            for (const Layer& child : g->children) walk(child);
        }
    };
    for (const Layer& layer : frame.tree.layers) walk(layer);
    const std::string id = group.id.toString();
    const auto count = [&](const std::string& prefix) {
        return std::count_if(keys.begin(), keys.end(), [&](const std::string& k) {
            return k.rfind(prefix, 0) == 0 && k.find(id) != std::string::npos && k.find("original.none.auto") != std::string::npos;
        });
    };
    EXPECT_EQ(count("plate|"), 1);
    EXPECT_EQ(count("seat|"), 6);
    EXPECT_EQ(count("hub|"), 1);
    EXPECT_EQ(count("close|"), 1);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()); // one subtree per key
}

TEST(DuziViewBody, TheConsoleHaloAsksForFramesWhileItPulses)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::console), std::nullopt));
    EXPECT_EQ(DuziViewBody::build(*world.state, 0).tree.tickInterval, 1.0 / 30.0);
    DuziDesignEnvironment still;
    still.reduceMotion = true;
    EXPECT_FALSE(DuziViewBody::build(*world.state, 0, still).tree.tickInterval);
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::original), std::nullopt));
    EXPECT_FALSE(DuziViewBody::build(*world.state, 0).tree.tickInterval);
}
