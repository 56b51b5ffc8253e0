// The controller's vendor-button operations over the real service and catalogue, with a scripted
// device side.
#include "app/DuziVendorButtons.h"
#include "input/vendor/DuziVendorTransport.h"

#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

using Kind = DuziVendorSendResult::Kind;
const DuziVendorDevice rival{0x1038, 0x1702};       // verified
const DuziVendorDevice rivalFamily{0x1038, 0x1814}; // researched only, may be tried

struct Devices final : DuziVendorTransport {
    std::optional<DuziVendorDeviceInfo> inspect(std::int64_t v, std::int64_t p) const override
    {
        if (!attached.contains({v, p})) return std::nullopt;
        return DuziVendorDeviceInfo{v, p, 0xFFC0, 1, 32, false};
    }
    bool send(const DuziVendorCommand&, std::int64_t v, std::int64_t p) override
    {
        sent.push_back({v, p});
        return true;
    }
    std::set<DuziVendorDevice> attached{rival, rivalFamily};
    std::vector<DuziVendorDevice> sent;
};

struct Approvals final : DuziVendorApprovalStore {
    std::set<DuziVendorDevice> load() const override { return stored; }
    void save(const std::set<DuziVendorDevice>& devices) override
    {
        stored = devices;
        ++saves;
    }
    std::set<DuziVendorDevice> stored;
    int saves = 0;
};

struct VendorBed {
    Devices devices;
    Approvals approvals;
    DuziVendorService service{devices, &approvals, [](const std::string&) {}};
    int rearms = 0;
    int changes = 0;
    DuziVendorButtons buttons{{service, [this] { ++rearms; }, [this] { ++changes; }}};
};

TEST(DuziVendorButtons, EnablingEstablishesTheOriginalModeFromTheCatalogueOrAnObservedSilentButton)
{
    const struct {
        DuziVendorDevice device;
        bool silentObserved;
        Kind outcome;
        int rearms;
    } cases[] = {
        {rival, false, Kind::sent, 1},           // verified: the original mode is known
        {rivalFamily, false, Kind::refused, 0},  // only researched, nothing seen
        {rivalFamily, true, Kind::sent, 1},      // a search saw its button stay silent
        {{0x1038, 0x0001}, true, Kind::refused, 0}, // not in the catalogue
    };
    for (const auto& c : cases) {
        VendorBed bed;
        const auto outcome = bed.buttons.enable(c.device.vendorID, c.device.productID, true, true, c.silentObserved);
        EXPECT_EQ(outcome.kind, c.outcome) << c.device.productID;
        EXPECT_EQ(bed.rearms, c.rearms) << c.device.productID;
        EXPECT_EQ(bed.changes, 1) << "observers hear of every attempt";
    }
    VendorBed bed;
    bed.buttons.enable(rival.vendorID, rival.productID, false, true, false);
    EXPECT_EQ(bed.approvals.stored, std::set<DuziVendorDevice>{rival}) << "a verified model is remembered when asked";
}

TEST(DuziVendorButtons, RestoringForgetsTheApprovalAndSavesOnlyWhenThereWasOne)
{
    VendorBed bed;
    bed.buttons.enable(rival.vendorID, rival.productID, false, true, false);
    const int savesAfterEnable = bed.approvals.saves;
    EXPECT_EQ(bed.buttons.restore(rival.vendorID, rival.productID).kind, Kind::restored);
    EXPECT_TRUE(bed.service.approved().empty());
    EXPECT_TRUE(bed.approvals.stored.empty());
    EXPECT_EQ(bed.approvals.saves, savesAfterEnable + 1);

    // Not approved: the restore goes out and the watch is armed again, but nothing is saved.
    const int saves = bed.approvals.saves;
    const int rearms = bed.rearms;
    EXPECT_EQ(bed.buttons.restore(rival.vendorID, rival.productID).kind, Kind::restored);
    EXPECT_EQ(bed.approvals.saves, saves);
    EXPECT_EQ(bed.rearms, rearms + 1);
    EXPECT_EQ(bed.devices.sent.size(), 3u);

    // A device that is not attached: the watch is armed again all the same.
    bed.devices.attached.clear();
    EXPECT_NE(bed.buttons.restore(rival.vendorID, rival.productID).kind, Kind::restored);
    EXPECT_EQ(bed.rearms, rearms + 2);
}

} // namespace
} // namespace vorn
