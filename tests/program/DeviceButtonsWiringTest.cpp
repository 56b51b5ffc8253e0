/*
 * Drives the device wiring against fakes: a scheduler whose time moves only when a test advances
 * it, settings in memory, and writers that keep the reports instead of sending them to hardware.
 * The first tests look at when reports are written and what is remembered in the settings. The
 * Logitech tests close the loop with a simulated mouse: the test carries written reports to it,
 * and its answers go back into the wiring as input reports.
 */
#include "program/DeviceButtonsWiring.h"

#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"
#include "app/ports/DuziPermissionChecks.h"
#include "model/DuziMouseSettings.h"
#include "platform/HidReportWriter.h"
#include "platform/fake/FakeHidDevices.h"
#include "platform/fake/FakeMouseButtonTap.h"
#include "program/MouseButtonsWiring.h"
#include "platform/fake/FakeHidDeviceList.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

namespace vorn {
namespace {

// Accepts every report and notes when, where and how long it was; the contents are not kept. The
// time comes from `clockNow`, or is 0 while that is unset.
class RecordingWriter final : public HidReportWriter {
public:
    bool write(const std::string& node, std::uint8_t, std::span<const std::uint8_t> bytes) override
    {
        writes.push_back({clockNow ? clockNow() : 0, node, bytes.size()});
        return true;
    }
    struct Write {
        double at;
        std::string node;
        std::size_t size;
    };
    std::vector<Write> writes;
    std::function<double()> clockNow;
};

// Keeps the ids and the callback it was given, so a test can play the attach report by calling
// `callback`. Stopping clears both, so empty `ids` means that nothing is being watched.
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
    Ids ids;
    std::function<void()> callback;
};

// The Rival's command interface: FFC0/1 with a 32-byte output report.
HidDeviceInfo rivalCommands()
{
    HidDeviceInfo info;
    info.product = "SteelSeries Rival 100";
    info.vendorID = 0x1038;
    info.productID = 0x1702;
    info.node = "/dev/hidraw1";
    info.reportDescriptor = {0x06, 0xC0, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                             0x08, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02, 0x09, 0x01, 0x81, 0x02, 0xC0};
    return info;
}

// The wiring holds on to the other members, so it is declared last: it is built after them and
// destroyed before them.
struct World {
    FakeScheduler clock{0};
    MemoryDefaults defaults;
    FakeHidDeviceList list;
    RecordingWriter writer;
    FakeAttachWatch attachments;
    std::vector<std::string> log;
    std::unique_ptr<DeviceButtonsWiring> wiring;

    explicit World(bool remembered)
    {
        // The approval is the vendor and product id in decimal: 0x1038 is 4152 and 0x1702 is 5890,
        // the ids of rivalCommands(). It has to be stored before the wiring is built, as it would
        // be at a real start.
        if (remembered) (void)defaults.setRawValue("vorn.vendorApprovals", Json::array({"4152:5890"}));
        list.attached = {rivalCommands()};
        writer.clockNow = [this] { return clock.now(); };
        wiring = std::make_unique<DeviceButtonsWiring>(DeviceButtonsWiring::Platform{
            nullptr, &attachments, &writer, nullptr, list, clock, defaults,
            [this](const std::string& line) { log.push_back(line); }});
    }
    std::vector<double> writeTimes() const
    {
        std::vector<double> out;
        for (const auto& w : writer.writes) out.push_back(w.at);
        return out;
    }
};

TEST(DeviceButtonsWiring, ARememberedMouseIsTurnedOverAtStartAfterAReconnectAndAfterAWake)
{
    World world(true);
    // 1.49 s is just before the first write is due and 1.51 s just after it. The recorded time is
    // still exactly 1.5, because the fake clock stands at the due time while the work runs.
    world.clock.advance(1.49);
    EXPECT_TRUE(world.writer.writes.empty());
    world.clock.advance(0.02);
    ASSERT_EQ(world.writeTimes(), std::vector<double>{1.5});
    EXPECT_EQ(world.writer.writes[0].node, "/dev/hidraw1");
    EXPECT_EQ(world.writer.writes[0].size, 32u);
    EXPECT_EQ(world.attachments.ids, (HidAttachWatch::Ids{{0x1038, 0x1702}}));

    // Plugged in again: one reapply, 0.8 s after the first attach report.
    world.clock.advance(10 - world.clock.now());
    // Two attach reports at 10 s stand for one device that shows up twice. Together with the write
    // at the start, a single reapply makes two writes; three would mean that the reports were not
    // merged.
    world.attachments.callback();
    world.attachments.callback();
    world.clock.advance(2);
    EXPECT_EQ(world.writer.writes.size(), 2u);

    // A wake: three more, 1, 4 and 10 s after it.
    world.writer.writes.clear();
    // Brings the clock to exactly 100, so the delays of 1, 4 and 10 s can be read off the expected
    // times.
    world.clock.advance(100 - world.clock.now());
    world.wiring->recoverAfterWake();
    world.clock.advance(20);
    EXPECT_EQ(world.writeTimes(), (std::vector<double>{101, 104, 110}));
    EXPECT_FALSE(world.attachments.ids.empty()) << "re-armed after the wake's reapply";
}

TEST(DeviceButtonsWiring, NothingRememberedNothingSentOrWatched)
{
    World world(false);
    world.clock.advance(5);
    // A wake must not start anything either when no mouse was approved.
    world.wiring->recoverAfterWake();
    world.clock.advance(20);
    EXPECT_TRUE(world.writer.writes.empty());
    EXPECT_TRUE(world.attachments.ids.empty());
    EXPECT_TRUE(world.log.empty());
}

TEST(DeviceButtonsWiring, TheStoredStandInReadsBackAndAnUnreadableOneIsNone)
{
    MemoryDefaults defaults;
    EXPECT_EQ(DeviceButtonsWiring::storedStandIn(defaults), std::nullopt);
    const DuziHIDSignature key{12, 0x223, "Trail Mouse"};
    DeviceButtonsWiring::storeStandIn(defaults, key);
    EXPECT_EQ(DeviceButtonsWiring::storedStandIn(defaults), key);
    for (const std::string bad : {"not json", "{\"usagePage\": 12}", "[1, 2]"}) {
        (void)defaults.setData(DeviceButtonsWiring::remapHIDKey, std::vector<std::uint8_t>(bad.begin(), bad.end()));
        EXPECT_EQ(DeviceButtonsWiring::storedStandIn(defaults), std::nullopt) << bad;
    }
    // Storing nothing removes the key, so no empty value is left to be read back.
    DeviceButtonsWiring::storeStandIn(defaults, std::nullopt);
    EXPECT_FALSE(defaults.contains(DeviceButtonsWiring::remapHIDKey));
}

// The links' writes come from their writer threads; the test's thread hands them to the mouse.
class HidppNodeWriter final : public HidReportWriter {
public:
    bool write(const std::string&, std::uint8_t id, std::span<const std::uint8_t> bytes) override
    {
        // The id arrives apart from the bytes, while the simulated mouse expects it as the first
        // byte of the report.
        std::vector<std::uint8_t> report{id};
        report.insert(report.end(), bytes.begin(), bytes.end());
        std::lock_guard guard(lock_);
        pending_.push_back(std::move(report));
        return true;
    }
    std::vector<std::vector<std::uint8_t>> take()
    {
        std::lock_guard guard(lock_);
        // Takes the whole queue and leaves it empty under one lock, so each report is handed over
        // once and a report written meanwhile waits for the next call.
        return std::exchange(pending_, {});
    }

private:
    std::mutex lock_;
    std::vector<std::vector<std::uint8_t>> pending_;
};

TEST(DeviceButtonsWiring, ATerminationSignalGivesTheLogitechControlsBackThroughTheQuitNotHandlersOfItsOwn)
{
    FakeScheduler clock{0};
    MemoryDefaults defaults;
    FakeHidDeviceList list;
    HidppNodeWriter writer;
    DeviceButtonsWiring wiring(DeviceButtonsWiring::Platform{nullptr, nullptr, &writer, nullptr, list, clock, defaults, {}});
    testing::SimulatedHidppDevice mouse{clock};
    const HidHandle handle{1, 77, "MX Test", 0x046D, 0xC08B, "/dev/hidraw0", "usb-0000:00:14.0-2/input1", "hid-generic", 20};
    // The answers enter the link handler directly, past any device list, so the whole report goes
    // in, id included.
    mouse.handles.push_back([&](const std::vector<std::uint8_t>& r) { wiring.hidpp().handleInputReport(r, r[0], handle); });
    // One round: what the writer threads have queued reaches the mouse, then 10 ms of fake time
    // pass so that scheduled work can run.
    const auto pump = [&] {
        for (const auto& report : writer.take()) mouse.write(report);
        clock.advance(0.01);
    };

    // Passing a null action only reads the current handler; it is compared below, once the link
    // owns its controls.
    struct sigaction before = {};
    ::sigaction(SIGTERM, nullptr, &before);
    wiring.hidpp().setWanted({0xC3, 0xC4}, false);
    wiring.hidpp().attach(handle);
    // The limit is in real time because the writer threads run in real time; the sleep in the loop
    // lets them get on, while the fake clock moves only through pump().
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto owned = [&] {
        const auto links = wiring.hidpp().links();
        return links.size() == 1 && links[0]->ready && links[0]->own == std::set<std::uint16_t>{0xC3, 0xC4};
    };
    while (!owned() && std::chrono::steady_clock::now() < until) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(owned());
    // 200 rounds of 10 ms are 2 s of fake time.
    for (int i = 0; i < 200; ++i) pump(); // the controls index settles
    EXPECT_TRUE(mouse.control(0xC3)->diverted);

    struct sigaction after = {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the program's own quit dispatch handles the signal";

    // The quit dispatch's first step: both controls are given back at once, on the calling thread.
    mouse.written.clear();
    wiring.restoreDevicesBeforeQuit();
    // Taken once, with no waiting: a restore left to a writer thread could still be missing here.
    for (const auto& report : writer.take()) mouse.write(report);
    std::set<std::vector<std::uint8_t>> restored;
    // Bytes 4 to 6 hold the control's id, high byte first, and a flag byte, so 0x00 0xC3 0x02
    // concerns control 0xC3. A set is used because the order of the two controls does not matter.
    for (const auto& w : mouse.writesTo(testing::SimulatedHidppDevice::controlsFeature, 3))
        restored.insert({w.begin() + 4, w.begin() + 7});
    EXPECT_EQ(restored, (std::set<std::vector<std::uint8_t>>{{0x00, 0xC3, 0x02}, {0x00, 0xC4, 0x02}}));
    EXPECT_FALSE(mouse.control(0xC3)->diverted);
    EXPECT_FALSE(mouse.control(0xC4)->diverted);

    // The quit's own stop then owes nothing more.
    mouse.written.clear();
    wiring.stop();
    for (const auto& report : writer.take()) mouse.write(report);
    EXPECT_TRUE(mouse.writesTo(testing::SimulatedHidppDevice::controlsFeature, 3).empty());
}

TEST(DeviceButtonsWiring, ImportedWheelChoicesReachTheConnectedLogitechMouse)
{
    struct Permitted final : DuziPermissionChecks {
        bool isTrustedForInput() const override { return true; }
        bool canReadDevices() const override { return true; }
    } permitted;
    FakeScheduler clock{0};
    MemoryDefaults defaults;
    FakeHidDeviceList list;
    FakeHidDevices devices;
    FakeMouseButtonTap tap;
    HidppNodeWriter writer;
    const HidHandle handle{1, 77, "MX Test", 0x046D, 0xC08B, "/dev/hidraw0", "usb-0000:00:14.0-2/input1", "hid-generic", 20};
    // The mouse is present before the wiring is built, so no attach report has to be played.
    devices.state->present = {handle};
    DeviceButtonsWiring wiring(DeviceButtonsWiring::Platform{&devices, nullptr, &writer, nullptr, list, clock, defaults, {}});
    MouseButtonsWiring buttons(tap, clock, permitted, list, defaults, wiring);
    testing::SimulatedHidppDevice mouse{clock};
    // Both modes start opposite to the imported choices, so the loop below can end early only if
    // the wiring has changed them on the mouse.
    mouse.ratchetMode = 2;      // ratchet
    mouse.wheelMode = 0x02;     // smooth scrolling on
    mouse.handles.push_back([&](const std::vector<std::uint8_t>& r) {
        // This callback takes the id and the rest of the report separately, hence the cut after
        // the first byte. Until a callback is set, answers are dropped.
        if (devices.state->callbacks.report) devices.state->callbacks.report(handle, r[0], std::span(r).subspan(1));
    });

    // The setup import stores free spin and no smooth scrolling, then hands the settings on.
    ASSERT_TRUE(defaults.setBool("vorn.wheelRatchetChoice", false));
    ASSERT_TRUE(defaults.setBool("vorn.smoothScrollingChoice", false));
    buttons.applyMouseSettings(DuziMouseSettings{.wheelRatchet = false, .smoothScrolling = false});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only bit 0x02 of the wheel mode is looked at; the other bits may have any value.
    while ((mouse.ratchetMode != 1 || (mouse.wheelMode & 0x02) != 0) && std::chrono::steady_clock::now() < until) {
        for (const auto& report : writer.take()) mouse.write(report);
        clock.advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(mouse.ratchetMode, 1) << "free spin";
    EXPECT_EQ(mouse.wheelMode & 0x02, 0) << "smooth scrolling off";
    // The test itself wrote only the two keys ending in "Choice"; these two were stored while the
    // choices were being applied.
    EXPECT_EQ(defaults.boolean("vorn.wheelRatchet"), false);
    EXPECT_EQ(defaults.boolean("vorn.smoothScrolling"), false);
    wiring.stop();
}

} // namespace
} // namespace vorn
