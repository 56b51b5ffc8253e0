#include "KitTestApplication.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitAnimator.h"

#include <QApplication>
#include <QVBoxLayout>

#include <cmath>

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

// A filling picker takes the width its layout offers and its segments share it equally, edge to edge
// inside the well; a title too long for its share shrinks, to 0.85 of its size at most, then is cut.
// Without filling the picker keeps its titles' width whatever it is offered.
TEST_F(DuziSegmentedPickerTest, AFillingPickerSpansWhatItIsOfferedAndSharesItEqually)
{
    int selection = 1;
    const Binding<int> binding{[&selection] { return selection; }, [&selection](int v) { selection = v; }};
    const QStringList titles{QStringLiteral("Plain"), QStringLiteral("Frost Glass"), QStringLiteral("Liquid Glass")};
    const double fullSize = shownAs(12.5);
    // The widest title's own width (its natural segment less the padding of 13 each side).
    const double widest = DuziSegmentedPicker(binding, titles).segments()[2].width() - 26;
    // The room a title gets in its share, as a part of the widest title: the pixels that offers.
    const auto offering = [](double room) { return static_cast<int>(std::floor((3 * (room + 16) + 2 * 2 + 8) * kContentScale)); };
    const struct {
        double room;
        bool shrinks, cut;
    } cases[] = {{3, false, false}, {1.2, false, false}, {0.93, true, false}, {0.6, true, true}};
    for (const auto& c : cases) {
        const int offered = offering(c.room * widest);
        SCOPED_TRACE(offered);
        // Each in a column of its own: the plain one's fixed width would hold a shared column open.
        const auto columnOf = [offered](QWidget& column, DuziSegmentedPicker* picker) {
            auto* stack = new QVBoxLayout(&column);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->addWidget(picker);
            stack->addStretch(1);
            column.resize(offered, 200);
            column.show();
        };
        QWidget plainColumn, fillingColumn;
        auto* natural = new DuziSegmentedPicker(binding, titles);
        auto* filling = new DuziSegmentedPicker(binding, titles);
        filling->setFills(true);
        columnOf(plainColumn, natural);
        columnOf(fillingColumn, filling);
        QApplication::processEvents();

        EXPECT_EQ(natural->width(), natural->sizeHint().width()) << "a plain picker keeps its own width";
        EXPECT_EQ(filling->width(), offered) << "a filling picker takes the whole width";
        EXPECT_EQ(filling->height(), natural->height());
        const auto segments = filling->segments();
        ASSERT_EQ(segments.size(), 3u);
        const double inside = filling->width() / kContentScale;
        EXPECT_NEAR(segments.front().left(), 4, 1e-6);
        EXPECT_NEAR(segments.back().right(), inside - 4, 1e-6);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i].width(), segments[0].width(), 1e-6) << "equal shares";
            if (i > 0) EXPECT_NEAR(segments[i].left() - segments[i - 1].right(), 2, 1e-6);
        }
        bool shrank = false, cut = false;
        for (int i = 0; i < 3; ++i) {
            const auto title = filling->fittedTitle(i);
            EXPECT_GE(title.size, 0.85 * fullSize - 1e-9) << "never below 0.85 of the size";
            EXPECT_LE(title.size, fullSize);
            shrank = shrank || title.size < fullSize;
            cut = cut || title.text != titles[i];
            if (title.text != titles[i]) {
                EXPECT_DOUBLE_EQ(title.size, 0.85 * fullSize) << "cut only once shrunk as far as it goes";
                EXPECT_TRUE(title.text.endsWith(QChar(0x2026)));
            }
            EXPECT_EQ(natural->fittedTitle(i).text, titles[i]);
            EXPECT_DOUBLE_EQ(natural->fittedTitle(i).size, fullSize);
        }
        EXPECT_EQ(shrank, c.shrinks);
        EXPECT_EQ(cut, c.cut);

        // Choosing still slides the pill onto the shared segment.
        filling->choose(2);
        now += 1;
        ASSERT_TRUE(filling->pillRect());
        EXPECT_EQ(*filling->pillRect(), segments[2]);
        selection = 1;
    }
}

} // namespace
} // namespace vorn
