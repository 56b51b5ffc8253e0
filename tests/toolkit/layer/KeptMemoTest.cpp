#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/layer/KeptMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

using namespace vorn;

namespace {

struct MemoInput {
    int shape = 0;
    double side = 0;
    std::string name{};
    bool operator==(const MemoInput&) const = default;
};

CacheCounts countsOf(const std::string& name)
{
    for (const CacheCounts& c : CacheRegistry::counts())
        if (c.name == name) return c;
    return {};
}

} // namespace

TEST(KeptMemo, AnyChangedPartOfTheInputMakesAgainAndAnEqualOneIsACopy)
{
    KeptMemo<MemoInput, std::string> memo("test.memo.whole", 8);
    int made = 0;
    auto make = [&](const MemoInput& in) {
        return [&made, in] {
            ++made;
            return in.name + "/" + std::to_string(in.shape) + "/" + std::to_string(in.side);
        };
    };
    const MemoInput base{1, 2.5, "seat"};
    EXPECT_EQ(memo.get(base, make(base)), "seat/1/2.500000");
    // Each part of the input changed alone: a new value each time, never the kept one.
    const MemoInput changed[] = {{2, 2.5, "seat"}, {1, 2.25, "seat"}, {1, 2.5, "hub"}};
    for (const MemoInput& in : changed) {
        const int before = made;
        const std::string expected = in.name + "/" + std::to_string(in.shape) + "/" + std::to_string(in.side);
        EXPECT_EQ(memo.get(in, make(in)), expected);
        EXPECT_EQ(made, before + 1) << expected;
    }
    const int before = made;
    EXPECT_EQ(memo.get(base, make(base)), "seat/1/2.500000");
    EXPECT_EQ(made, before);
    const CacheCounts counts = countsOf("test.memo.whole");
    EXPECT_EQ(counts.hits, 1u);
    EXPECT_EQ(counts.misses, 4u);
}

TEST(KeptMemo, TheLeastRecentlyUsedGoesFirstByCountAndByBytes)
{
    struct Case {
        const char* name;
        std::size_t entries;
        std::size_t bytes;
        std::size_t costEach;
        int keptAfterFour; // how many of inputs 0…3 stay kept, when 0 was asked for again after 2
    };
    const Case cases[] = {
        {"test.memo.count", 3, std::size_t(-1), 10, 3},
        {"test.memo.bytes", 100, 35, 10, 3},
        {"test.memo.toolarge", 100, 5, 10, 0}, // larger than the bound: handed out, never kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            KeptMemo<int, int> memo(c.name, c.entries, [&](const int&, const int&) { return c.costEach; }, c.bytes);
            int made = 0;
            auto ask = [&](int in) { return memo.get(in, [&] { ++made; return in * 10; }); };
            EXPECT_EQ(ask(0), 0);
            EXPECT_EQ(ask(1), 10);
            EXPECT_EQ(ask(2), 20);
            EXPECT_EQ(ask(0), 0); // used again: now 1 is the oldest
            EXPECT_EQ(ask(3), 30);
            EXPECT_EQ(memo.size(), static_cast<std::size_t>(c.keptAfterFour));
            EXPECT_LE(memo.bytes(), c.bytes);
            EXPECT_EQ(countsOf(c.name).bytes, memo.bytes());
            if (c.keptAfterFour == 3) {
                const int before = made;
                ask(0);
                ask(2);
                ask(3);
                EXPECT_EQ(made, before) << "the recently used stay";
                ask(1);
                EXPECT_EQ(made, before + 1) << "the least recently used went";
            }
        }
        EXPECT_EQ(countsOf(c.name).bytes, 0u) << "a memo gone holds nothing in the registry";
    }
}

TEST(KeptMemo, KeepingNothingMakesEveryAskOnThatThreadOnly)
{
    KeptMemo<int, int> memo("test.memo.nothing", 4);
    int made = 0;
    auto ask = [&](int in) { return memo.get(in, [&] { ++made; return in + 100; }); };
    ask(1);
    ask(1);
    EXPECT_EQ(made, 1);
    {
        CacheRegistry::KeepNothing nothing;
        EXPECT_TRUE(CacheRegistry::keepsNothing());
        EXPECT_EQ(ask(1), 101);
        EXPECT_EQ(ask(1), 101);
        EXPECT_EQ(made, 3);
        EXPECT_EQ(memo.size(), 0u);
        EXPECT_EQ(countsOf("test.memo.nothing").bytes, 0u);
        bool otherThreadKeeps = false;
        std::thread([&] { otherThreadKeeps = !CacheRegistry::keepsNothing(); }).join();
        EXPECT_TRUE(otherThreadKeeps);
    }
    EXPECT_FALSE(CacheRegistry::keepsNothing());
    ask(2);
    ask(2);
    EXPECT_EQ(made, 4);
}

TEST(KeptMemo, AValueKeptAgainReplacesTheOneForItsInputAndAForgottenOneIsMadeAgain)
{
    // A store that decides after making whether to keep (a picture that moved while made) finds, keeps
    // and forgets by hand: an equal input never holds two values, and its bytes follow what it holds.
    KeptMemo<int, std::string> memo("test.memo.keep", 4, [](const int&, const std::string& v) { return v.size(); });
    EXPECT_EQ(memo.find(1), nullptr);
    memo.keep(1, "first");
    memo.keep(1, "second!");
    ASSERT_NE(memo.find(1), nullptr);
    EXPECT_EQ(*memo.find(1), "second!");
    EXPECT_EQ(memo.size(), 1u);
    EXPECT_EQ(countsOf("test.memo.keep").bytes, 7u);
    memo.keep(2, "two");
    memo.keep(3, "three");
    memo.forget(1);
    memo.forgetWhere([](int in) { return in % 2 == 1; });
    EXPECT_EQ(memo.find(1), nullptr);
    EXPECT_EQ(memo.find(3), nullptr);
    ASSERT_NE(memo.find(2), nullptr);
    EXPECT_EQ(countsOf("test.memo.keep").bytes, 3u);
    {
        CacheRegistry::KeepNothing nothing;
        EXPECT_EQ(memo.find(2), nullptr);
        EXPECT_EQ(memo.keep(3, "three"), "three");
        EXPECT_EQ(memo.size(), 0u);
    }
    EXPECT_EQ(countsOf("test.memo.keep").bytes, 0u);
}

TEST(KeptMemo, ReleasingTheThreadEmptiesItsMemosAndTheReportNamesThem)
{
    KeptMemo<int, int> memo("test.memo.release", 4);
    memo.get(7, [] { return 1; });
    std::thread other([&] {
        thread_local KeptMemo<int, int> kept("test.memo.release", 4);
        kept.get(8, [] { return 2; });
        CacheRegistry::releaseThisThread();
        EXPECT_EQ(kept.size(), 0u);
    });
    other.join();
    EXPECT_EQ(memo.size(), 1u) << "another thread's release leaves this thread's memos";
    const std::string report = CacheRegistry::report();
    EXPECT_NE(report.find("test.memo.release: " + std::to_string(memo.bytes()) + " bytes, 0 hits, 2 misses"),
              std::string::npos)
        << report;
    CacheRegistry::releaseThisThread();
    EXPECT_EQ(memo.size(), 0u);
    EXPECT_EQ(countsOf("test.memo.release").bytes, 0u);
}

TEST(CacheRegistry, OnlyTheWordNothingInTheEnvironmentKeepsNothing)
{
    const std::pair<const char*, bool> cases[] = {
        {nullptr, false}, {"", false}, {"nothing", true}, {"Nothing", false}, {"nothing ", false}, {"all", false}};
    for (const auto& [value, keepsNothing] : cases)
        EXPECT_EQ(CacheRegistry::keepNothingFromEnvironment(value), keepsNothing) << (value ? value : "(unset)");
}

TEST(CacheRegistry, AReleaseHookEndedOnAnotherThreadIsNeverCalledAgain)
{
    int released = 0;
    auto hook = std::make_unique<CacheReleaseHook>([&] { ++released; });
    CacheRegistry::releaseThisThread();
    EXPECT_EQ(released, 1);
    std::thread([&] {
        CacheRegistry::releaseThisThread(); // not its thread: not asked
        hook.reset();                       // ends there
    }).join();
    EXPECT_EQ(released, 1);
    CacheRegistry::releaseThisThread();
    EXPECT_EQ(released, 1) << "a hook gone is not called";
}
