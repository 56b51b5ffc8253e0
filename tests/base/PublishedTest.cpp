#include "base/Published.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace vorn;

TEST(Published, NotifiesOnlyOnChangeInSubscriptionOrder)
{
    Published<int> count{1};
    std::vector<std::string> calls;
    auto a = count.subscribe([&](const int& v) { calls.push_back("a" + std::to_string(v)); });
    auto b = count.subscribe([&](const int& v) {
        EXPECT_EQ(count.value(), v); // the value is already in place
        calls.push_back("b" + std::to_string(v));
    });
    EXPECT_FALSE(count.set(1));
    EXPECT_TRUE(count.set(2));
    EXPECT_FALSE(count.set(2));
    EXPECT_TRUE(count.set(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a3", "b3"}));
}

TEST(Published, TokenLifetimeEndsTheSubscription)
{
    std::vector<int> seen;
    std::optional<Subscription> kept;
    {
        Published<int> value;
        {
            auto temporary = value.subscribe([&](const int& v) { seen.push_back(-v); });
            value.set(1);
        }
        kept = value.subscribe([&](const int& v) { seen.push_back(v); });
        Subscription moved = std::move(*kept); // moving keeps it alive, the moved-from token is empty
        EXPECT_FALSE(kept->isActive());
        value.set(2);
        EXPECT_EQ(value.subscriberCount(), 1u);
        moved.cancel();
        moved.cancel();
        value.set(3);
        EXPECT_EQ(value.subscriberCount(), 0u);
        kept = value.subscribe([&](const int& v) { seen.push_back(v * 100); });
        value.set(4);
    }
    kept.reset(); // the token outlives the Published
    EXPECT_EQ(seen, (std::vector<int>{-1, 2, 400}));
}

TEST(Published, SubscribersMayChangeTheListDuringNotification)
{
    Published<int> value;
    std::vector<std::string> calls;
    std::optional<Subscription> second, late;
    auto first = value.subscribe([&](const int& v) {
        calls.push_back("first" + std::to_string(v));
        second.reset(); // unsubscribes a later subscriber mid-notification
        if (!late) late = value.subscribe([&](const int& w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = value.subscribe([&](const int&) { calls.push_back("second"); });
    std::optional<Subscription> self;
    self = value.subscribe([&](const int& v) {
        calls.push_back("self" + std::to_string(v));
        self.reset(); // unsubscribes itself while running
    });
    value.set(1);
    value.set(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "self1", "first2", "late2"}));
}

TEST(Published, NestedSetLeavesEverySubscriberWithTheLatestValue)
{
    Published<std::string> text{"a"};
    std::vector<std::string> lastSeen(3);
    std::vector<Subscription> tokens;
    tokens.push_back(text.subscribe([&](const std::string& v) { lastSeen[0] = v; }));
    tokens.push_back(text.subscribe([&](const std::string& v) {
        lastSeen[1] = v;
        if (v == "b") text.set("c"); // normalises b to c
        EXPECT_EQ(v.size(), 1u);     // the argument stays valid across the nested set
    }));
    tokens.push_back(text.subscribe([&](const std::string& v) { lastSeen[2] = v; }));
    text.set("b");
    EXPECT_EQ(text.value(), "c");
    EXPECT_EQ(lastSeen, (std::vector<std::string>{"c", "c", "c"}));
}
