#include "KitTestApplication.h"

#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitAnimator.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class DuziSegmentedPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureKitApplication();
        KitAnimator::setClock([this] { return now; });
    }
    void TearDown() override { KitAnimator::setClock({}); }
    double now = 100;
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
    EXPECT_EQ(*picker.pillRect(), first); // it sets off from where it was
    now += 0.04;
    EXPECT_GT(picker.pillRect()->x(), first.x());
    now += 0.05; // the slide takes 0.08 s
    const QRectF third = *picker.pillRect();
    EXPECT_GT(third.x(), first.right());
    now += 0.01;
    EXPECT_EQ(*picker.pillRect(), third);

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
