/*
 * Feeds the lock's watchdog rules hand-made readings, with no clock or lock involved, and checks
 * after each one whether the lock should end and why. The watch carries counts from one reading to
 * the next, so the order of the readings in a case matters as much as their values. When several
 * things are wrong at once, lost trust is reported first, then the tap, then the card, then the
 * missing pointer.
 */
#include "actions/lock/DuziLockWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

using End = std::optional<DuziLockEnd>;

// The healthy reading that the others are varied from. An empty pointer count means unknown, which
// the watch treats differently from 0.
DuziLockReading fine(std::optional<int> pointers = 1)
{
    return {.trusted = true, .tapEnabled = true, .cardOnScreen = true, .pointingDevices = pointers, .probe = true};
}

struct WatchCase {
    const char* name;
    std::optional<int> pointersAtStart;
    std::vector<DuziLockReading> readings;
    std::vector<End> expected; // one per reading
};

TEST(DuziLockWatch, EvaluatesReadingsInOrder)
{
    // Starts from a fresh healthy reading each time, so a case differs only in what its change
    // sets.
    auto with = [](auto change) {
        DuziLockReading reading = fine();
        change(reading);
        return reading;
    };
    const auto untrusted = with([](auto& r) { r.trusted = false; });
    const auto probeFails = with([](auto& r) { r.probe = false; });
    // A reading in which no probe was made; it clears an earlier failure just as a good probe
    // does.
    const auto noProbe = with([](auto& r) { r.probe = std::nullopt; });
    const auto cardGone = with([](auto& r) { r.cardOnScreen = false; });
    const auto everythingWrong = with([](auto& r) {
        r.trusted = false;
        r.tapEnabled = false;
        r.cardOnScreen = false;
        r.pointingDevices = 0;
    });
    const auto tapAndCard = with([](auto& r) {
        r.tapEnabled = false;
        r.cardOnScreen = false;
    });
    const auto unknownPointers = fine(std::nullopt);
    const auto revoked = End{DuziLockEnd::accessibilityRevoked};

    const std::vector<WatchCase> cases{
        {"all fine", 1, {fine(), fine()}, {std::nullopt, std::nullopt}},
        {"untrusted ends at once", 1, {untrusted}, {revoked}},
        {"untrusted without a probe", 1, {with([](auto& r) {
             // Trust is judged by itself, so the missing probe does not delay the end.
             r.trusted = false;
             r.probe = std::nullopt;
         })}, {revoked}},
        {"one probe failure is forgiven", 1, {probeFails, fine()}, {std::nullopt, std::nullopt}},
        {"two probe failures in a row", 1, {probeFails, probeFails}, {std::nullopt, revoked}},
        {"a good probe resets the count", 1, {probeFails, fine(), probeFails}, {std::nullopt, std::nullopt, std::nullopt}},
        {"no probe resets the count", 1, {probeFails, noProbe, probeFails}, {std::nullopt, std::nullopt, std::nullopt}},
        {"tap before card", 1, {tapAndCard}, {DuziLockEnd::tapFailed}},
        {"tap off", 1, {with([](auto& r) { r.tapEnabled = false; })}, {DuziLockEnd::tapFailed}},
        {"trust before everything", 1, {everythingWrong}, {revoked}},
        {"card gone", 1, {cardGone}, {DuziLockEnd::cardUnreachable}},
        {"pointer grace of two readings", 2, {fine(0), fine(0)}, {std::nullopt, DuziLockEnd::noPointingDevice}},
        {"a pointer coming back resets the grace", 1, {fine(0), fine(1), fine(0)},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"unknown reading resets the grace", 1, {fine(0), unknownPointers, fine(0)},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"zero at start never ends", 0, {fine(0), fine(0), fine(0)}, {std::nullopt, std::nullopt, std::nullopt}},
        {"unknown at start never ends", std::nullopt, {fine(0), fine(0), fine(0)},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"card beats the pointer count", 1, {fine(0), with([](auto& r) {
             // This is the second reading without a pointer and would end the lock for that reason
             // alone, but the missing card is reported instead.
             r.pointingDevices = 0;
             r.cardOnScreen = false;
         })}, {std::nullopt, DuziLockEnd::cardUnreachable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watch for each case, since counts left from the previous one would shift the
        // results.
        auto watch = DuziLockWatch::startingWith(c.pointersAtStart);
        // Must stop the test on a mismatch: the loop below indexes both lists with the same i.
        ASSERT_EQ(c.readings.size(), c.expected.size());
        for (std::size_t i = 0; i < c.readings.size(); ++i) EXPECT_EQ(watch.evaluate(c.readings[i]), c.expected[i]) << i;
    }
}

TEST(DuziLockWatch, PointerCounterKeepsCountingWhileAnotherCheckEnds)
{
    // The pointer step only counts; a reading ended by the probe still advances the grace.
    auto watch = DuziLockWatch::startingWith(1);
    // Two faults in one reading: the tap gives the reason, yet the missing pointer is counted as
    // well. The next reading has only the missing pointer and ends at once as the second in a row;
    // had the first not counted, it would have been forgiven.
    auto reading = fine(0);
    reading.tapEnabled = false;
    EXPECT_EQ(watch.evaluate(reading), DuziLockEnd::tapFailed);
    EXPECT_EQ(watch.noPointerReadings, 1);
    EXPECT_EQ(watch.evaluate(fine(0)), DuziLockEnd::noPointingDevice);
}

} // namespace
} // namespace vorn
