// A frost ring opened again over the same desktop draws its first frame from the glass pictures the last
// ring kept, and shows exactly what a ring over that desktop showed before; over another desktop its
// glass is drawn again and shows the new colour.
#include "OneScreen.h"
#include "TestApplication.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "model/DuziConfiguration.h"
#include "platform/fake/FakeScreenBackdrop.h"
#include "platform/linux/QtScheduler.h"
#include "toolkit/render/LayerView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#undef slots // Qt's keyword; a layer has a field of that name

using namespace vorn;

namespace {

struct FrostAgainStage {
    FrostAgainStage()
    {
        test::application();
        for (int layer = 0; layer < 2; ++layer) {
            DuziLayer seats;
            for (int slot = 0; slot < 6; ++slot) {
                DuziAction action = DuziAction::empty();
                action.kind = DuziActionKind::app;
                action.title = "App " + std::to_string(layer * 6 + slot);
                action.target = "/usr/bin/app" + std::to_string(layer * 6 + slot);
                seats.slots.push_back(action);
            }
            ring.layers.push_back(seats);
        }
        ring.id = Uuid::random();
        ring.name = "Main";
        config.groups = {ring};
        config.motion.enabled = false;
        config.appearance.liquidGlass = true; // frost
    }

    // The first frame of a ring over `screen`, and the keyed pictures drawn for it.
    std::pair<QImage, std::uint64_t> firstFrame(FakeScreenBackdrop& screen)
    {
        shown = &screen;
        const DuziGeometry geometry = DuziPanelController::panelGeometry(ring, config);
        DuziPanelContent content;
        content.session = std::make_shared<DuziSession>(config, ring.id);
        content.duziSide = geometry.frameSize();
        content.captionSpace = 44 * geometry.scale;
        const std::uint64_t before = windows.renderer().statistics().rasterised;
        auto panel = windows.makePanel(std::move(content), 0);
        const double side = geometry.frameSize();
        panel->setFrame({400 - side / 2, 300 - side / 2, side, side + 44 * geometry.scale});
        panel->orderFront();
        auto* view = dynamic_cast<LayerView*>(panel.get());
        QElapsedTimer waited;
        waited.start();
        while (view && view->framesDrawn() == 0 && waited.elapsed() < 5000) QCoreApplication::processEvents();
        const std::uint64_t drawn = windows.renderer().statistics().rasterised - before;
        QImage image = view ? view->grab().toImage() : QImage();
        panel->orderOut();
        return {image, drawn};
    }

    test::OneScreen screens{800, 600};
    test::PointerAtRest pointer{400, 300};
    DuziScreenSpace space{screens, pointer};
    QtScheduler scheduler;
    DuziDesignKit designs;
    FakeScreenBackdrop* shown = nullptr;
    DuziQtPanelWindows windows{space, scheduler, DuziQtPanelWindows::InputOnlyCatcherMaker{}, &designs,
                               DuziDesktopPictureSource{}, std::function<DuziDesktopLook()>{},
                               [this](const ScreenArea& pixels, Vec2 points, const std::vector<std::uint64_t>& own, DuziGlassKind glass) {
                                   return duziCaptureBackdrop(*shown, pixels, points, own, glass);
                               }};
    DuziGroup ring;
    DuziConfiguration config;
};

// How many pixels are clearly more blue than red, and the other way round.
std::pair<int, int> blueAndRed(const QImage& image)
{
    int blue = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > qRed(p) + 30) ++blue;
            if (qRed(p) > qBlue(p) + 30) ++red;
        }
    return {blue, red};
}

} // namespace

TEST(DuziFrostRingAgain, OverTheSameDesktopItKeepsItsGlassPicturesAndOverAnotherItShowsTheNewColour)
{
    FrostAgainStage stage;
    FakeScreenBackdrop orange(800, 600, 0xE07020);
    FakeScreenBackdrop blue(800, 600, 0x2060E0);

    const auto [first, firstDrawn] = stage.firstFrame(orange);
    ASSERT_FALSE(first.isNull());
    const auto [again, againDrawn] = stage.firstFrame(orange);
    EXPECT_EQ(again, first) << "the same desktop, the same first frame";
    EXPECT_LE(againDrawn, 2u) << "its glass pictures were kept (the first ring drew " << firstDrawn << ")";

    const auto [other, otherDrawn] = stage.firstFrame(blue);
    EXPECT_GE(otherDrawn, 12u) << "a new desktop draws every seat's glass picture again";
    const auto [blueBefore, redBefore] = blueAndRed(first);
    const auto [blueAfter, redAfter] = blueAndRed(other);
    EXPECT_GT(redBefore, 1000) << "the orange desktop shows through the frost";
    EXPECT_GT(blueAfter, 1000) << "the blue desktop shows through the frost";
    EXPECT_LT(redAfter, redBefore / 10) << "nothing of the orange desktop is left";
    {
        // Pixel for pixel what a ring that kept nothing from an earlier desktop draws there.
        FrostAgainStage fresh;
        const auto [plain, plainDrawn] = fresh.firstFrame(blue);
        EXPECT_EQ(other, plain) << "the glass drawn anew over a new desktop, as over the first one";
    }

    // And back: a desktop seen before, but not the last one, is captured and drawn anew, the same as the first time.
    const auto [back, backDrawn] = stage.firstFrame(orange);
    EXPECT_GE(backDrawn, 12u);
    EXPECT_EQ(back, first);
}
