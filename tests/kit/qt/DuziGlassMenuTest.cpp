/*
 * Checks that a click on a menu's label builds its entries and opens them through the prompt
 * centre, which holds the open menu for the prompt layer to lay out as a card. With a space widget
 * to measure in, the menu hangs from the button's frame, given in content units within that space.
 * Without one it opens at the pointer position that the centre supplies.
 */
#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/VDButton.h"
#include "WidgetClick.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::click;

DuziGlassMenuItem entry(std::string title)
{
    DuziGlassMenuItem item;
    item.title = std::move(title);
    // Does nothing, since these tests open entries but never choose one.
    item.run = [] {};
    return item;
}

struct Content {
    QWidget space;
    // A fixed pointer position, which the menu must use as its anchor when it has no frame.
    DuziPromptCenter center{[] { return Vec2{300, 200}; }};
    // Deleted by the space widget, its parent.
    DuziPromptLayer* layer;
    Content()
    {
        space.resize(static_cast<int>(toPixels(880)), static_cast<int>(toPixels(652)));
        layer = new DuziPromptLayer(center, &space);
    }
};

class DuziGlassMenuTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(DuziGlassMenuTest, AClickOnTheLabelOpensTheEntriesOfThatMomentBelowTheButton)
{
    Content c;
    auto* holder = new QWidget(&c.space);
    holder->move(static_cast<int>(toPixels(100)), static_cast<int>(toPixels(50)));
    // The count goes into the title, so the title tells which build an open menu came from.
    int built = 0;
    auto* label = new VDButton(VDButton::Style::quiet, QStringLiteral("Opens with"));
    auto* menu = new DuziGlassMenu(
        c.center,
        [&built] {
            ++built;
            return std::vector<DuziGlassMenuItem>{entry("Entry " + std::to_string(built))};
        },
        label, &c.space, holder);
    menu->move(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(10)));
    EXPECT_EQ(built, 0); // nothing is built before the press

    click(label, QPointF(label->width() / 2.0, label->height() / 2.0));
    ASSERT_TRUE(c.center.menu().value());
    const DuziOpenMenu& open = *c.center.menu().value();
    EXPECT_EQ(open.items.front().title, "Entry 1");
    EXPECT_FALSE(open.fitsWords);
    ASSERT_TRUE(open.from);
    // The offsets of holder and menu add up: 100 and 20 give 120 across, 50 and 10 give 60 down.
    // Each was cut to whole pixels, hence the tolerance of 1.
    EXPECT_NEAR(open.from->x, 120, 1);
    EXPECT_NEAR(open.from->y, 60, 1);
    EXPECT_NEAR(open.from->width, toContent(label->width()), 1e-9);
    EXPECT_FALSE(label->pressed()); // the label's press ended before the menu opened
    // The card opens against the button: left edges aligned, below it.
    const QRectF card = *c.layer->menuCardRect();
    EXPECT_NEAR(card.x(), open.from->x, 1e-9);
    EXPECT_GT(card.y(), open.from->y + open.from->height);

    // The second click then opens a fresh menu, and "Entry 2" shows that the entries were built
    // again and not kept.
    c.center.closeMenu(open.id);
    click(label, QPointF(label->width() / 2.0, label->height() / 2.0));
    EXPECT_EQ(c.center.menu().value()->items.front().title, "Entry 2");
}

TEST_F(DuziGlassMenuTest, WithoutAPromptSpaceToMeasureInTheMenuOpensAtThePointer)
{
    Content c;
    auto* label = new VDButton(VDButton::Style::quiet, QStringLiteral("More"));
    // The null pointer is the missing space, so frame() is empty and the open menu has no
    // rectangle to hang from.
    DuziGlassMenu menu(c.center, [] { return std::vector<DuziGlassMenuItem>{entry("One")}; }, label, nullptr);
    EXPECT_FALSE(menu.frame());
    click(label, QPointF(label->width() / 2.0, label->height() / 2.0));
    ASSERT_TRUE(c.center.menu().value());
    EXPECT_FALSE(c.center.menu().value()->from);
    EXPECT_EQ(c.center.menu().value()->anchor, (Vec2{300, 200}));

    // A disabled label opens nothing.
    c.center.closeMenu(c.center.menu().value()->id);
    // The earlier menu has to be closed by now, or the check below would find it still open.
    label->setEnabled(false);
    click(label, QPointF(label->width() / 2.0, label->height() / 2.0));
    EXPECT_FALSE(c.center.menu().value());
}

} // namespace
} // namespace vorn
