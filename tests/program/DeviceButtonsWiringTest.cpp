#include "program/DeviceButtonsWiring.h"

#include "base/FakeScheduler.h"
#include "platform/HidReportWriter.h"
#include "platform/fake/FakeHidDeviceList.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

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
    world.clock.advance(1.49);
    EXPECT_TRUE(world.writer.writes.empty());
    world.clock.advance(0.02);
    ASSERT_EQ(world.writeTimes(), std::vector<double>{1.5});
    EXPECT_EQ(world.writer.writes[0].node, "/dev/hidraw1");
    EXPECT_EQ(world.writer.writes[0].size, 32u);
    EXPECT_EQ(world.attachments.ids, (HidAttachWatch::Ids{{0x1038, 0x1702}}));

    // Plugged in again: one reapply, 0.8 s after the first attach report.
    world.clock.advance(10 - world.clock.now());
    world.attachments.callback();
    world.attachments.callback();
    world.clock.advance(2);
    EXPECT_EQ(world.writer.writes.size(), 2u);

    // A wake: three more, 1, 4 and 10 s after it.
    world.writer.writes.clear();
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
    DeviceButtonsWiring::storeStandIn(defaults, std::nullopt);
    EXPECT_FALSE(defaults.contains(DeviceButtonsWiring::remapHIDKey));
}

} // namespace
} // namespace vorn
