// A pointer sweeping round the original glow's ring, a new seat each frame, as fast as a flick: every
// seat it crossed is still easing back when the next sweep reaches it. From the second sweep the eased
// seats are kept as pictures on their shrink grid; once the sweeps run the same way (the easings of a
// few sweeps overlap), a sweep rasterises nothing, and each frame draws what it draws with no such
// picture kept, within two levels of a channel.
#include "../ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#undef slots

using namespace vorn;

namespace {

using vorn::test::application;

// The groups kept as sweep pictures within `layers` lose their names: the frame as drawn without them.
int unkeep(std::vector<Layer>& layers)
{
    int found = 0;
    for (Layer& layer : layers)
        if (auto* g = std::get_if<GroupLayer>(&layer.node)) {
            if (g->key.find("|ringShrink|") != std::string::npos) {
                g->key.clear();
                ++found;
            }
            found += unkeep(g->children);
        }
    return found;
}

} // namespace

TEST(DuziRingSweepFrames, LaterSweepsCompositeKeptPicturesOfTheSameFrames)
{
    application();
    FakeScheduler scheduler{10};
    DuziPlainDesignPieces pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    const DuziGroup group = test::ring({12});
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(DuziThemeKind::original);
    config.scale = 2;
    DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
    DuziViewHandlers::appear(state);
    scheduler.advance(2);
    LayerRenderer renderer;
    renderer.warm(DuziSeatLayers::hoverStepTree(DuziViewContext::make(*state.view(), state, scheduler.now())), 2);

    int keptFrames = 0;
    for (int sweep = 0; sweep < 8; ++sweep) {
        const std::uint64_t before = renderer.statistics().rasterised;
        for (int slot = 0; slot < 12; ++slot) {
            DuziViewHandlers::update(state, DuziView::live(group, config, DuziSlotIndex{0, slot}));
            scheduler.advance(1.0 / 60);
            LayerTree tree = DuziViewBody::build(state, scheduler.now()).tree;
            LayerTree plain = tree;
            const int kept = unkeep(plain.layers);
            if (sweep == 0) EXPECT_EQ(kept, 0) << "a first sweep keeps nothing";
            if (sweep < 5 || kept == 0) {
                renderer.renderImage(tree, 2);
                continue;
            }
            ++keptFrames;
            const QImage a = renderer.renderImage(tree, 2);
            const QImage b = LayerRenderer().renderImage(plain, 2);
            ASSERT_EQ(a.size(), b.size());
            int largest = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < 4 * a.width(); ++x)
                    largest = std::max(largest, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
            EXPECT_LE(largest, 2) << "sweep " << sweep << ", seat " << slot;
        }
        if (sweep >= 5) {
            EXPECT_EQ(renderer.statistics().rasterised - before, 0u) << "sweep " << sweep;
        }
    }
    EXPECT_GT(keptFrames, 12) << "later sweeps draw eased seats from kept pictures";
}
