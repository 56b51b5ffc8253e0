#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/KitAnimator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace vorn {
namespace {

void runFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

// Runs the event loop until `done` holds, for at most a second (the repaint timers and the deferred
// deletion of a faded picture need a few turns, more on a busy machine).
bool eventually(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 1000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

// The widgets over the content other than the layer: fading pictures of closed prompts.
std::vector<QWidget*> afterimages(QWidget& content, const QWidget* layer)
{
    std::vector<QWidget*> found;
    for (QWidget* child : content.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != layer) found.push_back(child);
    return found;
}

class DuziPromptLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureKitApplication();
        KitAnimator::setClock([this] { return now; });
    }
    void TearDown() override { KitAnimator::setClock({}); }
    // Moves the animations' clock on and lets the repaint timers run.
    void advance(double seconds)
    {
        now += seconds;
        runFor(40);
    }
    double now = 100;
};

TEST_F(DuziPromptLayerTest, PromptsFadeInAndAClosedOneFadesOutWithoutTakingClicks)
{
    QWidget content;
    content.resize(static_cast<int>(toPixels(880)), static_cast<int>(toPixels(652)));
    DuziPromptCenter center([] { return Vec2{300, 200}; });
    auto* layer = new DuziPromptLayer(center, &content);
    content.show();

    DuziGlassMenuItem item;
    item.title = "Rename";
    item.run = [] {};
    center.showMenu({item}, std::nullopt, false);
    EXPECT_LT(layer->menuPresence(), 0.5);
    advance(0.2);
    EXPECT_NEAR(layer->menuPresence(), 1, 1e-9);
    EXPECT_TRUE(afterimages(content, layer).empty());

    center.closeMenu(center.menu().value()->id);
    const auto fading = afterimages(content, layer);
    ASSERT_EQ(fading.size(), 1u);
    EXPECT_TRUE(fading.front()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(content.childAt(20, 20), nullptr); // neither the layer nor the picture takes the click
    advance(0.2);
    EXPECT_TRUE(eventually([&] { return afterimages(content, layer).empty(); }));

    // A dialog fades in over 0.16 s; its field is the kit's edit field, holding the text selected.
    DuziGlassDialog rename;
    rename.title = "Rename ring";
    rename.text = "Work";
    rename.confirmTitle = "Rename";
    rename.cancelTitle = "Cancel";
    rename.onConfirm = [](const std::string&) {};
    center.present(rename);
    EXPECT_LT(layer->dialogPresence(), 0.5);
    EXPECT_EQ(layer->field(), layer->editField()->lineEdit());
    EXPECT_EQ(layer->field()->selectedText(), QStringLiteral("Work"));
    EXPECT_EQ(layer->editField()->height(), static_cast<int>(std::round(toPixels(34))));
    advance(0.2);
    EXPECT_NEAR(layer->dialogPresence(), 1, 1e-9);
    center.cancel();
    EXPECT_EQ(afterimages(content, layer).size(), 1u);
    advance(0.2);
    EXPECT_TRUE(eventually([&] { return afterimages(content, layer).empty(); }));
}

} // namespace
} // namespace vorn
