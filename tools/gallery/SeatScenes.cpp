/*
 * Draws a design's ring in a chosen glass, paint and hover state, or partway through its opening,
 * by driving the view as a panel would. A scene description becomes a group and a configuration,
 * which go through the handlers into a view state. Frames are then built on a fake clock until the
 * wanted moment, and the last tree is returned over a backdrop. Earlier builds are made only for
 * what they leave in the state, so their trees are dropped. The order is update, a first build,
 * appear, then the timed frames.
 */
#include "SeatScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewState.h"
#include "model/DuziCaseNames.h"

#include <string>

namespace vorn {

namespace {

// Solaris gets one layer of eight slots, the other designs a layer of eight and one of six. The
// title counter runs on across layers, so the second layer starts at "Maps" and ends at "Games",
// the fourteenth title.
DuziGroup seatRing(DuziThemeKind design)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    const char* titles[] = {"Files", "Terminal", "Browser", "Mail", "Music", "Notes", "Photos", "Calendar",
                            "Maps", "Clock", "Chat", "Code", "Books", "Games"};
    int n = 0;
    const std::vector<int> counts = design == DuziThemeKind::solaris ? std::vector<int>{8} : std::vector<int>{8, 6};
    for (int count : counts) {
        DuziLayer layer;
        for (int i = 0; i < count; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = titles[n++ % 14];
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
    }
    return group;
}

const char* glassName(DuziGlassKind glass)
{
    switch (glass) {
    case DuziGlassKind::frost: return "frost";
    case DuziGlassKind::liquid: return "liquid";
    default: return "none";
    }
}

} // namespace

LayerTree seatSceneTree(const SeatScene& scene)
{
    // Clock, kit and state are local, so no scene inherits time or animation progress from one
    // drawn before it.
    FakeScheduler scheduler(100);
    DuziDesignKit pieces;
    DuziViewState state(DuziViewServices{scheduler, pieces});
    state.setColourScheme(scene.dark ? DuziColourScheme::dark : DuziColourScheme::light);
    const DuziGroup group = seatRing(scene.design);
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(scene.design);
    config.appearance.palette = scene.dark ? DuziPalette::dark : DuziPalette::light;
    // Two flags carry three kinds: none clears both, frost sets only the first, liquid sets both.
    config.appearance.liquidGlass = scene.glass != DuziGlassKind::none;
    config.appearance.trueLiquidGlass = scene.glass == DuziGlassKind::liquid;
    // Motion runs only for an arriving scene; otherwise the ring would still be opening when
    // drawn.
    config.motion.enabled = scene.arriving.has_value();
    const std::optional<DuziSlotIndex> hovered = scene.hover ? std::optional<DuziSlotIndex>(DuziSlotIndex{0, 0}) : std::nullopt;
    DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
    DuziViewBody::build(state, scheduler.now()); // the first frame, before the ring appears
    DuziViewHandlers::appear(state);
    double t = scheduler.now();
    if (scene.arriving) {
        // Draw every frame up to the moment, as the panel does, so each seat has started its arrival.
        for (double at = 0; at < *scene.arriving; at += 1.0 / 60) {
            scheduler.advance(1.0 / 60);
            DuziViewBody::build(state, scheduler.now());
        }
        t = scheduler.now();
    } else {
        // The ring is drawn at rest before the hover is set, so the hover arrives as a change to a
        // settled ring. An arriving scene never reaches this branch and ignores its hover flag.
        scheduler.advance(2);
        DuziViewBody::build(state, scheduler.now());
        if (hovered) DuziViewHandlers::update(state, DuziView::live(group, config, hovered));
        // Hover looks spring in: draw the moment they have settled.
        for (int i = 0; i < 60; ++i) {
            // Sixty steps make one second, built frame by frame so the springs advance as they
            // would on screen. Scenes without hover take the same steps.
            scheduler.advance(1.0 / 60);
            DuziViewBody::build(state, scheduler.now());
        }
        t = scheduler.now();
    }
    LayerTree tree = DuziViewBody::build(state, t).tree;
    GroupLayer background;
    background.children.push_back(ShapeLayer{Path::rect({0, 0, tree.size.x, tree.size.y}),
                                             Fill(scene.dark ? Rgba{0.2, 0.24, 0.3, 1} : Rgba{0.8, 0.84, 0.9, 1}), std::nullopt});
    // Inserted at the front, because layers listed first lie beneath the later ones.
    tree.layers.insert(tree.layers.begin(), Layer(std::move(background)));
    tree.animating = false;
    tree.tickInterval.reset();
    return tree;
}

void addSeatScenes(SceneRegistry& registry)
{
    for (DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                 DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris}) {
        const std::string name = std::string(duziCaseName(design));
        // Three glasses, two paints and two hover states give twelve scenes, and the arriving one
        // makes thirteen per design. Each part of the name must keep to lower-case letters, digits
        // and hyphens, or the registry refuses the scene.
        for (DuziGlassKind glass : {DuziGlassKind::none, DuziGlassKind::frost, DuziGlassKind::liquid})
            for (bool dark : {false, true})
                for (bool hover : {false, true}) {
                    GalleryScene scene;
                    scene.name = "ring-seats-" + name + "-" + glassName(glass) + "-" + (dark ? "dark" : "light") + (hover ? "-hover" : "");
                    scene.summary = "Seats and plate of " + name + ", glass " + glassName(glass) + (dark ? ", dark" : ", light") +
                                    (hover ? ", first seat hovered" : ", at rest");
                    const SeatScene wanted{design, glass, dark, hover, std::nullopt};
                    // The description is copied into the closure, since the local is gone by the
                    // time the scene is built.
                    scene.build = [wanted](double) { return seatSceneTree(wanted); };
                    registry.add(std::move(scene));
                }
        GalleryScene arriving;
        arriving.name = "ring-seats-" + name + "-arriving";
        arriving.summary = "The " + name + " ring 0.12 s into its opening, dark paint";
        // The fields are filled by position: no glass, dark paint, no hover, 0.12 s after opening.
        const SeatScene wanted{design, DuziGlassKind::none, true, false, 0.12};
        arriving.build = [wanted](double) { return seatSceneTree(wanted); };
        registry.add(std::move(arriving));
    }
}

} // namespace vorn
