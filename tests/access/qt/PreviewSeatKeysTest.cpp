// The keyboard on the preview's ring: Tab stops at each seat in reading order (layer by layer from the
// inside, each clockwise from the top) and then leaves the ring, Shift+Tab comes back in on the last
// seat, the arrows go round, and Space does what a click on the seat does; the seat the keyboard is on
// wears the focus ring (kept as a picture, to be judged by eye).
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/qt/DuziViewWidget.h"
#include "settings/preview/qt/DuziPreviewSeatKeys.h"
#include "TestArtifacts.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#undef slots

namespace vorn {
namespace {

DuziAccessibleElement element(DuziAccessibleElement::Role role, double x, double y, std::string label = {})
{
    return {role, std::move(label), Box::centred({x, y}, 10, 10), {}};
}

TEST(PreviewSeatKeys, ReadingOrderGoesLayerByLayerClockwiseFromTheTop)
{
    using Role = DuziAccessibleElement::Role;
    const auto seat = [](double x, double y) { return element(Role::button, x, y); };
    // The ring round (100, 100); its seats listed in an order of their own.
    const std::vector<DuziAccessibleElement> twoLayers = {
        element(Role::group, 100, 100), element(Role::button, 100, 100),
        seat(130, 100), seat(100, 70), seat(70, 100), seat(100, 130),            // inner: right, top, left, bottom
        seat(100, 160), seat(160, 100), seat(40, 100), seat(100, 40), seat(150, 50)}; // outer: bottom, right, left, top, top right
    struct Case {
        const char* what;
        std::vector<DuziAccessibleElement> elements;
        std::vector<std::size_t> layers;
        std::vector<std::size_t> order;
    };
    std::vector<DuziAccessibleElement> noHub = twoLayers;
    noHub[1].role = Role::group;
    std::vector<DuziAccessibleElement> withCaption = twoLayers;
    withCaption.push_back(element(Role::button, 100, 190, "Vorn name, Main"));
    const Case cases[] = {
        {"two layers", twoLayers, {4, 5}, {3, 2, 5, 4, 9, 10, 7, 6, 8}},
        {"a caption after the seats is no seat", withCaption, {4, 5}, {3, 2, 5, 4, 9, 10, 7, 6, 8}},
        {"an empty inner layer", twoLayers, {0, 4}, {3, 2, 5, 4}},
        {"more seats than elements", twoLayers, {4, 6}, {}},
        {"no seats", twoLayers, {0}, {}},
        {"no hub before the seats", noHub, {4, 5}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziPreviewSeatKeys::readingOrder(c.elements, c.layers), c.order) << c.what;
}

DuziGroup ringOf(int inner, int outer)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    for (int size : {inner, outer}) {
        DuziLayer layer;
        for (int i = 0; i < size; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = "App " + std::to_string(layer.slots.size()) + " of " + std::to_string(size);
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
    }
    return group;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(focus, &event);
    QApplication::processEvents();
}

TEST(PreviewSeatKeys, TabWalksTheSeatsAndLeavesSpaceActsAndTheArrowsGoRound)
{
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* ring = new DuziViewWidget(DuziViewServices{scheduler, pieces}, &window);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    auto* keys = new DuziPreviewSeatKeys(*ring);
    const DuziGroup group = ringOf(4, 6);
    DuziConfiguration config;
    config.groups = {group};
    DuziView view = DuziView::preview(group, config);
    std::vector<DuziSlotIndex> activated;
    view.onActivate = [&](DuziSlotIndex slot) { activated.push_back(slot); };
    ring->setView(view);
    const double side = ring->buildFrame().tree.size.x;
    ring->setGeometry(0, 40, static_cast<int>(side), static_cast<int>(side));
    after->move(0, 40 + static_cast<int>(side));
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();

    const auto& elements = ring->lastFrame().elements;
    const Vec2 centre = elements[1].frame.centre();
    const auto angle = [&](std::size_t seat) {
        const Vec2 at = elements[seat].frame.centre();
        const double a = std::atan2(at.x - centre.x, centre.y - at.y);
        return a < -1e-6 ? a + 2 * std::numbers::pi : a;
    };
    // Tab: every seat once, inner layer first, each layer clockwise from the top; then the next control.
    std::vector<std::size_t> walked;
    press(Qt::Key_Tab);
    for (int i = 0; i < 20 && ring->hasFocus(); ++i) {
        ASSERT_TRUE(keys->keyboardSeat().has_value());
        walked.push_back(*keys->keyboardSeat());
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(walked.size(), 10u);
    EXPECT_TRUE(after->hasFocus()) << "Tab after the last seat leaves the ring";
    EXPECT_FALSE(keys->keyboardSeat().has_value()) << "no seat is the keyboard's while the ring has no focus";
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const std::size_t layerFirst = i < 4 ? 2 : 6;
        EXPECT_GE(walked[i], layerFirst) << i;
        EXPECT_LT(walked[i], layerFirst + (i < 4 ? 4 : 6)) << i;
        if (i != 0 && i != 4) EXPECT_GT(angle(walked[i]), angle(walked[i - 1])) << "seat " << i << " is not clockwise";
    }
    EXPECT_NEAR(angle(walked[0]), 0, 0.01) << "the walk starts at the top";

    // Shift+Tab comes back in on the last seat; Left then goes round to the first and on.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(ring->hasFocus());
    EXPECT_EQ(keys->keyboardSeat(), walked.back());
    // A screen reader reads every seat as one the keyboard can reach, and the one it is on as focused.
    QAccessibleInterface* ringFace = QAccessible::queryAccessibleInterface(ring);
    ASSERT_NE(ringFace, nullptr);
    for (const std::size_t seat : walked) {
        const QAccessible::State state = ringFace->child(static_cast<int>(seat) - 1)->state();
        EXPECT_TRUE(state.focusable) << seat;
        EXPECT_EQ(static_cast<bool>(state.focused), seat == walked.back()) << seat;
    }
    QImage picture(ring->size(), QImage::Format_ARGB32);
    picture.fill(QColor(40, 42, 48)); // the preview's dark veil
    ring->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    picture.save(QString::fromStdString((test::artifactFolder("access") / "preview-seat-focus.png").string()));
    press(Qt::Key_Right);
    EXPECT_EQ(keys->keyboardSeat(), walked.front()) << "Right goes round past the last seat";
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(keys->keyboardSeat(), walked[walked.size() - 2]);

    // Space and Return do what a click on that seat does.
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    const auto outerSlot = [](std::size_t seat) { return DuziSlotIndex{1, static_cast<std::int64_t>(seat) - 6}; };
    EXPECT_EQ(activated, (std::vector<DuziSlotIndex>{outerSlot(walked[8]), outerSlot(walked[9])}));
    // The hub is no stop: Shift+Tab from the first seat leaves the ring backwards.
    press(Qt::Key_Right);
    ASSERT_EQ(keys->keyboardSeat(), walked.front());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
}

} // namespace
} // namespace vorn
