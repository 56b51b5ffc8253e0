#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/TourTargets.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

class TourTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureKitApplication();
        setTourTargetListener([this](const TourTargetMark& mark, const void*, std::optional<Box> frame) {
            reported[mark.target] = frame;
            radius[mark.target] = mark.cornerRadius;
        });
    }
    void TearDown() override { setTourTargetListener({}); }

    std::map<std::string, std::optional<Box>> reported;
    std::map<std::string, double> radius;
};

TEST_F(TourTargetsTest, ACardReportsItselfAndTheBandOfItsTourRow)
{
    KitWidget window;
    window.resize(static_cast<int>(toPixels(600)), static_cast<int>(toPixels(600)));
    auto* card = new DuziCard(&window);
    card->move(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(40)));
    card->resize(static_cast<int>(toPixels(500)), 10);
    card->addRow(new DuziRow(QStringLiteral("Sounds"), std::nullopt, nullptr));
    card->addDivider();
    card->addRow(new DuziRow(QStringLiteral("Volume"), std::nullopt, nullptr));
    card->fitHeight();
    card->setTour("soundCard");
    card->setTourRow(std::pair<std::string, std::string>{"Volume", "volumeRow"});
    window.show();
    QApplication::processEvents();

    ASSERT_TRUE(reported["soundCard"]);
    EXPECT_NEAR(reported["soundCard"]->x, 20, 1);
    EXPECT_NEAR(reported["soundCard"]->y, 40, 1);
    EXPECT_EQ(radius["soundCard"], 24);

    // The row's band reaches from the divider above it to the card's bottom edge.
    const auto band = card->tourRowBand();
    ASSERT_TRUE(band);
    ASSERT_TRUE(reported["volumeRow"]);
    EXPECT_NEAR(reported["volumeRow"]->y, 40 + band->top, 1);
    EXPECT_NEAR(band->bottom, toContent(card->height()), 1);
    EXPECT_NEAR(reported["volumeRow"]->width, 500, 1);

    // A key no row has: no band, and the band reports that it is gone.
    card->setTourRow(std::pair<std::string, std::string>{"Pitch", "volumeRow"});
    EXPECT_FALSE(card->tourRowBand());
    EXPECT_FALSE(reported["volumeRow"]);

    card->setTour(std::nullopt); // unmarked: the card's last report says gone
    EXPECT_FALSE(reported["soundCard"]);
}

} // namespace
} // namespace vorn
