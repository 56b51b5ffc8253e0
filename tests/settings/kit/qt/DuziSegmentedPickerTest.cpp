#include "KitTestApplication.h"

#include "settings/kit/qt/DuziSegmentedPicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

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

class DuziSegmentedPickerTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(DuziSegmentedPickerTest, AChoiceSlidesThePillAndAChangeElsewhereMovesItAtOnce)
{
    int selection = 0;
    std::vector<int> writes;
    DuziSegmentedPicker picker({[&selection] { return selection; },
                                [&](int v) {
                                    writes.push_back(v);
                                    selection = v;
                                }},
                               {QStringLiteral("Pointer"), QStringLiteral("Centre"), QStringLiteral("Notch")});
    picker.show();
    ASSERT_TRUE(picker.pillRect());
    const QRectF first = *picker.pillRect();

    picker.choose(2);
    EXPECT_EQ(writes, (std::vector<int>{2}));
    EXPECT_EQ(picker.selectedSegment(), 2);
    EXPECT_LT(picker.pillRect()->x(), first.x() + 1); // it sets off from where it was
    runFor(150);
    const QRectF third = *picker.pillRect();
    EXPECT_GT(third.x(), first.right());

    // Choosing the selected option writes it again and leaves the pill in place.
    picker.choose(2);
    EXPECT_EQ(writes, (std::vector<int>{2, 2}));
    EXPECT_EQ(*picker.pillRect(), third);

    selection = 0; // changed elsewhere: no slide
    picker.update();
    EXPECT_EQ(*picker.pillRect(), first);

    selection = 7; // not among the options: no pill
    EXPECT_EQ(picker.selectedSegment(), -1);
    EXPECT_FALSE(picker.pillRect());
}

} // namespace
} // namespace vorn
