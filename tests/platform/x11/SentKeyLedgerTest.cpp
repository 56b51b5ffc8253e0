#include "platform/SentKeyLedger.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace std::chrono_literals;

TEST(SentKeyLedgerTest, EachSentEventIsRecognisedOnceByKeyAndDirection)
{
    SentKeyLedger ledger;
    const auto t0 = SentKeyLedger::Clock::now();
    ledger.record(24, true, t0);
    ledger.record(24, false, t0 + 1ms);
    EXPECT_FALSE(ledger.claim(25, true, t0 + 2ms)) << "another key";
    EXPECT_TRUE(ledger.claim(24, false, t0 + 2ms));
    EXPECT_FALSE(ledger.claim(24, false, t0 + 3ms)) << "used up";
    EXPECT_TRUE(ledger.claim(24, true, t0 + 3ms));
    EXPECT_EQ(ledger.size(), 0u);
    EXPECT_FALSE(ledger.claim(24, true, t0 + 4ms)) << "a typed key after ours is the user's";
}

TEST(SentKeyLedgerTest, OldEntriesExpireAndTheRecordStaysBounded)
{
    SentKeyLedger ledger(100ms);
    const auto t0 = SentKeyLedger::Clock::now();
    ledger.record(30, true, t0);
    EXPECT_FALSE(ledger.claim(30, true, t0 + 101ms));
    EXPECT_EQ(ledger.size(), 0u);

    for (std::size_t i = 0; i < SentKeyLedger::capacity + 50; ++i) ledger.record(40, true, t0 + 200ms);
    EXPECT_EQ(ledger.size(), SentKeyLedger::capacity);
}

TEST(SentKeyLedgerTest, AnEventSeenBeforeItWasSentIsNotOurs)
{
    SentKeyLedger ledger;
    const auto t0 = SentKeyLedger::Clock::now();
    ledger.record(50, true, t0 + 10ms);
    EXPECT_FALSE(ledger.claim(50, true, t0));
    EXPECT_TRUE(ledger.claim(50, true, t0 + 10ms));
}

} // namespace
} // namespace vorn
