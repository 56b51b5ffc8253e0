// An unseen panel that warms a ring's opening fills the shared renderer with the pictures that ring's
// arrival draws: the ring shown afterwards rasterises no more while it arrives than a ring arriving
// again does (but for the still ring kept whole once settled), where a cold one draws them. Such a
// warm, done again once the kept pictures were let go, shows nothing and so starts no new wait.
#include "OneScreen.h"
#include "TestApplication.h"
#include "ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/DuziSession.h"
#include "duzi/panel/qt/DuziHostPanel.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "model/DuziCaseNames.h"
#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/render/LayerRenderer.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#undef slots // Qt's keyword; a layer has a field of that name

using namespace vorn;

namespace {

struct WarmStage {
    WarmStage() { test::application(); }
    test::OneScreen screens{1280, 1024};
    test::PointerAtRest pointer{640, 512};
    DuziScreenSpace space{screens, pointer};
    FakeScheduler scheduler;
    DuziDesignKit pieces;

    std::unique_ptr<DuziHostPanel> panel(const DuziGroup& ring, const DuziConfiguration& config)
    {
        const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, config);
        DuziPanelContent content;
        content.session = std::make_shared<DuziSession>(config, ring.id);
        content.duziSide = geometry.frameSize();
        content.captionSpace = 44 * geometry.scale;
        const double side = content.duziSide, caption = content.captionSpace;
        auto made = std::make_unique<DuziHostPanel>(std::move(content), space, false, DuziViewServices{scheduler, pieces});
        made->setFrame({640 - side / 2, 512 - side / 2 - caption, side, side + caption});
        return made;
    }
};

} // namespace

TEST(DuziWarmOpening, TheWarmedRingArrivesFromKeptPictures)
{
    // Whether the warm leaves the arrival nothing of its own to draw: the chrome and dial arrivals
    // also draw pictures of their later frames, which the warm leaves to the ring.
    const struct {
        DuziThemeKind design;
        bool wholly;
    } cases[] = {{DuziThemeKind::original, true}, {DuziThemeKind::halo, true}, {DuziThemeKind::chrome, false},
                 {DuziThemeKind::dial, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(duziCaseName(c.design));
        // Pictures made by a first arrival and by one after it, with or without the warm before them.
        const auto arrivals = [&](bool warmed) {
            WarmStage stage;
            const DuziGroup ring = test::ring({6});
            const DuziConfiguration config = test::configWith(ring, c.design);
            auto renderer = std::make_shared<LayerRenderer>();
            if (warmed) {
                auto warming = stage.panel(ring, config);
                warming->shareRenderer(renderer);
                warming->warmOpening();
                warming->removeContent();
            }
            const auto arrive = [&] {
                auto shown = stage.panel(ring, config);
                shown->shareRenderer(renderer);
                shown->show();
                const std::uint64_t before = renderer->statistics().rasterised;
                for (int frame = 0; frame < 90; ++frame) { // the arrival, settled
                    renderer->renderImage(shown->buildFrame().tree, shown->devicePixelRatioF());
                    stage.scheduler.advance(1.0 / 60);
                }
                return renderer->statistics().rasterised - before;
            };
            const std::uint64_t first = arrive();
            return std::pair(first, arrive());
        };
        const std::uint64_t coldFirst = arrivals(false).first;
        const auto [warmFirst, warmAgain] = arrivals(true);
        EXPECT_LT(warmFirst, coldFirst);
        // What an arrival draws afresh every time (a piece that changes each frame) is no warm's to
        // save; nor is the whole still ring, kept once the ring has settled.
        if (c.wholly) EXPECT_LE(warmFirst, warmAgain + 1);
    }
}

TEST(DuziWarmOpening, AWarmAfterTheReleaseStartsNoNewWait)
{
    WarmStage stage;
    const DuziGroup ring = test::ring({6});
    const DuziConfiguration config = test::configWith(ring, DuziThemeKind::original);
    int told = 0;
    const Subscription waiting = DuziViewWidget::whenPicturesReleased([&] {
        ++told;
        auto warming = stage.panel(ring, config);
        warming->layoutOnce(DuziWarmPictures::opening);
        warming->removeContent();
    });
    {
        auto shown = stage.panel(ring, config);
        shown->show();
        shown->hide();
    }
    stage.scheduler.advance(CacheIdleRelease::kAfterSeconds);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(stage.scheduler.pendingCount(), 0u) << "nothing runs while no ring is shown";
    stage.scheduler.advance(3600);
    EXPECT_EQ(told, 1);
}
