#include "base/FakeScheduler.h"
#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/layer/KeptMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vorn;

namespace {

std::size_t bytesKeptBy(const std::string& name)
{
    for (const CacheCounts& c : CacheRegistry::counts())
        if (c.name == name) return c.bytes;
    return 0;
}

} // namespace

TEST(CacheIdleRelease, TheStoresLetGoOnlyAMinuteAfterTheLastViewWasHidden)
{
    // Views shown ('s') and hidden ('h') at those times; when the stores let go.
    struct Step {
        double at;
        char what;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<double> releasedAt;
    };
    const Case cases[] = {
        {"one view shown and hidden", {{0, 's'}, {5, 'h'}}, {65}},
        {"never shown", {}, {}},
        {"a hide without a show", {{5, 'h'}}, {}},
        {"still shown", {{0, 's'}, {5, 's'}, {10, 'h'}}, {}},
        {"the second of two views hidden last", {{0, 's'}, {1, 's'}, {10, 'h'}, {100, 'h'}}, {160}},
        {"shown again before the minute", {{0, 's'}, {10, 'h'}, {69, 's'}, {80, 'h'}}, {140}},
        {"shown again after a release", {{0, 's'}, {10, 'h'}, {100, 's'}, {110, 'h'}}, {70, 170}},
        {"a surplus hide neither restarts the wait nor uncounts a show", {{0, 's'}, {1, 'h'}, {50, 'h'}, {70, 's'}, {80, 'h'}}, {61, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScheduler clock;
        std::vector<double> released;
        CacheIdleRelease rule(CacheIdleRelease::kAfterSeconds, [&] { released.push_back(clock.now()); });
        for (const Step& step : c.steps) {
            clock.advance(step.at - clock.now());
            if (step.what == 's') rule.shown();
            else rule.hidden(clock);
        }
        clock.advance(400);
        EXPECT_EQ(released, c.releasedAt);
    }
}

TEST(CacheIdleRelease, TheStoresAreEmptyBeforeTheAllocatorIsTrimmedAndAnEndedRuleDoesNothing)
{
    KeptMemo<int, std::string> memo("test.idle.release", 4);
    memo.get(1, [] { return std::string(4096, 'x'); });
    ASSERT_GT(bytesKeptBy("test.idle.release"), 0u);

    FakeScheduler clock;
    std::size_t heldWhenTrimmed = 1;
    {
        auto rule = std::make_unique<CacheIdleRelease>(60, [&] { heldWhenTrimmed = bytesKeptBy("test.idle.release"); });
        rule->shown();
        rule->hidden(clock);
        clock.advance(59);
        EXPECT_EQ(memo.size(), 1u) << "kept until the minute is over";
        rule.reset(); // ends with its wait pending
        clock.advance(10);
        EXPECT_EQ(memo.size(), 1u) << "an ended rule lets nothing go";
        EXPECT_EQ(heldWhenTrimmed, 1u);
    }
    CacheIdleRelease rule(60, [&] { heldWhenTrimmed = bytesKeptBy("test.idle.release"); });
    rule.shown();
    rule.hidden(clock);
    clock.advance(60);
    EXPECT_EQ(memo.size(), 0u);
    EXPECT_EQ(heldWhenTrimmed, 0u) << "the allocator is trimmed after the stores have let go";
}

TEST(CacheIdleRelease, ThoseWaitingAreToldAfterTheTrimOfEachReleaseWhileTheirTokenLasts)
{
    FakeScheduler clock;
    std::vector<std::string> order;
    CacheIdleRelease rule(60, [&] { order.push_back("trim"); });
    Subscription waiting = rule.whenReleased([&] { order.push_back("told"); });
    const auto quietSpell = [&] {
        rule.shown();
        rule.hidden(clock);
        clock.advance(600);
    };
    quietSpell();
    EXPECT_EQ(order, (std::vector<std::string>{"trim", "told"})) << "once for a long quiet spell";
    quietSpell();
    EXPECT_EQ(order, (std::vector<std::string>{"trim", "told", "trim", "told"}));
    waiting.cancel();
    quietSpell();
    EXPECT_EQ(order, (std::vector<std::string>{"trim", "told", "trim", "told", "trim"}));
}
