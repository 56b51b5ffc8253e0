// The counters row drawn offscreen for a ring of one layer and of three: one stepper per counter,
// a step that adds a layer adds its seat counter, and the three-layer row spreads over its width.
// Renders are kept under test-artifacts.

#include <gtest/gtest.h>

#include "PreviewQtApplication.h"
#include "SettingsTestServices.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziCountStepper.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/preview/qt/DuziStructureCountsView.h"

#include <QApplication>
#include <QImage>

#include <filesystem>

namespace vorn {
namespace {

void countsApplication() { test::ensureApplication(); }

struct PlainHost final : DuziRingEditingHost {
    explicit PlainHost(test::FakeSettingsController& controller) : controller(controller) {}
    void editRingsWithUndo(const DuziSettingsController::Edit& edit) override { controller.editConfiguration(edit); }
    std::optional<DuziEditedApp> editedApp() const override { return std::nullopt; }
    std::vector<DuziAction> appTools(const std::string&, const DuziGroup&) override { return {}; }
    std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration&) override { return std::nullopt; }
    test::FakeSettingsController& controller;
};

void keepShot(QWidget& widget, const std::string& name)
{
    widget.adjustSize();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(QColor(40, 60, 90)); // a desktop-ish backdrop under the glass pills
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
}

TEST(DuziStructureCountsViewTest, OneStepperPerCounterFollowingTheRing)
{
    countsApplication();
    test::SettingsTestServices services;
    auto view = services.makeView();
    PlainHost host{services.controller};
    DuziPromptCenter prompts;
    DuziRingOperations operations{*view, host, prompts};
    DuziConfiguration configuration = services.controller.live.value();
    configuration.groups = {test::ringNamed("Main", 8)};
    services.controller.live.set(configuration);
    view->selectGroup(configuration.groups[0].id);

    DuziStructureCountsView counts([&] { return DuziStructureCounts::forSelectedRing(operations, 305); });
    ASSERT_EQ(counts.steppers().size(), 2u);
    EXPECT_EQ(counts.steppers()[0]->shownText(), "1 layer");
    EXPECT_EQ(counts.steppers()[1]->shownText(), "8 slots");
    keepShot(counts, "preview-counts-one-layer.png");

    counts.steppers()[0]->step(1);
    counts.steppers()[0]->step(1); // the row is built again once, after both
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(operations.layerCount(), 3u);
    ASSERT_EQ(counts.steppers().size(), 4u);
    EXPECT_EQ(counts.steppers()[0]->shownText(), "3 layers");
    EXPECT_EQ(counts.steppers()[3]->shownText(), "3: 8");
    EXPECT_EQ(counts.sizeHint().width(), static_cast<int>(std::lround(305 * 1.12))) << "spread over the row's width";
    keepShot(counts, "preview-counts-three-layers.png");
}

} // namespace
} // namespace vorn
