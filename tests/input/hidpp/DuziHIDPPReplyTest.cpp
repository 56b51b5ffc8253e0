/*
 * Checks the three pieces that judge incoming reports, without a link or device: matching a report
 * to a request, remembering replies to spot a later one that disagrees, and spacing out new
 * attempts after contradictions. Time is a plain number passed into the calls, so no clock is
 * needed. Reports are raw bytes: report id, device index, feature index, then one byte with the
 * function in its high half and the software id in its low half.
 */
#include "input/hidpp/DuziHIDPPReply.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ReplyKind = DuziHIDPPReply::Kind;

// Pads to the 20 bytes of a long report, so cases give only the bytes that matter; a longer head
// would be cut off.
Bytes longReport(Bytes head)
{
    head.resize(20, 0);
    return head;
}

TEST(DuziHIDPPReply, Classify)
{
    // Each row pairs one report with the request it is held against. A refusal has 0xFF where the
    // feature index normally stands, and the request's own two bytes follow one place later: FF 02
    // 1A refuses request 02 1A.
    const struct {
        const char* name;
        Bytes report;
        std::uint8_t feature, functionAndID, ownIndex;
        ReplyKind kind;
    } cases[] = {
        {"long answer", longReport({0x11, 0xFF, 0x02, 0x1A, 0x05}), 2, 0x1A, 0xFF, ReplyKind::answer},
        {"short answer", {0x10, 0xFF, 0x02, 0x1A, 1, 2, 3}, 2, 0x1A, 0xFF, ReplyKind::answer},
        {"error report", longReport({0x11, 0xFF, 0xFF, 0x02, 0x1A, 0x05}), 2, 0x1A, 0xFF, ReplyKind::refusal},
        {"paired slot answers with its own index", longReport({0x11, 0x03, 0x02, 0x1A}), 2, 0x1A, 0x03, ReplyKind::answer},
        {"another slot's index", longReport({0x11, 0x01, 0x02, 0x1A}), 2, 0x1A, 0x03, ReplyKind::other},
        {"index 1 on a direct device", longReport({0x11, 0x01, 0x02, 0x1A}), 2, 0x1A, 0xFF, ReplyKind::other},
        {"request without software id", longReport({0x11, 0xFF, 0x02, 0x10}), 2, 0x10, 0xFF, ReplyKind::other},
        {"the kernel driver's id is never ours", longReport({0x11, 0xFF, 0x02, 0x11}), 2, 0x11, 0xFF, ReplyKind::other},
        {"other report id", longReport({0x20, 0xFF, 0x02, 0x1A}), 2, 0x1A, 0xFF, ReplyKind::other},
        {"six bytes", {0x10, 0xFF, 0x02, 0x1A, 0, 0}, 2, 0x1A, 0xFF, ReplyKind::other},
        {"another function", longReport({0x11, 0xFF, 0x02, 0x2A}), 2, 0x1A, 0xFF, ReplyKind::other},
        {"error for another request", longReport({0x11, 0xFF, 0xFF, 0x02, 0x2A}), 2, 0x1A, 0xFF, ReplyKind::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuziHIDPPReply::classify(c.report, c.feature, c.functionAndID, c.ownIndex), c.kind) << c.name;
    }
}

TEST(DuziTwinWatch, SameHeaderOtherContentsIsAConflictWithinMemory)
{
    DuziTwinWatch watch;
    Bytes first = longReport({0x11, 0xFF, 0x04, 0x1B, 0x21, 0x10});
    Bytes second = longReport({0x11, 0xFF, 0x04, 0x1B, 0x21, 0x21});
    watch.record(first, 10);
    auto conflict = watch.conflict(second, 11);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->feature, 0x04);
    EXPECT_EQ(conflict->functionAndID, 0x1B);
    // The claim comes from the remembered report, not the new one: 0x21, 0x10 gives 0x2110, where
    // the second would give 0x2121.
    EXPECT_EQ(conflict->claimedFeatureID, 0x2110);
    EXPECT_FALSE(conflict->claimedIndex);
    EXPECT_TRUE(watch.conflicts(second, 10 + DuziTwinWatch::memory)); // exactly at the edge still counts
    EXPECT_FALSE(watch.conflicts(second, 14));
    // Equal contents are no conflict. This also shows that asking does not store: had the second
    // report been remembered, the first would now disagree with it.
    EXPECT_FALSE(watch.conflicts(first, 11));

    // A root get-feature reply names an index; the conflict carries it.
    DuziTwinWatch root;
    root.record(longReport({0x11, 0xFF, 0x00, 0x0A, 0x05}), 0);
    auto claimed = root.conflict(longReport({0x11, 0xFF, 0x00, 0x0A, 0x06}), 1);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->claimedIndex, 5);
    EXPECT_FALSE(claimed->claimedFeatureID);

    // Short and long forms of the same reply are equal.
    DuziTwinWatch forms;
    // The report id and the zero padding do not count, so 7 bytes match their 20-byte form.
    forms.record(Bytes{0x10, 0xFF, 0x02, 0x1A, 1, 2, 3}, 0);
    EXPECT_FALSE(forms.conflicts(longReport({0x11, 0xFF, 0x02, 0x1A, 1, 2, 3}), 0.5));
}

TEST(DuziTwinWatch, KeepsTheLatestPerKeyAndAtMostCapacity)
{
    DuziTwinWatch watch;
    watch.record(longReport({0x11, 0xFF, 0x02, 0x1A, 1}), 0);
    // Same feature and function byte, so it replaces the entry above.
    watch.record(longReport({0x11, 0xFF, 0x02, 0x1A, 2}), 0.1);
    EXPECT_EQ(watch.count(), 1u);
    EXPECT_FALSE(watch.conflicts(longReport({0x11, 0xFF, 0x02, 0x1A, 2}), 0.2));

    for (int i = 0; i < 300; ++i) {
        // Spreads i over the two key bytes to give 300 distinct keys: 0 becomes 00 02 and 299
        // becomes 12 B2.
        watch.record(longReport({0x11, 0xFF, std::uint8_t(i / 16), std::uint8_t(i % 16 << 4 | 2), 7}), 1);
    }
    EXPECT_EQ(watch.count(), DuziTwinWatch::capacity);
    // The oldest (key 00 02) went, the newest stayed.
    EXPECT_FALSE(watch.conflicts(longReport({0x11, 0xFF, 0x00, 0x02, 8}), 1));
    EXPECT_TRUE(watch.conflicts(longReport({0x11, 0xFF, 299 / 16, std::uint8_t(299 % 16 << 4 | 2), 8}), 1));
    watch.record(Bytes{0x10, 0xFF, 0x00}, 1); // too short to remember
    EXPECT_EQ(watch.count(), DuziTwinWatch::capacity);
}

TEST(DuziCollisionBackoff, OnlyContradictionsWaitLongerEachTime)
{
    DuziCollisionBackoff backoff;
    backoff.record("no-answer", 0);
    backoff.record(std::nullopt, 0);
    backoff.record("busy", 0);
    EXPECT_EQ(backoff, DuziCollisionBackoff{});
    EXPECT_TRUE(backoff.mayStart(0));

    const char* reasons[] = {"collision-detected", "answers-disagree", "id-mismatch", "feature-set-mismatch",
                             "index-is-feature-set", "identity-conflict", "answers-disagree"};
    // One wait per contradiction in a row, whichever of these reasons it has; from the fifth on it
    // stays at 300 s. The last gives 100 + 300 = 400, the first moment a start is allowed again.
    const double waits[] = {2, 5, 15, 60, 300, 300, 300};
    for (int i = 0; i < 7; ++i) {
        backoff.record(reasons[i], 100);
        EXPECT_DOUBLE_EQ(backoff.notBefore, 100 + waits[i]) << reasons[i];
    }
    EXPECT_FALSE(backoff.mayStart(399.9));
    EXPECT_TRUE(backoff.mayStart(400));
    backoff.clear();
    // Back on the first step after clear(); without it this would wait 300 s.
    backoff.record("id-mismatch", 0);
    EXPECT_DOUBLE_EQ(backoff.notBefore, 2);
}

} // namespace
} // namespace vorn
