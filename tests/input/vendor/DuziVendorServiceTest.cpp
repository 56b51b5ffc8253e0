#include "input/vendor/DuziVendorService.h"

#include "input/vendor/DuziVendorDefaultsApprovals.h"
#include "input/vendor/DuziVendorHidTransport.h"
#include "platform/HidReportWriter.h"
#include "platform/fake/FakeHidDeviceList.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

using Kind = DuziVendorSendResult::Kind;
using R = DuziVendorRefusal;

const DuziVendorDevice rival{0x1038, 0x1702};
const DuziVendorDevice rivalFamily{0x1038, 0x1814};
const DuziVendorDevice mxMaster{0x046D, 0xB035};

class FakeTransport final : public DuziVendorTransport {
public:
    std::optional<DuziVendorDeviceInfo> inspect(std::int64_t v, std::int64_t p) const override
    {
        const auto it = attached.find({v, p});
        if (it == attached.end()) return std::nullopt;
        return it->second;
    }
    bool send(const DuziVendorCommand& command, std::int64_t v, std::int64_t p) override
    {
        sent.push_back({command.payload, {v, p}});
        return accepts;
    }
    void attach(const DuziVendorDevice& d, std::int64_t page, std::int64_t usage, std::optional<std::size_t> size = 32,
                bool builtIn = false)
    {
        attached[d] = {d.vendorID, d.productID, page, usage, size, builtIn};
    }

    std::map<DuziVendorDevice, DuziVendorDeviceInfo> attached;
    std::vector<std::pair<std::vector<std::uint8_t>, DuziVendorDevice>> sent;
    bool accepts = true;
};

class MemoryApprovals final : public DuziVendorApprovalStore {
public:
    std::set<DuziVendorDevice> load() const override { return stored; }
    void save(const std::set<DuziVendorDevice>& devices) override
    {
        stored = devices;
        ++saves;
    }
    std::set<DuziVendorDevice> stored;
    int saves = 0;
};

struct Service {
    FakeTransport transport;
    MemoryApprovals store;
    std::vector<std::string> log;
    std::unique_ptr<DuziVendorService> service;
    Service() { make(); }
    void make()
    {
        service = std::make_unique<DuziVendorService>(transport, &store, [this](const std::string& l) { log.push_back(l); });
    }
};

TEST(DuziVendorButtonProfile, LookUpsFindTheFirstRowThatListsTheModel)
{
    const std::pair<DuziVendorDevice, const char*> cases[] = {
        {{0x1038, 0x1702}, "steelseries-rival-100"},   {{0x1038, 0x1814}, "steelseries-rival-100-family"},
        {{0x046D, 0xB035}, "logitech-mx-master-3s"},   {{0x1532, 0x0099}, "razer-basilisk-v3"},
        {{0x05AC, 0x030C}, "apple-mighty-mouse"},      {{0x1038, 0x1700}, nullptr},
    };
    for (const auto& [device, id] : cases) {
        const auto* profile = DuziVendorButtonProfile::lookup(device.vendorID, device.productID);
        if (!id) {
            EXPECT_EQ(profile, nullptr);
        } else {
            ASSERT_NE(profile, nullptr) << id;
            EXPECT_EQ(profile->id, id);
        }
    }
    std::set<DuziVendorDevice> listed;
    const auto& rows = DuziVendorButtonProfile::catalogue();
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& row : rows) {
        for (const auto& d : row.devices) EXPECT_TRUE(listed.insert(d).second) << row.id << " repeats a model";
        EXPECT_EQ(row.enable.has_value(), row.id.starts_with("steelseries")) << row.id;
        for (const auto& command : {row.enable, row.restore})
            if (command) EXPECT_TRUE(command->isVolatile && !command->writesStorage && command->padToDescriptor);
        EXPECT_EQ(row.wording.silentMessage.has_value(), row.id != "steelseries-rival-100"
                                                             && row.id != "steelseries-rival-100-family")
            << row.id;
        if (row.wording.silentMessage) EXPECT_EQ(row.wording.silentMessage->find("macOS"), std::string::npos);
    }
    EXPECT_TRUE(rows[10].devices.empty()) << "the Microsoft row is never found";
}

TEST(DuziVendorService, EnablingTheRivalPadsTheReportAndLogsTheCommandBytes)
{
    Service s;
    s.transport.attach(rival, 0xFFC0, 1, 32);
    const auto result = s.service->enable(rival, true, true, false, true);
    EXPECT_EQ(result.kind, Kind::sent);
    ASSERT_EQ(s.transport.sent.size(), 1u);
    std::vector<std::uint8_t> expected(32, 0);
    expected[0] = 0x0B;
    expected[1] = 0x01;
    EXPECT_EQ(s.transport.sent[0].first, expected);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0], "vendor-button: sent steelseries-rival-100 4152:5890 button 6 mode: os bytes=0B 01");
    EXPECT_EQ(s.service->approved(), std::set<DuziVendorDevice>{rival});
    EXPECT_EQ(s.store.stored, std::set<DuziVendorDevice>{rival});

    const auto restored = s.service->send(rival, true, true, true, false);
    EXPECT_EQ(restored.kind, Kind::restored);
    EXPECT_TRUE(s.service->enabledThisSession().empty());
    EXPECT_EQ(s.log.back(), "vendor-button: sent steelseries-rival-100 4152:5890 button 6 mode: dpi (factory) bytes=0B 00");
}

TEST(DuziVendorService, RefusalsComeInTheirOrder)
{
    struct Case {
        const char* name;
        DuziVendorDevice device;
        std::int64_t page = 0xFFC0;
        std::optional<std::size_t> size = 32;
        bool builtIn = false;
        bool restore = false, user = true, original = true, tryUnverified = false;
        DuziVendorSendResult::Kind kind = Kind::refused;
        R refusal = R::noProfile;
    };
    const Case cases[] = {
        {"not user initiated wins over the original mode", rival, 0xFFC0, 32, false, false, false, false, false, Kind::refused, R::notUserInitiated},
        {"original mode not established", rival, 0xFFC0, 32, false, false, true, false, false, Kind::refused, R::originalModeNotEstablished},
        {"a built-in device", rival, 0xFFC0, 32, true, false, true, true, false, Kind::refused, R::builtInDevice},
        {"the wrong interface", rival, 0xFF00, 32, false, false, true, true, false, Kind::refused, R::wrongInterface},
        {"padding to an unknown size", rival, 0xFFC0, std::nullopt, false, false, true, true, false, Kind::refused, R::reportSizeUnknown},
        {"a report smaller than the payload", rival, 0xFFC0, 1, false, false, true, true, false, Kind::refused, R::reportTooLong},
        {"a researched model without a trial", rivalFamily, 0xFFC0, 32, false, false, true, true, false, Kind::refused, R::notEnabledForThisModel},
        {"a researched model on trial", rivalFamily, 0xFFC0, 32, false, false, true, true, true, Kind::sent, R::noProfile},
        {"a researched model's restore needs no trial", rivalFamily, 0xFFC0, 32, false, true, true, true, false, Kind::restored, R::noProfile},
        {"a restore not asked by the user", rival, 0xFFC0, 32, false, true, false, true, false, Kind::refused, R::notUserInitiated},
        {"a model read through its maker's protocol", mxMaster, 0, 32, false, false, true, true, true, Kind::refused, R::notEnabledForThisModel},
        {"an unknown model", {0x1038, 0x1700}, 0xFFC0, 32, false, false, true, true, false, Kind::refused, R::noProfile},
    };
    for (const auto& c : cases) {
        Service s;
        s.transport.attach(c.device, c.page, c.page == 0 ? 0 : 1, c.size, c.builtIn);
        const auto result = s.service->send(c.device, c.restore, c.user, c.original, c.tryUnverified);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        if (c.kind == Kind::refused) {
            EXPECT_EQ(result.refusal, c.refusal) << c.name;
            EXPECT_TRUE(s.transport.sent.empty()) << c.name;
        }
    }
}

TEST(DuziVendorService, RefusalsAndFailuresAreLoggedAndChangeNothing)
{
    Service s;
    // Not attached: no log line.
    EXPECT_EQ(s.service->send(rival, false, true, true, false).kind, Kind::deviceNotFound);
    EXPECT_TRUE(s.log.empty());
    s.transport.attach(rivalFamily, 0xFFC0, 1);
    const auto refused = s.service->send(rivalFamily, false, true, true, false);
    EXPECT_EQ(refused.reason, "Same command as the tested Rival 100, but not tested on these product ids.");
    EXPECT_EQ(s.log.back(), "vendor-button: refused steelseries-rival-100-family: notEnabledForThisModel(\"Same "
                            "command as the tested Rival 100, but not tested on these product ids.\")");
    // On trial and remembered: sent, but a researched model is not remembered.
    EXPECT_EQ(s.service->enable(rivalFamily, true, true, true, true).kind, Kind::sent);
    EXPECT_TRUE(s.service->approved().empty());
    EXPECT_EQ(s.store.saves, 0);
    // A report the device does not take.
    s.transport.attach(rival, 0xFFC0, 1);
    s.transport.accepts = false;
    EXPECT_EQ(s.service->enable(rival, true, true, false, true).kind, Kind::sendFailed);
    EXPECT_EQ(s.log.back(), "vendor-button: send failed steelseries-rival-100 button 6 mode: os");
    EXPECT_FALSE(s.service->enabledThisSession().contains(rival));
}

TEST(DuziVendorService, StoredApprovalsOfModelsItWouldNotRememberAreDroppedAtStart)
{
    Service s;
    s.store.stored = {rival, mxMaster, rivalFamily};
    s.make();
    EXPECT_EQ(s.service->approved(), std::set<DuziVendorDevice>{rival});
    EXPECT_EQ(s.store.stored, std::set<DuziVendorDevice>{rival});
    EXPECT_EQ(s.store.saves, 1);
    s.make();
    EXPECT_EQ(s.store.saves, 1) << "nothing to drop, nothing saved";
}

TEST(DuziVendorService, ReapplyTurnsRememberedAndSessionDevicesOverAgain)
{
    Service s;
    s.store.stored = {rival};
    s.make();
    s.transport.attach(rival, 0xFFC0, 1);
    s.transport.attach(rivalFamily, 0xFFC0, 1);
    ASSERT_EQ(s.service->enable(rivalFamily, true, true, true, false).kind, Kind::sent);
    s.transport.sent.clear();
    const auto reached = s.service->reapply();
    EXPECT_EQ(std::set<DuziVendorDevice>(reached.begin(), reached.end()), (std::set<DuziVendorDevice>{rival, rivalFamily}));
    EXPECT_EQ(s.transport.sent.size(), 2u);
    EXPECT_EQ(s.log.back().rfind("vendor-button: re-applied ", 0), 0u);
    EXPECT_NE(std::find(s.log.begin(), s.log.end(),
                        "vendor-button: re-applied steelseries-rival-100 4152:5890 after reconnect or wake"),
              s.log.end());
    // Gone, or a built-in interface: skipped.
    s.transport.attached.erase(rivalFamily);
    s.transport.attach(rival, 0xFFC0, 1, 32, true);
    EXPECT_TRUE(s.service->reapply().empty());
}

TEST(DuziVendorDefaultsApprovals, ParsesWhatItCanAndSavesSorted)
{
    const std::pair<const char*, std::optional<DuziVendorDevice>> cases[] = {
        {"4152:5890", DuziVendorDevice{4152, 5890}}, {"1038:abc", std::nullopt}, {"x", std::nullopt},
        {"4152::5898", DuziVendorDevice{4152, 5898}}, {"1:2:3", std::nullopt},   {"abc1038:5", std::nullopt},
        {"-5:7", DuziVendorDevice{-5, 7}},           {"", std::nullopt},        {"99999999999999999999:1", std::nullopt},
    };
    for (const auto& [text, device] : cases) EXPECT_EQ(DuziVendorDefaultsApprovals::parse(text), device) << text;

    MemoryDefaults defaults;
    DuziVendorDefaultsApprovals store(defaults);
    (void)defaults.setRawValue(DuziVendorDefaultsApprovals::key,
                               Json::array({"4152:5890", "1038:abc", "x", "4152::5898", "1:2:3", 17}));
    EXPECT_EQ(store.load(), (std::set<DuziVendorDevice>{{4152, 5890}, {4152, 5898}}));
    store.save({{4152, 5890}, {1133, 45109}});
    EXPECT_EQ(*defaults.rawValue(DuziVendorDefaultsApprovals::key), Json::array({"1133:45109", "4152:5890"}));
    (void)defaults.setRawValue(DuziVendorDefaultsApprovals::key, Json("4152:5890"));
    EXPECT_TRUE(store.load().empty()) << "not an array";
}

TEST(DuziVendorWording, TheRivalsSentences)
{
    const auto& w = DuziVendorButtonProfile::lookup(0x1038, 0x1702)->wording;
    EXPECT_EQ(w.buttonTitle(), "DPI button beneath the scroll wheel");
    EXPECT_EQ(w.pressInstruction(), "Press the DPI button beneath the scroll wheel of your SteelSeries Rival 100 now.");
    EXPECT_EQ(w.findHint().rfind("Press your mouse’s ratchet or mode button.\n\nIf it is the DPI button beneath the "
                                 "scroll wheel of your SteelSeries Rival 100, choose the button below: ",
                                 0),
              0u);
    EXPECT_EQ(w.foundMessage("Button 6"), "Found: Button 6. The DPI button now opens this ring in every app.");
    const std::string text = w.explanation(true);
    std::vector<std::string> paragraphs;
    for (std::size_t at = 0; at != std::string::npos;) {
        const auto next = text.find("\n\n", at);
        paragraphs.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next == std::string::npos ? next : next + 2;
    }
    ASSERT_EQ(paragraphs.size(), 6u) << text;
    EXPECT_EQ(paragraphs[0], w.verification);
    EXPECT_EQ(paragraphs[1].rfind("The DPI button beneath the scroll wheel of your SteelSeries Rival 100 normally "
                                  "switches the mouse’s DPI (cursor speed). While it is on",
                                  0),
              0u);
    EXPECT_NE(paragraphs[2].find("until you press Restore."), std::string::npos);
    EXPECT_EQ(paragraphs[2].find("Mac"), std::string::npos);
    EXPECT_EQ(paragraphs[3], "To undo it: press Restore in the Ratchet button row.");
    EXPECT_EQ(w.explanation(false).find("turns it on again"), std::string::npos);

    DuziVendorWording bare;
    EXPECT_EQ(bare.buttonTitle(), "button");
    EXPECT_EQ(bare.pressInstruction(), "Press the ratchet / mode button on your mouse now.");
    const auto& razer = DuziVendorButtonProfile::lookup(0x1532, 0x0099)->wording;
    EXPECT_EQ(razer.findHint(), "Press your mouse’s ratchet or mode button.");
    EXPECT_EQ(razer.deviceName, "Razer Basilisk V3 family");
}

// A node that keeps what was written to it.
class RecordingWriter final : public HidReportWriter {
public:
    bool write(const std::string& node, std::uint8_t id, std::span<const std::uint8_t> bytes) override
    {
        written.push_back({node, id, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        return true;
    }
    struct Write {
        std::string node;
        std::uint8_t id;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Write> written;
};

// A vendor collection (page, usage) with a 32-byte output report and a 32-byte input report.
std::vector<std::uint8_t> vendorDescriptor(std::uint16_t page, std::uint8_t usage)
{
    return {0x06, static_cast<std::uint8_t>(page & 0xFF), static_cast<std::uint8_t>(page >> 8), 0x09, usage, 0xA1, 0x01,
            0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02,
            0x09, 0x01, 0x81, 0x02, 0xC0};
}
const std::vector<std::uint8_t> mouseDescriptor{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
                                                0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05,
                                                0x81, 0x01, 0xC0};

TEST(DuziVendorHidTransport, FindsTheCommandInterfaceByItsFirstCollection)
{
    FakeHidDeviceList list;
    auto device = [](std::string node, std::vector<std::uint8_t> descriptor, std::int64_t product = 0x1702) {
        HidDeviceInfo info;
        info.product = "SteelSeries Rival 100";
        info.vendorID = 0x1038;
        info.productID = product;
        info.node = std::move(node);
        info.reportDescriptor = std::move(descriptor);
        return info;
    };
    list.attached = {device("/dev/hidraw0", mouseDescriptor), device("/dev/hidraw1", vendorDescriptor(0xFF00, 1))};
    RecordingWriter writer;
    DuziVendorHidTransport transport(list, writer);
    EXPECT_EQ(transport.inspect(0x1038, 0x1702), std::nullopt) << "the mouse is there, its command interface is not";

    list.attached.push_back(device("/dev/hidraw2", vendorDescriptor(0xFFC0, 1)));
    const auto info = transport.inspect(0x1038, 0x1702);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->usagePage, 0xFFC0);
    EXPECT_EQ(info->maxOutputReportSize, 32u);
    EXPECT_FALSE(info->builtIn);
    EXPECT_EQ(transport.inspect(0x046D, 0xB035), std::nullopt) << "a model the catalogue lists without an interface";

    DuziVendorCommand command{"test", 0, {0x0B, 0x01}, true, false, true};
    EXPECT_TRUE(transport.send(command, 0x1038, 0x1702));
    ASSERT_EQ(writer.written.size(), 1u);
    EXPECT_EQ(writer.written[0].node, "/dev/hidraw2");
    EXPECT_EQ(writer.written[0].bytes, command.payload);

    list.attached.push_back(device("/dev/hidraw3", mouseDescriptor, 0x0099));
    list.attached.back().vendorID = 0x1532;
    const auto profiles = transport.connectedProfiles();
    ASSERT_EQ(profiles.size(), 2u) << "the Rival once, though it has three interfaces";
    EXPECT_EQ(profiles[0].first->id, "steelseries-rival-100");
    EXPECT_EQ(profiles[1].first->id, "razer-basilisk-v3");
}

} // namespace
} // namespace vorn
