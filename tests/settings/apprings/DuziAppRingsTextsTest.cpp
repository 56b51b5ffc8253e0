#include "settings/apprings/DuziAppRingsTexts.h"

#include "model/DuziBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace texts = duzi_app_rings_texts;

TEST(AppRingsTexts, DeleteMessageCountsTheApps)
{
    DuziBrand::name = "Vorn";
    EXPECT_EQ(texts::deleteTitle("Work"), "Delete “Work”?");
    EXPECT_EQ(texts::deleteMessage(0), "");
    EXPECT_EQ(texts::deleteMessage(1), "1 app will get a fresh ring, copied from yours, the next time you open Vorn in it.");
    EXPECT_EQ(texts::deleteMessage(3),
              "3 apps will get a fresh ring, copied from yours, the next time you open Vorn in them.");
}

TEST(AppRingsTexts, FillListsTheRings)
{
    DuziBrand::name = "Vorn";
    EXPECT_EQ(texts::quotedList({"A"}), "“A”");
    EXPECT_EQ(texts::quotedList({"A", "B"}), "“A” and “B”");
    EXPECT_EQ(texts::quotedList({"A", "B", "C"}), "“A”, “B” and “C”");
    EXPECT_EQ(texts::fillTitle("Writer", 1), "Fill Writer’s ring?");
    EXPECT_EQ(texts::fillTitle("Writer", 3), "Fill Writer’s rings?");
    EXPECT_TRUE(texts::fillMessage("Writer", {"Main"}).starts_with("“Main” has no buttons, or empty seats, for Writer. Vorn "
                                                                   "will put Writer’s own commands there"));
    EXPECT_TRUE(texts::fillMessage("Writer", {"A", "B", "C"}).starts_with("“A”, “B” and “C” have no buttons"));
}

TEST(AppRingsTexts, OfferNamesThreeAppsAtMost)
{
    EXPECT_EQ(texts::offerTitle({"A"}), "Use this ring for A?");
    EXPECT_EQ(texts::offerTitle({"A", "B", "C"}), "Use this ring for A, B, C?");
    EXPECT_EQ(texts::offerTitle({"A", "B", "C", "D"}), "Use this ring for A, B, C and 1 more?");
    EXPECT_EQ(texts::offerTitle({"A", "B", "C", "D", "E"}), "Use this ring for A, B, C and 2 more?");
}

} // namespace
} // namespace vorn
