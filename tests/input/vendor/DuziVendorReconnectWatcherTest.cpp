/*
 * Checks that bursts of attach reports become one delayed call. The fake watch plays the system's
 * side and calls back at once when a watched model appears; the watcher then waits on the fake
 * clock, so time moves only through advance.
 */
#include "input/vendor/DuziVendorReconnectWatcher.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

class FakeAttachWatch final : public HidAttachWatch {
public:
    void watch(const Ids& watched, std::function<void()> attached) override
    {
        ids = watched;
        callback = std::move(attached);
    }
    void stop() override
    {
        ids.clear();
        callback = nullptr;
    }
    // A device of these ids appears.
    void attach(std::int64_t vendor, std::int64_t product)
    {
        // After stop both members are empty, so a late attach does nothing.
        if (callback && ids.contains({vendor, product})) callback();
    }
    Ids ids;
    std::function<void()> callback;
};

TEST(DuziVendorReconnectWatcher, AttachReportsWithinTheDebounceGiveOneCall)
{
    FakeScheduler clock;
    FakeAttachWatch attachments;
    DuziVendorReconnectWatcher watcher(attachments, clock);
    int calls = 0;
    watcher.watch({{0x1038, 0x1702}}, [&] { ++calls; });
    attachments.attach(0x1038, 0x1702);
    clock.advance(0.3);
    attachments.attach(0x1038, 0x1702);
    // The second report at 0.3 s restarts the 0.5 s wait, making the call due at 0.8 s. This step
    // reaches 0.79 s and the next 0.81 s.
    clock.advance(0.49);
    EXPECT_EQ(calls, 0);
    clock.advance(0.02);
    EXPECT_EQ(calls, 1) << "one call, 0.8 s after the first report";
    clock.advance(5);
    EXPECT_EQ(calls, 1);

    attachments.attach(0x046D, 0xB035); // another model
    clock.advance(1);
    EXPECT_EQ(calls, 1);

    // Re-armed while a call waits: the call runs with the new callback.
    int newCalls = 0;
    // The wait started by this attach survives the new watch; only the callback it ends in is
    // replaced.
    attachments.attach(0x1038, 0x1702);
    watcher.watch({{0x1038, 0x1702}}, [&] { ++newCalls; });
    clock.advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(newCalls, 1);

    watcher.watch({}, [&] { ++calls; });
    EXPECT_FALSE(watcher.armed());
    attachments.attach(0x1038, 0x1702);
    clock.advance(1);
    EXPECT_EQ(calls + newCalls, 2) << "nothing is watched after an empty set";
}

} // namespace
} // namespace vorn
