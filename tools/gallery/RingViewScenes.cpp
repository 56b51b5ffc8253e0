/*
 * Registers one still scene for each pairing of eight designs with light and dark paint, sixteen
 * in all. Nothing is drawn at registration: each scene stores a closure that runs the view code
 * when it is called. That closure fills a configuration, passes it through the view handlers,
 * builds one layer tree and puts a backdrop under it.
 */
#include "RingViewScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"

#include <memory>

namespace vorn {

namespace {

LayerTree ringAtRest(DuziThemeKind design, DuziPalette palette)
{
    // One ring of eight slots, shown and settled, nothing hovered.
    static FakeScheduler scheduler;
    // The scheduler and the kit outlive the call, so all scenes built here share them, while the
    // view state is new each time.
    static DuziDesignKit pieces;
    DuziViewState state(DuziViewServices{scheduler, pieces});
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    DuziLayer layer;
    for (const char* title : {"Files", "Terminal", "Browser", "Mail", "Music", "Notes", "Photos", "Calendar"}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = title;
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(design);
    // Set after the standard appearance, because that assignment replaces the whole struct and
    // would drop an earlier palette.
    config.appearance.palette = palette;
    // With motion off a single build right after appearing is enough; no frames have to be stepped
    // through.
    config.motion.enabled = false;
    DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
    DuziViewHandlers::appear(state);
    LayerTree tree = DuziViewBody::build(state, scheduler.now()).tree;
    // A backdrop so the ring reads against something.
    GroupLayer background;
    background.children.push_back(ShapeLayer{Path::rect({0, 0, tree.size.x, tree.size.y}),
                                             Fill(palette == DuziPalette::dark ? Rgba{0.2, 0.24, 0.3, 1} : Rgba{0.8, 0.84, 0.9, 1}),
                                             std::nullopt});
    tree.layers.insert(tree.layers.begin(), Layer(std::move(background)));
    // The picture is a still, so the tree must not ask for further frames.
    tree.animating = false;
    tree.tickInterval.reset();
    return tree;
}

} // namespace

void addRingViewScenes(SceneRegistry& registry)
{
    for (DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                 DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris})
        for (DuziPalette palette : {DuziPalette::light, DuziPalette::dark}) {
            GalleryScene scene;
            scene.name = "ring-" + std::string(duziCaseName(design)) + "-" + std::string(duziCaseName(palette));
            scene.summary = "The ring view at rest: " + std::string(duziCaseName(design)) + ", " +
                            std::string(duziCaseName(palette)) + " paint, eight slots";
            // Design and palette are captured by value because the closure outlives the loop; the
            // time argument is ignored.
            scene.build = [design, palette](double) { return ringAtRest(design, palette); };
            registry.add(std::move(scene));
        }
}

} // namespace vorn
