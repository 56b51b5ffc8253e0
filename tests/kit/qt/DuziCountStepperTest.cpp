/*
 * Drives the count stepper with mouse events built by hand and checks the value, the hovered
 * button and the width. The value lives in a local variable behind a getter and a setter, so a
 * click is judged by what it stores there. Positions are given in content units and turned into
 * pixels for the events, while the widget's own sizes are in pixels.
 */
#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCountStepper.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

void click(QWidget* widget, double xContent)
{
    const QPointF at(toPixels(xContent), widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    // The released button is named as the cause, but the set of buttons still held is empty, as Qt
    // reports it for a release.
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

void move(QWidget* widget, double xContent)
{
    const QPointF at(toPixels(xContent), widget->height() / 2.0);
    // With no button held, QApplication delivers a move only to a widget that has mouse tracking
    // on, so the hover checks depend on that too.
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class DuziCountStepperTest : public ::testing::Test {
protected:
    // A QApplication has to exist before the first widget is built.
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(DuziCountStepperTest, TheButtonsStepThroughTheBindingWithinTheRange)
{
    int value = 3;
    std::vector<int> writes;
    DuziCountStepper stepper({[&value] { return value; },
                              [&](int v) {
                                  writes.push_back(v);
                                  value = v;
                              }},
                             2, 4);
    const double width = toContent(stepper.width());
    struct Case {
        double x; // content units from the leading edge
        int expected;
    };
    // Starting from 3 in the range 2 to 4, the leading button gives 2 and then stays there. The
    // trailing one gives 3, then 4, then stays. A click on the reading in the middle changes
    // nothing.
    const Case cases[] = {{10, 2}, {10, 2}, {width - 10, 3}, {width - 10, 4}, {width - 10, 4}, {width / 2, 4}};
    for (const Case& c : cases) {
        click(&stepper, c.x);
        EXPECT_EQ(value, c.expected) << c.x;
    }
    // A value outside the range is pulled to the nearest bound by the next click of either button.
    value = 9;
    click(&stepper, 10);
    EXPECT_EQ(value, 4);

    stepper.setLocked(true);
    // Qt heeds this attribute when it looks for the widget under the pointer. An event sent
    // straight to the widget skips that search, so click() would not show its effect.
    EXPECT_TRUE(stepper.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(DuziCountStepperTest, WidthHoverAndTitle)
{
    int value = 8;
    DuziCountStepper stepper({[&value] { return value; }, [&value](int v) { value = v; }}, 1, 12);
    const int natural = stepper.width();
    stepper.setReadingWidth(90);
    EXPECT_NEAR(stepper.width() - natural, toPixels(90 - 52), 1.5); // the reading is 90 instead of 52 wide
    stepper.setFillsWidth(true);
    EXPECT_EQ(stepper.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    stepper.resize(400, stepper.height());
    EXPECT_EQ(stepper.width(), 400);

    move(&stepper, 10);
    // -1 is the leading button, 1 the trailing one and 0 neither.
    EXPECT_EQ(stepper.hoveredButton(), -1);
    move(&stepper, toContent(400) - 10);
    EXPECT_EQ(stepper.hoveredButton(), 1);
    move(&stepper, toContent(200));
    EXPECT_EQ(stepper.hoveredButton(), 0);

    stepper.setTitle(QStringLiteral("Slots"));
    EXPECT_EQ(stepper.accessibleName(), QStringLiteral("Slots"));
}

} // namespace
} // namespace vorn
