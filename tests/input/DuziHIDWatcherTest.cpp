#include "input/DuziHIDWatcher.h"

#include "base/FakeScheduler.h"
#include "platform/fake/FakeHidDevices.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The idle driver, counting the questions it was asked.
class CountingHIDPP final : public DuziHIDPPDriver {
public:
    void setHandlers(ControlHandler c, LostHandler l) override
    {
        onControl = std::move(c);
        onLost = std::move(l);
    }
    void attach(const HidHandle&) override { ++attached; }
    void deviceRemoved(const HidHandle&) override {}
    void reconcile(const std::vector<HidHandle>&) override {}
    void noteInput(const HidHandle&) override { ++inputs; }
    void handleInputReport(std::span<const std::uint8_t>, std::uint8_t, const HidHandle&) override {}
    // Keeps the last request, so tests can see which controls would be diverted and whether the
    // driver is in learning mode.
    void setWanted(const std::set<std::int64_t>& controls, bool learn) override
    {
        wanted = controls;
        learning = learn;
    }
    void loseHeldButtons() override {}
    void stop() override { ++stops; }
    // Counts the question and answers false, meaning it could not be asked; the answer callback is
    // dropped without being called.
    bool requestRatchetMode(ModeAnswer) override { return (++ratchetAsks, false); }
    bool requestWheelMode(ModeAnswer) override { return (++wheelAsks, false); }
    DuziControlState controlState(std::int64_t) const override { return (++gestureAsks, DuziControlState::noLinkReady); }

    ControlHandler onControl;
    LostHandler onLost;
    int attached = 0, inputs = 0, stops = 0, ratchetAsks = 0, wheelAsks = 0;
    // Mutable because controlState is const and still has to be counted.
    mutable int gestureAsks = 0;
    std::set<std::int64_t> wanted;
    bool learning = false;
};

// The second field, 100, is shared with the handle below and marks both as the same mouse; the
// first tells the interfaces apart.
const HidHandle mouseA{1, 100, "Trail Mouse", 0x1038, 0x1702};
const HidHandle mouseAOther{2, 100, "Trail Mouse", 0x1038, 0x1702}; // a second interface of it
const HidHandle keypad{3, 200, "", 0x1234, 0x0001};                   // no name: "Mouse"

// The fields after the usage are the smallest and largest value, the size in bytes and the value
// itself, so a button is a one-byte control going from 0 to 1.
HidInputValue button(std::int64_t usage, bool pressed)
{
    return {9, usage, 0, 1, 1, pressed ? 1 : 0};
}
// Such a control reports the usage itself while pressed and 0 when released, with a range up to
// 0x3FF in two bytes.
HidInputValue media(std::int64_t usage, bool pressed)
{
    return {12, usage, 0, 0x3FF, 2, pressed ? usage : 0};
}

class DuziHIDWatcherTest : public ::testing::Test {
protected:
    DuziHIDWatcherTest()
    {
        auto driver = std::make_unique<CountingHIDPP>();
        // Taken before the driver is moved into the watcher, which owns it from then on; the
        // pointer is good only as long as the watcher lives.
        hidpp = driver.get();
        watcher = std::make_unique<DuziHIDWatcher>(DuziHIDWatcher::Wiring{
            devices, clock,
            [this](std::function<void()> work) {
                // Holding the work back imitates an open that hangs; otherwise it runs at once on
                // the same thread.
                if (holdOpens) held.push_back(std::move(work));
                else work();
            },
            [this] { return remap; }, [this](const std::optional<DuziHIDSignature>& s) { remap = s; },
            [this](std::int64_t b, bool press) { clicks.emplace_back(b, press); }, std::move(driver)});
        devices.state->present = {mouseA, mouseAOther, keypad};
    }
    // Binds (page, usage, device) to a ring that counts its opens.
    void bind(std::vector<DuziHIDSignature> signatures)
    {
        // Replaces the bindings as a whole, so an empty list unbinds everything.
        std::unordered_map<DuziHIDSignature, DuziHIDWatcher::Action> bindings;
        for (const auto& s : signatures) bindings[s] = [this, s] { opened.push_back(s); };
        watcher->setBindings(
            std::move(bindings), [this](const DuziHIDSignature& s) { released.push_back(s); },
            [this](const DuziHIDSignature& s) { lostOnes.push_back(s); });
        clock.runPending(); // the open's answer
    }
    // Takes an absolute time on the fake clock and advances by the difference, so times in a test
    // have to increase.
    void at(double seconds) { clock.advance(seconds - clock.now()); }

    FakeScheduler clock{1000};
    FakeHidDevices devices;
    CountingHIDPP* hidpp = nullptr;
    // Set by a test before binding to make the opens hang; the work collects in held.
    bool holdOpens = false;
    std::vector<std::function<void()>> held;
    std::optional<DuziHIDSignature> remap;
    std::vector<std::pair<std::int64_t, bool>> clicks;
    std::vector<DuziHIDSignature> opened, released, lostOnes;
    // Declared last and so destroyed first, while the clock and devices it was given still exist.
    std::unique_ptr<DuziHIDWatcher> watcher;
};

TEST_F(DuziHIDWatcherTest, OnlyButtonLikeValuesPress)
{
    // A value counts as a press by its page, range, size and usage together; the refused rows
    // break these one at a time.
    struct Case {
        const char* name;
        HidInputValue value;
        bool presses;
    };
    const Case cases[] = {
        {"a button", {9, 4, 0, 1, 1, 1}, true},
        {"a consumer key", {12, 0xE9, 0, 0x3FF, 2, 0xE9}, true},
        {"a one-bit vendor control", {0xFF00, 3, 0, 1, 1, 1}, true},
        {"an axis", {1, 0x30, -127, 127, 1, 5}, false},
        {"horizontal scroll", {12, 0x238, -127, 127, 1, 1}, false},
        {"a value wider than 4 bytes", {9, 4, 0, 1, 5, 1}, false},
        {"a vendor control with a range", {0xFF00, 3, 0, 2, 1, 1}, false},
        {"a vendor control below zero", {0xFF00, 3, -1, 1, 1, 1}, false},
        {"the Logitech page read raw", {0xFF43, 0xC3, 0, 1, 1, 1}, false},
        {"a usage past 16 bits", {9, 0x10000, 0, 1, 1, 1}, false},
        {"a keyboard key", {7, 4, 0, 1, 1, 1}, false},
    };
    std::vector<DuziHIDSignature> seen;
    watcher->setObserver([&](const DuziHIDSignature& s) { seen.push_back(s); });
    clock.runPending();
    // Without a manager no value would arrive, and the rows that expect no press would pass for
    // the wrong reason.
    ASSERT_TRUE(watcher->hasManager());
    for (const auto& c : cases) {
        seen.clear();
        devices.value(keypad, c.value);
        auto release = c.value;
        // Every row ends with its release, so no button stays held into the next one.
        release.value = 0;
        devices.value(keypad, release);
        EXPECT_EQ(seen.size(), c.presses ? 1u : 0u) << c.name;
        if (c.presses && !seen.empty()) EXPECT_EQ(seen[0].deviceName, "Mouse") << c.name;
        // Moves the clock on by a second to keep the rows apart in time, since closely timed
        // presses can be merged.
        at(clock.now() + 1);
    }
    EXPECT_GT(hidpp->inputs, 0) << "the driver sees every value before the filter";
}

TEST_F(DuziHIDWatcherTest, TheLeftButtonIsNeverDispatched)
{
    // The button is bound, observed and recorded at once, so its silence cannot come from a
    // missing listener.
    const DuziHIDSignature left{9, 1, "Trail Mouse"};
    bind({left});
    std::vector<DuziHIDSignature> observed, recorded;
    watcher->setObserver([&](const DuziHIDSignature& s) { observed.push_back(s); });
    watcher->setRecorder([&](const DuziHIDSignature& s) { recorded.push_back(s); });
    devices.value(mouseA, button(1, true));
    // Both interfaces go while the button is down; a button that was never dispatched must not be
    // reported lost either.
    devices.detach(mouseA);
    devices.detach(mouseAOther);
    EXPECT_TRUE(observed.empty());
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(lostOnes.empty());
}

TEST_F(DuziHIDWatcherTest, TwoInterfacesOfOneMouseGiveOnePress)
{
    bind({{9, 4, "Trail Mouse"}});
    devices.value(mouseA, button(4, true));
    at(1000.05);
    // The second interface repeats the press 0.05 seconds later; it is swallowed as an echo, and
    // so is its later release.
    devices.value(mouseAOther, button(4, true));
    devices.value(mouseA, button(4, false));
    devices.value(mouseAOther, button(4, false));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(released.size(), 1u);
}

TEST_F(DuziHIDWatcherTest, BindingsMatchVendorControlsAcrossDeviceNamesAndButtonsByName)
{
    // The vendor control is bound under a different device name and still matches. The mouse
    // button is bound for another mouse and must not match, so one open is expected out of two
    // presses.
    bind({{0xFF00, 3, "Receiver"}, {9, 4, "Other Mouse"}});
    devices.value(mouseA, {0xFF00, 3, 0, 1, 1, 1});
    devices.value(mouseA, {0xFF00, 3, 0, 1, 1, 0});
    devices.value(mouseA, button(4, true));
    devices.value(mouseA, button(4, false));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (DuziHIDSignature{0xFF00, 3, "Receiver"}));
    EXPECT_EQ(released, std::vector<DuziHIDSignature>{opened[0]}) << "the release names the binding";
}

TEST_F(DuziHIDWatcherTest, TheMiddleButtonStandInClicksUnlessARingHoldsTheButton)
{
    const DuziHIDSignature key{12, 0xE9, "Trail Mouse"};
    // Set in two places: the variable is what the watcher reads back through its wiring, and
    // setRemap tells it about the change.
    remap = key;
    watcher->setRemap(key);
    clock.runPending();
    devices.value(mouseA, media(0xE9, true));
    devices.value(mouseA, media(0xE9, false));
    EXPECT_EQ(clicks, (std::vector<std::pair<std::int64_t, bool>>{{2, true}, {2, false}}));

    // Held, then the stand-in is cleared: the middle release goes first.
    clicks.clear();
    at(1001);
    devices.value(mouseA, media(0xE9, true));
    // Cleared while the key is down. The release has to be sent now, because the key's own release
    // would no longer be mapped and the middle button would stay down.
    watcher->setRemap(std::nullopt);
    EXPECT_EQ(clicks, (std::vector<std::pair<std::int64_t, bool>>{{2, true}, {2, false}}));
    EXPECT_FALSE(watcher->middleHeld());

    // Bound and stored: the ring wins.
    clicks.clear();
    remap = key;
    bind({key});
    at(1002);
    // The key is still down from the press at 1001, so its release comes first and the next report
    // is a new press.
    devices.value(mouseA, media(0xE9, false));
    devices.value(mouseA, media(0xE9, true));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DuziHIDWatcherTest, AHeldButtonWhoseDeviceGoesIsLost)
{
    const DuziHIDSignature back{9, 4, "Trail Mouse"};
    bind({back});
    // Announced: the last interface's removal loses the button.
    devices.value(mouseA, button(4, true));
    devices.detach(mouseAOther);
    EXPECT_TRUE(lostOnes.empty()) << "another interface of the mouse remains";
    devices.detach(mouseA);
    EXPECT_EQ(lostOnes, std::vector<DuziHIDSignature>{back});

    // Missed removal: the rescan reports the loss under the name the press used, and the next press
    // of the button opens again.
    devices.attach(mouseA);
    at(1001);
    devices.value(mouseA, button(4, true));
    EXPECT_EQ(opened.size(), 2u);
    // The false makes the device vanish without an announcement, so only a comparison with the
    // devices present can notice it.
    devices.detach(mouseA, false);
    at(1002.5); // a supervisor tick
    EXPECT_EQ(lostOnes, (std::vector<DuziHIDSignature>{back, back}));
    devices.attach(mouseA);
    at(1004);
    devices.value(mouseA, button(4, true));
    // If the lost press were still taken as held, this new one would not open the ring.
    EXPECT_EQ(opened.size(), 3u);

    // A wake drops whatever is held.
    watcher->loseHeldButtons();
    EXPECT_EQ(lostOnes.size(), 3u);
    devices.value(mouseA, button(4, false));
    EXPECT_EQ(released.size(), 0u) << "a release after the loss is not a second end";
}

TEST_F(DuziHIDWatcherTest, AnEmptyRescanPrunesNothing)
{
    bind({{9, 4, "Trail Mouse"}});
    devices.value(mouseA, button(4, true));
    // The list is empty although no removal was announced. Such an answer is not taken as proof
    // that the devices are gone, so the held button is kept.
    devices.state->present.clear();
    at(1003);
    EXPECT_TRUE(lostOnes.empty());
}

TEST_F(DuziHIDWatcherTest, OpensAreSpacedAfterHangsAndWhileNotPermitted)
{
    holdOpens = true; // every open hangs
    bind({{9, 4, "Trail Mouse"}});
    EXPECT_TRUE(watcher->isOpening());
    EXPECT_EQ(devices.made, 1);
    // Nine seconds after the first open, so the limit of 8 has passed; the count of managers made
    // rises to 2 as the replacement starts.
    at(1009);   // the rescan gives it up after 8 s and starts another
    EXPECT_EQ(watcher->abandonedOpens(), 1);
    EXPECT_EQ(devices.made, 2);
    at(1018);
    EXPECT_EQ(watcher->abandonedOpens(), 2);
    const int made = devices.made;
    // About 282 seconds after the second open was given up, still inside the pause; at 1320 the
    // 300 seconds are over.
    at(1300);
    EXPECT_EQ(devices.made, made) << "no open for 300 s after two abandoned ones";
    at(1320);
    EXPECT_GT(devices.made, made);

    // A late answer of an abandoned open is still adopted.
    holdOpens = false;
    for (auto& work : held) work();
    held.clear();
    // The results of the opens are delivered through the clock, so the manager is adopted only
    // once this has run.
    clock.runPending();
    EXPECT_TRUE(watcher->hasManager());
}

TEST_F(DuziHIDWatcherTest, WithoutAccessItTriesAgainEveryThirtySeconds)
{
    devices.state->answer = HidDeviceManager::OpenResult::notPermitted;
    devices.granted = false;
    bind({{9, 4, "Trail Mouse"}});
    EXPECT_FALSE(watcher->isPermitted());
    EXPECT_FALSE(watcher->hasManager());
    EXPECT_TRUE(watcher->retrying());
    EXPECT_EQ(devices.state->opens, 1);
    // The first open was at 1000 and the next is due thirty seconds later, so 1029 sees one open
    // and 1031 sees two.
    at(1029);
    EXPECT_EQ(devices.state->opens, 1);
    at(1031);
    EXPECT_EQ(devices.state->opens, 2);
    // Access granted: the next retry opens.
    devices.granted = true;
    devices.state->answer = HidDeviceManager::OpenResult::opened;
    // Only a few seconds after the last attempt: once access is granted, the thirty-second wait no
    // longer applies.
    at(1034);
    EXPECT_TRUE(watcher->hasManager());
    EXPECT_TRUE(watcher->isPermitted());
    EXPECT_FALSE(watcher->retrying());
}

TEST_F(DuziHIDWatcherTest, NothingNeededStopsEverything)
{
    bind({{9, 4, "Trail Mouse"}});
    ASSERT_TRUE(watcher->hasManager());
    devices.value(mouseA, button(4, true));
    bind({});
    EXPECT_FALSE(watcher->hasManager());
    EXPECT_FALSE(watcher->supervising());
    EXPECT_FALSE(devices.delivering());
    EXPECT_EQ(hidpp->stops, 1);
}

TEST_F(DuziHIDWatcherTest, TheRecorderTakesOneDevicePressAndNothingElse)
{
    bind({{9, 4, "Trail Mouse"}});
    std::vector<DuziHIDSignature> recorded;
    watcher->setRecorder([&](const DuziHIDSignature& s) { recorded.push_back(s); });
    // The driver learns while a recorder waits, so that its controls can be recorded too.
    EXPECT_TRUE(hidpp->learning);
    devices.value(mouseA, button(4, true));
    // The release belongs to the recorded press and must not reach the ring.
    devices.value(mouseA, button(4, false));
    at(1001);
    devices.value(mouseA, button(4, true));
    EXPECT_EQ(recorded, (std::vector<DuziHIDSignature>{{9, 4, "Trail Mouse"}}));
    // The recorder is used up by the first press, so the second goes to the binding as usual.
    EXPECT_EQ(opened.size(), 1u) << "only the press after the recorded one opens";
    EXPECT_FALSE(hidpp->learning);
}

TEST_F(DuziHIDWatcherTest, DivertedControlsAreTheBoundLogitechOnesAndTheGestureStandIn)
{
    bind({{0xFF43, 0xC4, "MX"}, {9, 4, "Trail Mouse"}});
    // Only the binding on page 0xFF43 is asked of the driver; the ordinary mouse button arrives by
    // itself and needs no diversion.
    EXPECT_EQ(hidpp->wanted, std::set<std::int64_t>{0xC4});
    remap = DuziHIDSignature{0xFF43, 0xC3, "MX"};
    watcher->updateDiversions();
    EXPECT_EQ(hidpp->wanted, (std::set<std::int64_t>{0xC3, 0xC4}));
    // A diverted control's press comes back through the driver.
    hidpp->onControl(0xC4, "MX", true);
    // Reported as lost while still held: the ring's lost handler runs, not the released one.
    hidpp->onLost(0xC4, "MX");
    EXPECT_EQ(opened, (std::vector<DuziHIDSignature>{{0xFF43, 0xC4, "MX"}}));
    EXPECT_EQ(lostOnes, (std::vector<DuziHIDSignature>{{0xFF43, 0xC4, "MX"}}));
}

TEST_F(DuziHIDWatcherTest, QuestionsWithoutALinkRetryHalfASecondApart)
{
    struct Case {
        int tries;
        int ratchetAsks;
        int gestureAsks;
    };
    // The gesture question is asked as often as tries says, the ratchet question one time fewer
    // but at least once: 3 gives 3 and 2, while 1 gives 1 and 1.
    for (const Case c : {Case{3, 2, 3}, Case{2, 1, 2}, Case{1, 1, 1}, Case{5, 4, 5}}) {
        hidpp->ratchetAsks = 0;
        hidpp->gestureAsks = 0;
        // The outer optional tells whether an answer came at all, the inner one whether a mode is
        // known.
        std::optional<std::optional<bool>> ratchet;
        std::optional<DuziControlState> gesture;
        watcher->readRatchetMode(c.tries, [&](std::optional<bool> mode) { ratchet = mode; });
        watcher->gestureButtonState(c.tries, [&](DuziControlState s) { gesture = s; });
        // The first attempt is made during the call itself, without waiting for the clock.
        EXPECT_EQ(hidpp->ratchetAsks, 1);
        at(clock.now() + 0.49);
        EXPECT_EQ(hidpp->ratchetAsks, 1) << "the next attempt waits half a second";
        // Ten seconds cover the longest row, whose 5 tries half a second apart need about 2.
        at(clock.now() + 10);
        EXPECT_EQ(hidpp->ratchetAsks, c.ratchetAsks) << c.tries;
        EXPECT_EQ(hidpp->gestureAsks, c.gestureAsks) << c.tries;
        ASSERT_TRUE(ratchet) << c.tries;
        EXPECT_EQ(*ratchet, std::nullopt);
        EXPECT_EQ(gesture, DuziControlState::noLinkReady);
    }
}

} // namespace
} // namespace vorn
