#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/DuziRightClickCatcher.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSupportRow.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

class SettingsKitWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }

    static void press(QWidget* widget, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(widget, &down);
    }
    static void release(QWidget* widget, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }
    static void click(QWidget* widget, QPointF at)
    {
        press(widget, at);
        release(widget, at);
    }
    static void key(QWidget* widget, int code)
    {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
    }
    static void enter(QWidget* widget)
    {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &event);
    }
    static QPointF pixelsOf(QPointF content) { return {toPixels(content.x()), toPixels(content.y())}; }
};

TEST_F(SettingsKitWidgetTest, AToggleClickFlipsItsBindingAndAnOutsideChangeDoesNotAnimate)
{
    bool stored = false;
    VDToggle toggle({[&stored] { return stored; }, [&stored](bool v) { stored = v; }});
    click(&toggle, QPointF(10, 10));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(toggle.animating()); // the knob slides with the spring

    stored = false; // changed elsewhere
    toggle.refresh();
    EXPECT_FALSE(toggle.animating());
    EXPECT_EQ(toggle.knobPosition(), 0);

    // A binding that refuses the change keeps the knob where the value is.
    VDToggle refusing({[] { return false; }, [](bool) {}});
    click(&refusing, QPointF(10, 10));
    EXPECT_EQ(refusing.knobPosition(), 0);
}

TEST_F(SettingsKitWidgetTest, DisabledControlsTakeNoHoverAndNoAction)
{
    int actions = 0;
    VDButton button(VDButton::Style::pill, QStringLiteral("Export"));
    button.setAction([&actions] { ++actions; });
    button.setEnabled(false);
    enter(&button);
    EXPECT_FALSE(button.hovering());
    EXPECT_EQ(button.liftLook(), (HoverLiftLook{0, 0}));
    click(&button, QPointF(button.width() / 2.0, button.height() / 2.0));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button.faceOpacity(), 0.45);

    bool stored = false;
    VDToggle toggle({[&stored] { return stored; }, [&stored](bool v) { stored = v; }});
    toggle.setEnabled(false);
    click(&toggle, QPointF(10, 10));
    EXPECT_FALSE(stored);

    button.setEnabled(true);
    enter(&button);
    EXPECT_EQ(button.liftLook(), (HoverLiftLook{0.07, 0.18}));
    click(&button, QPointF(button.width() / 2.0, button.height() / 2.0));
    EXPECT_EQ(actions, 1);
}

struct PromptFixture {
    QWidget content;
    DuziPromptCenter center{[] { return Vec2{300, 200}; }};
    DuziPromptLayer* layer;
    PromptFixture()
    {
        content.resize(static_cast<int>(toPixels(880)), static_cast<int>(toPixels(652)));
        layer = new DuziPromptLayer(center, &content);
    }
};

TEST_F(SettingsKitWidgetTest, AMenuChoiceRunsOnceAfterTheMenuClosedAndLocksTheCard)
{
    PromptFixture f;
    int runs = 0;
    bool openWhileRunning = true;
    DuziGlassMenuItem rename;
    rename.title = "Rename";
    rename.run = [&] {
        ++runs;
        openWhileRunning = f.center.menu().value() != nullptr;
    };
    DuziGlassMenuItem remove;
    remove.title = "Remove";
    remove.run = [&runs] { runs += 10; };
    f.center.showMenu({rename, remove}, std::nullopt, false);
    ASSERT_TRUE(f.layer->isVisibleTo(&f.content));
    EXPECT_EQ(*f.layer->menuCardRect(), QRectF(286, 206, 176, 72));

    const QPointF row = pixelsOf(f.layer->menuRowRect(0).center());
    click(f.layer, row);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(openWhileRunning);
    EXPECT_FALSE(f.center.menu().value());
    EXPECT_TRUE(f.layer->menuLocked());
    click(f.layer, row); // a second click finds nothing to choose
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(f.layer->isVisibleTo(&f.content));
}

TEST_F(SettingsKitWidgetTest, AClickOutsideAMenuClosesItAndGoesNoFurther)
{
    PromptFixture f;
    int underneath = 0;
    auto* button = new VDButton(VDButton::Style::pill, QStringLiteral("Below"), &f.content);
    button->setAction([&underneath] { ++underneath; });
    button->move(10, 10);
    f.layer->raise();
    DuziGlassMenuItem item;
    item.title = "One";
    item.run = [] {};
    f.center.showMenu({item}, std::nullopt, false);
    // Qt delivers the click to the topmost widget at the point: the layer.
    QWidget* target = f.content.childAt(20, 20);
    ASSERT_EQ(target, f.layer);
    click(target, QPointF(20, 20));
    EXPECT_FALSE(f.center.menu().value());
    EXPECT_EQ(underneath, 0);
    // With nothing open the layer is gone and clicks reach the content.
    EXPECT_EQ(f.content.childAt(20, 20), button);
}

TEST_F(SettingsKitWidgetTest, ADialogAnswersReturnAndEscapeAndIgnoresItsBackdrop)
{
    PromptFixture f;
    std::string confirmed = "none";
    int cancelled = 0;
    DuziGlassDialog rename;
    rename.title = "Rename ring";
    rename.text = "Work";
    rename.confirmTitle = "Rename";
    rename.cancelTitle = "Cancel";
    rename.onConfirm = [&confirmed](const std::string& text) { confirmed = text; };
    rename.onCancel = [&cancelled] { ++cancelled; };

    f.center.present(rename);
    click(f.layer, QPointF(5, 5)); // the backdrop
    EXPECT_TRUE(f.center.dialog().value());
    ASSERT_TRUE(f.layer->field()->isVisibleTo(f.layer));
    EXPECT_EQ(f.layer->field()->selectedText(), QStringLiteral("Work"));
    f.layer->field()->setText(QStringLiteral("Home"));
    key(f.layer->field(), Qt::Key_Return);
    EXPECT_EQ(confirmed, "Home");
    EXPECT_FALSE(f.center.dialog().value());

    f.center.present(rename);
    key(f.layer->field(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(f.center.dialog().value());

    // An information dialog ignores Escape; Return confirms it.
    f.center.inform("Exported", "Your setup was saved.");
    key(f.layer, Qt::Key_Escape);
    EXPECT_TRUE(f.center.dialog().value());
    key(f.layer, Qt::Key_Return);
    EXPECT_FALSE(f.center.dialog().value());

    // The buttons answer clicks.
    f.center.present(rename);
    click(f.layer, pixelsOf(f.layer->cancelButtonRect()->center()));
    EXPECT_EQ(cancelled, 2);
}

TEST_F(SettingsKitWidgetTest, RightClickAndControlClickOpenTheSameMenuAndAPlainClickPasses)
{
    PromptFixture f;
    int clicks = 0;
    auto* tab = new VDButton(VDButton::Style::pill, QStringLiteral("Work"), &f.content);
    tab->setAction([&clicks] { ++clicks; });
    tab->move(static_cast<int>(toPixels(40)), static_cast<int>(toPixels(100)));
    int asked = 0;
    new DuziRightClickCatcher(tab, &f.content, f.center, [&asked] {
        ++asked;
        DuziGlassMenuItem item;
        item.title = "Close";
        item.run = [] {};
        return std::vector<DuziGlassMenuItem>{item};
    });
    const QPointF middle(tab->width() / 2.0, tab->height() / 2.0);
    click(tab, middle);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(f.center.menu().value());

    press(tab, middle, Qt::RightButton);
    ASSERT_TRUE(f.center.menu().value());
    const auto right = *f.center.menu().value();
    f.center.closeMenu(right.id);
    press(tab, middle, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(f.center.menu().value());
    const auto control = *f.center.menu().value();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(control.fitsWords);
    ASSERT_TRUE(control.from && right.from);
    EXPECT_EQ(*control.from, *right.from);
    EXPECT_NEAR(control.from->x, 40, 1);
    EXPECT_EQ(control.items.front().title, right.items.front().title);
    // The menu opens 6 below the tab, left edges aligned.
    const QRectF card = *f.layer->menuCardRect();
    EXPECT_NEAR(card.x(), control.from->x, 1e-9);
    EXPECT_NEAR(card.y(), control.from->y + control.from->height + 6, 1e-9);
}

TEST_F(SettingsKitWidgetTest, ASupportRowRemovedUnderThePointerGivesTheCursorBack)
{
    auto* row = new DuziSupportRow(QStringLiteral("Report a bug"), QStringLiteral("Opens the support page."),
                                   QStringLiteral("play.fill"), QColor(120, 160, 255));
    row->resize(400, 60);
    enter(row);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    delete row;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace vorn

#include "platform/fake/FakeSystemAppearance.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/VornInterface.h"
#include "kit/qt/VornAppearanceFollower.h"

namespace vorn {
namespace {

TEST(VornAppearanceFollowerTest, TheWindowFollowsTheSchemeAndTheDesktopWhileAutomatic)
{
    test::ensureKitApplication();
    MemoryDefaults defaults;
    VornInterface look(defaults);
    FakeSystemAppearance system(false);
    KitWidget window;
    {
        VornAppearanceFollower follower(&window, look, system);
        EXPECT_TRUE(window.environment().dark); // the default scheme is dark
        look.setScheme(VornScheme::automatic);
        EXPECT_FALSE(window.environment().dark);
        system.switchTo(true);
        EXPECT_TRUE(window.environment().dark);
        look.setScheme(VornScheme::light);
        EXPECT_FALSE(window.environment().dark);
    }
    // Released, the follower no longer changes the window.
    look.setScheme(VornScheme::dark);
    EXPECT_FALSE(window.environment().dark);
}

} // namespace
} // namespace vorn

#include "base/FakeScheduler.h"
#include "kit/DuziSearchJump.h"
#include "kit/qt/VDFineTune.h"

namespace vorn {
namespace {

TEST(VDFineTuneTest, ARowsAnchorsExistOnlyWhileTheGroupIsOpenAndAJumpOpensIt)
{
    test::ensureKitApplication();
    FakeScheduler clock;
    DuziSearchJump jump(clock);
    KitWidget page;
    int built = 0;
    auto* group = new VDFineTune(QStringLiteral("Fine-tune"), {"Glass"},
                                 [&built](QWidget* parent) {
                                     ++built;
                                     return new QWidget(parent);
                                 },
                                 &jump, &page);
    page.show();
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(built, 0);

    DuziSettingsSearchItem item{Uuid::random(), "Glass", "circle", DuziSettingsPage::appearance, "The body", "", "The body/Glass"};
    jump.request(item);
    EXPECT_TRUE(group->isOpen());
    EXPECT_EQ(built, 1);
    group->toggle(); // the header closes it again and the rows go
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(group->content(), nullptr);
}

TEST_F(SettingsKitWidgetTest, ARowKeepsTheSymbolItIsGivenWithoutChangingItsLookOrLayout)
{
    // A row shows its words and its control only; the symbol, tint and label width its caller names
    // are kept with it and move nothing.
    auto make = [](bool decorated) {
        auto* row = new DuziRow(QStringLiteral("Wheel feel"), QStringLiteral("Notched or free-spinning."),
                                new VDToggle({[] { return true; }, [](bool) {}}));
        if (decorated) row->setDecoration({QStringLiteral("gearshape.2.fill"), QStringLiteral("secondary"), 188});
        row->resize(static_cast<int>(toPixels(420)), static_cast<int>(std::ceil(toPixels(row->heightFor(420)))));
        return std::unique_ptr<DuziRow>(row);
    };
    const auto plain = make(false);
    const auto decorated = make(true);
    EXPECT_EQ(decorated->decoration().icon, QStringLiteral("gearshape.2.fill"));
    EXPECT_EQ(decorated->decoration().labelWidth, 188);
    EXPECT_EQ(plain->heightFor(420), decorated->heightFor(420));
    EXPECT_EQ(plain->control()->geometry(), decorated->control()->geometry());
    EXPECT_EQ(plain->grab().toImage(), decorated->grab().toImage());
}

} // namespace
} // namespace vorn
