#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziAddGlyph.h"
#include "kit/qt/DuziPillChip.h"
#include "kit/qt/VDButton.h"
#include "WidgetClick.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::click;

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

class DuziPillChipTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(DuziPillChipTest, OnlyTheCircleTakesClicksAndTheChipDoesNotSelectItself)
{
    int runs = 0;
    auto* content = new QWidget;
    DuziPillChip chip(30, content);
    chip.resize(chip.sizeHint());
    chip.setAction([&runs] { ++runs; });
    chip.setHelp(QStringLiteral("Work ring"));
    EXPECT_EQ(chip.toolTip(), QStringLiteral("Work ring"));
    EXPECT_EQ(chip.accessibleName(), QStringLiteral("Work ring"));
    EXPECT_EQ(content->parentWidget(), &chip);
    EXPECT_TRUE(content->testAttribute(Qt::WA_TransparentForMouseEvents));

    click(&chip, QPointF(1, 1)); // the corner lies outside the circle
    EXPECT_EQ(runs, 0);
    click(&chip, QPointF(chip.width() / 2.0, chip.height() / 2.0));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(chip.selected());

    EXPECT_EQ(chip.look(), pillChipLook(false, false));
    enter(&chip);
    EXPECT_EQ(chip.look(), pillChipLook(false, true));
    chip.setSelected(true);
    EXPECT_EQ(chip.look(), pillChipLook(true, true));
    EXPECT_EQ(chip.accessibleDescription(), QStringLiteral("selected"));

    chip.setEnabled(false);
    click(&chip, QPointF(chip.width() / 2.0, chip.height() / 2.0));
    EXPECT_EQ(runs, 1);
}

TEST_F(DuziPillChipTest, TheHistoryButtonIsARoundGlassButtonThatDimsWhilePressed)
{
    int undone = 0;
    VDButton undo(VDButton::Style::history, QString());
    undo.setSymbol(QStringLiteral("arrow.uturn.backward"));
    undo.setAction([&undone] { ++undone; });
    undo.resize(undo.sizeHint());
    const QPointF middle(undo.width() / 2.0, undo.height() / 2.0);
    EXPECT_EQ(undo.faceOpacity(), 1);
    QMouseEvent down(QEvent::MouseButtonPress, middle, undo.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&undo, &down);
    EXPECT_EQ(undo.faceOpacity(), 0.85);
    QMouseEvent up(QEvent::MouseButtonRelease, middle, undo.mapToGlobal(middle), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&undo, &up);
    EXPECT_EQ(undone, 1);
    click(&undo, QPointF(1, 1)); // the shadow's margin is not the button
    EXPECT_EQ(undone, 1);
}

TEST_F(DuziPillChipTest, TheAddGlyphLetsClicksThroughToTheButtonItIsTheFaceOf)
{
    struct Face : QWidget {
        int clicks = 0;
        void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
        void mousePressEvent(QMouseEvent*) override {}
    } button;
    auto* glyph = new DuziAddGlyph(true, &button);
    button.resize(glyph->sizeHint());
    click(glyph, QPointF(glyph->width() / 2.0, glyph->height() / 2.0));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(glyph->look(), addGlyphLook(true, false));
    enter(glyph);
    EXPECT_EQ(glyph->look(), addGlyphLook(true, true));
}

} // namespace
} // namespace vorn
