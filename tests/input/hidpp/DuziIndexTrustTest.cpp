#include "input/hidpp/DuziIndexTrust.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Access = DuziIndexTrust::Access;
using Indexes = std::vector<std::uint8_t>;

TEST(DuziIndexTrust, RootIsFreeAndStampsSettleBeforeUse)
{
    DuziIndexTrust trust;
    EXPECT_EQ(trust.confirm(0, 1, 0), 0);
    EXPECT_TRUE(trust.stamps.empty());
    EXPECT_EQ(trust.access(0, 0, 0), Access{Access::Kind::allowed});
    EXPECT_EQ(trust.access(4, 0, 0), Access{Access::Kind::refused});

    int old = trust.confirm(4, 10.0, 0, 0x2110, 1);
    EXPECT_EQ(trust.access(4, 10.5, 0), (Access{Access::Kind::settling, 10.75}));
    EXPECT_EQ(trust.access(4, 10.75, 0), Access{Access::Kind::allowed});
    EXPECT_EQ(trust.featureOf(4), 0x2110);

    // A request queued under the old stamp must not go out after a new confirmation.
    int renewed = trust.confirm(4, 11.0, 0);
    EXPECT_GT(renewed, old);
    EXPECT_EQ(trust.access(4, 20, 0, old), Access{Access::Kind::stale});
    EXPECT_EQ(trust.access(4, 20, 0, renewed), Access{Access::Kind::allowed});
    EXPECT_EQ(trust.featureOf(4), DuziIndexTrust::noFeature);
}

TEST(DuziIndexTrust, RevokingCascadesThroughWhatWasConfirmedVia)
{
    auto table = [] {
        DuziIndexTrust trust;
        trust.confirm(5, 0, 0);
        trust.confirm(7, 0, 0, 0x1B04, 5);
        trust.confirm(9, 0, 0, 0x2110, 7);
        trust.confirm(3, 0, 0, 0x2121, 2);
        return trust;
    };
    auto trust = table();
    EXPECT_EQ(trust.revoke(5), (Indexes{5, 7, 9}));
    EXPECT_EQ(trust.stamps.size(), 1u);
    EXPECT_TRUE(trust.stamps.contains(3));

    auto unstamped = table();
    EXPECT_EQ(unstamped.revoke(2), (Indexes{3}));
}

TEST(DuziIndexTrust, ContradictionsRevokeOnlyWhatRestedOnTheReply)
{
    DuziIndexTrust trust;
    int setOrder = trust.confirm(1, 0, 0, 0x0001);
    trust.confirm(6, 0, 0, 0x1B04, 1);
    int wheel = trust.confirm(8, 0, 0, 0x2110, 1);

    // A root answer that named 6: only a stamp made after that reply is affected.
    DuziTwinWatch::Conflict rootClaim{trust.stamps[6].order + 1, 0, 0x02, 6, std::nullopt};
    EXPECT_TRUE(trust.revokeContradicted(rootClaim, 1).empty());
    rootClaim.order = trust.stamps[6].order;
    EXPECT_EQ(trust.revokeContradicted(rootClaim, 1), (Indexes{6}));

    // The feature set named 0x2110 for some index: the newer stamp for that feature goes.
    DuziTwinWatch::Conflict setClaim{wheel, 1, 0x13, std::nullopt, 0x2110};
    EXPECT_TRUE(trust.revokeContradicted(setClaim, 4).empty()); // not the feature set's reply
    EXPECT_EQ(trust.revokeContradicted(setClaim, 1), (Indexes{8}));

    // A contradicted 0x0001 takes the feature set itself, whatever its age, and all through it.
    trust.confirm(6, 0, 0, 0x1B04, 1);
    DuziTwinWatch::Conflict setItself{setOrder + 1000000, 1, 0x12, std::nullopt, 0x0001};
    EXPECT_EQ(trust.revokeContradicted(setItself, 1), (Indexes{1, 6}));
    EXPECT_TRUE(trust.stamps.empty());
}

} // namespace
} // namespace vorn
