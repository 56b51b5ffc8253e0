#include "HubScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziCloseGlyph.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"

namespace vorn {

namespace {

enum class Paint { light, dark, metal };

const char* paintName(Paint p) { return p == Paint::light ? "light" : p == Paint::dark ? "dark" : "metal"; }

// The middle of a ring of six slots, hovered or not, settled.
LayerTree hubScene(DuziThemeKind design, DuziGlassKind glass, Paint paint, bool hovered)
{
    static FakeScheduler scheduler;
    static DuziDesignKit kit;
    DuziViewState state(DuziViewServices{scheduler, kit});
    state.setColourScheme(paint == Paint::light ? DuziColourScheme::light : DuziColourScheme::dark);
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    DuziLayer layer;
    for (const char* title : {"Files", "Terminal", "Browser", "Mail", "Music", "Notes"}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = title;
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(design);
    config.appearance.palette = paint == Paint::metal ? DuziPalette::metalV2 : paint == Paint::light ? DuziPalette::light : DuziPalette::dark;
    config.appearance.liquidGlass = glass == DuziGlassKind::frost;
    config.appearance.trueLiquidGlass = glass == DuziGlassKind::liquid;
    config.motion.enabled = false;
    DuziView view = DuziView::live(group, config, std::nullopt);
    view.isCentreHovered = hovered;
    DuziViewHandlers::update(state, view);
    DuziViewHandlers::appear(state);
    DuziViewBody::build(state, scheduler.now()); // the hover levels start here
    scheduler.advance(2);
    LayerTree tree = DuziViewBody::build(state, scheduler.now()).tree;
    GroupLayer background;
    background.children.push_back(ShapeLayer{Path::rect({0, 0, tree.size.x, tree.size.y}),
                                             Fill(paint == Paint::light ? Rgba{0.8, 0.84, 0.9, 1} : Rgba{0.2, 0.24, 0.3, 1}),
                                             std::nullopt});
    tree.layers.insert(tree.layers.begin(), Layer(std::move(background)));
    tree.animating = false;
    tree.tickInterval.reset();
    return tree;
}

LayerTree closeScene(DuziThemeKind design, const std::string& pose)
{
    DuziCloseGlyph glyph;
    glyph.design = design;
    glyph.ink = {1, 1, 1, 1};
    glyph.edge = {0, 0, 0, 1};
    glyph.reach = 5.5 * 6;
    glyph.lineWidth = 1.8 * 6;
    glyph.arrived = pose != "hidden";
    glyph.closing = pose == "closing";
    glyph.isHovered = pose == "hovered";
    LayerTree tree;
    tree.size = {160, 160};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 160, 160}), Fill(Rgba{0.16, 0.17, 0.2, 1}), std::nullopt});
    tree.layers.push_back(ShapeLayer{Path::circle({80, 80}, 60), Fill(Rgba{0.09, 0.09, 0.1, 1}), std::nullopt});
    tree.layers.push_back(glyph.layer({80, 80}));
    return tree;
}

} // namespace

void addHubScenes(SceneRegistry& registry)
{
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names) {
        const DuziThemeKind design = *duziCaseNamed<DuziThemeKind>(name);
        for (const DuziGlassKind glass : {DuziGlassKind::none, DuziGlassKind::frost, DuziGlassKind::liquid})
            for (const Paint paint : {Paint::light, Paint::dark, Paint::metal})
                for (const bool hovered : {false, true}) {
                    GalleryScene scene;
                    scene.name = "hub-" + std::string(name) + "-" + std::string(duziCaseName(glass)) + "-" + paintName(paint) +
                                 (hovered ? "-hovered" : "-rest");
                    scene.summary = "The hub of " + std::string(name) + ", " + std::string(duziCaseName(glass)) + " glass, " +
                                    paintName(paint) + " paint, " + (hovered ? "hovered" : "at rest");
                    scene.build = [design, glass, paint, hovered](double) { return hubScene(design, glass, paint, hovered); };
                    registry.add(std::move(scene));
                }
        if (design == DuziThemeKind::solaris) continue; // it takes the original's close glyph
        for (const char* pose : {"hidden", "rest", "hovered", "closing"}) {
            GalleryScene scene;
            scene.name = "close-" + std::string(name) + "-" + pose;
            scene.summary = "The close glyph of " + std::string(name) + ", " + pose;
            scene.build = [design, pose = std::string(pose)](double) { return closeScene(design, pose); };
            registry.add(std::move(scene));
        }
    }
}

} // namespace vorn
