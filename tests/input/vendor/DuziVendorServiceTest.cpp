/*
 * Checks the service that decides whether a mode command may go to a mouse, sends it, and keeps
 * track of which devices were switched over. A request passes the refusal checks first, then the
 * transport, and only a send that succeeds changes the session or the stored approvals. The fakes
 * stand in for the transport and the approval store, and the log lines are compared word for word.
 * Building the service again over the same store plays a program restart, and reapply plays a
 * reconnect.
 */
#include "input/vendor/DuziVendorService.h"


#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

using SendKind = DuziVendorSendResult::Kind;
using Refusal = DuziVendorRefusal;

// These three stand for the cases the service tells apart: a model that may be switched directly,
// one that needs a trial flag, and one that is refused even with it.
const DuziVendorDevice rivalMouse{0x1038, 0x1702};
const DuziVendorDevice rivalMouseFamily{0x1038, 0x1814};
const DuziVendorDevice mxMaster{0x046D, 0xB035};

class FakeTransport final : public DuziVendorTransport {
public:
    std::optional<DuziVendorDeviceInfo> inspect(std::int64_t v, std::int64_t p) const override
    {
        const auto it = attached.find({v, p});
        if (it == attached.end()) return std::nullopt;
        return it->second;
    }
    // The attempt is recorded even when accepts is false, so sent counts what the service tried,
    // not what the device took.
    bool send(const DuziVendorCommand& command, std::int64_t v, std::int64_t p) override
    {
        sent.push_back({command.payload, {v, p}});
        return accepts;
    }
    void attach(const DuziVendorDevice& d, std::int64_t page, std::int64_t usage, std::optional<std::size_t> size = 32,
                bool builtIn = false)
    {
        // Attaching the same device again replaces its entry, which lets a test change the
        // interface of a mouse already present.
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
        // Counted so that tests can tell a needless save from none; the stored set would look the
        // same.
        ++saves;
    }
    std::set<DuziVendorDevice> stored;
    int saves = 0;
};

// The service is declared last, so it is destroyed before the transport, store and log it uses.
// Its log callback captures this, so a Service must stay where it was built.
struct Service {
    FakeTransport transport;
    MemoryApprovals store;
    std::vector<std::string> log;
    std::unique_ptr<DuziVendorService> service;
    Service() { make(); }
    void make()
    {
        // The new service is constructed before the old one is destroyed. Store and log carry
        // over, and approvals are read again from whatever the store holds now.
        service = std::make_unique<DuziVendorService>(transport, &store, [this](const std::string& l) { log.push_back(l); });
    }
};

TEST(DuziVendorService, EnablingTheRivalPadsTheReportAndLogsTheCommandBytes)
{
    Service s;
    s.transport.attach(rivalMouse, 0xFFC0, 1, 32);
    // The last flag asks for the device to be remembered, which is why it is in both the approved
    // set and the store below.
    const auto result = s.service->enable(rivalMouse, true, true, false, true);
    EXPECT_EQ(result.kind, SendKind::sent);
    ASSERT_EQ(s.transport.sent.size(), 1u);
    // The attached interface reports 32 bytes, so the two command bytes are followed by 30 zeros.
    // The log line shows only the two, and prints the ids in decimal: 0x1038 is 4152 and 0x1702 is
    // 5890.
    std::vector<std::uint8_t> expected(32, 0);
    expected[0] = 0x0B;
    expected[1] = 0x01;
    EXPECT_EQ(s.transport.sent[0].first, expected);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0], "vendor-button: sent steelseries-rival-100 4152:5890 button 6 mode: os bytes=0B 01");
    EXPECT_EQ(s.service->approved(), std::set<DuziVendorDevice>{rivalMouse});
    EXPECT_EQ(s.store.stored, std::set<DuziVendorDevice>{rivalMouse});

    const auto restored = s.service->send(rivalMouse, true, true, true, false);
    EXPECT_EQ(restored.kind, SendKind::restored);
    EXPECT_TRUE(s.service->enabledThisSession().empty());
    EXPECT_EQ(s.log.back(), "vendor-button: sent steelseries-rival-100 4152:5890 button 6 mode: dpi (factory) bytes=0B 00");
}

TEST(DuziVendorService, RefusalsComeInTheirOrder)
{
    // The fields from page to tryUnverified are the inputs, and kind and refusal the outcome.
    // refusal is read only when kind is refused, so noProfile in the sent and restored rows is a
    // filler.
    struct Case {
        const char* name;
        DuziVendorDevice device;
        std::int64_t page = 0xFFC0;
        std::optional<std::size_t> size = 32;
        bool builtIn = false;
        bool restore = false, user = true, original = true, tryUnverified = false;
        DuziVendorSendResult::Kind kind = SendKind::refused;
        Refusal refusal = Refusal::noProfile;
    };
    // The first row breaks two rules at once, no user request and no established original mode,
    // and so fixes which is reported. The size of 1 is too small for the two-byte payload. A
    // restore skips the trial rule but not the user rule, as the two restore rows show.
    const Case cases[] = {
        {"not user initiated wins over the original mode", rivalMouse, 0xFFC0, 32, false, false, false, false, false, SendKind::refused, Refusal::notUserInitiated},
        {"original mode not established", rivalMouse, 0xFFC0, 32, false, false, true, false, false, SendKind::refused, Refusal::originalModeNotEstablished},
        {"a built-in device", rivalMouse, 0xFFC0, 32, true, false, true, true, false, SendKind::refused, Refusal::builtInDevice},
        {"the wrong interface", rivalMouse, 0xFF00, 32, false, false, true, true, false, SendKind::refused, Refusal::wrongInterface},
        {"padding to an unknown size", rivalMouse, 0xFFC0, std::nullopt, false, false, true, true, false, SendKind::refused, Refusal::reportSizeUnknown},
        {"a report smaller than the payload", rivalMouse, 0xFFC0, 1, false, false, true, true, false, SendKind::refused, Refusal::reportTooLong},
        {"a researched model without a trial", rivalMouseFamily, 0xFFC0, 32, false, false, true, true, false, SendKind::refused, Refusal::notEnabledForThisModel},
        {"a researched model on trial", rivalMouseFamily, 0xFFC0, 32, false, false, true, true, true, SendKind::sent, Refusal::noProfile},
        {"a researched model's restore needs no trial", rivalMouseFamily, 0xFFC0, 32, false, true, true, true, false, SendKind::restored, Refusal::noProfile},
        {"a restore not asked by the user", rivalMouse, 0xFFC0, 32, false, true, false, true, false, SendKind::refused, Refusal::notUserInitiated},
        {"a model read through its maker's protocol", mxMaster, 0, 32, false, false, true, true, true, SendKind::refused, Refusal::notEnabledForThisModel},
        {"an unknown model", {0x1038, 0x1700}, 0xFFC0, 32, false, false, true, true, false, SendKind::refused, Refusal::noProfile},
    };
    for (const auto& c : cases) {
        // A fresh service for each row keeps sent empty at the start, so the check below covers
        // this row alone.
        Service s;
        s.transport.attach(c.device, c.page, c.page == 0 ? 0 : 1, c.size, c.builtIn);
        const auto result = s.service->send(c.device, c.restore, c.user, c.original, c.tryUnverified);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        if (c.kind == SendKind::refused) {
            EXPECT_EQ(result.refusal, c.refusal) << c.name;
            EXPECT_TRUE(s.transport.sent.empty()) << c.name;
        }
    }
}

TEST(DuziVendorService, RefusalsAndFailuresAreLoggedAndChangeNothing)
{
    Service s;
    // Not attached: no log line.
    EXPECT_EQ(s.service->send(rivalMouse, false, true, true, false).kind, SendKind::deviceNotFound);
    EXPECT_TRUE(s.log.empty());
    // Attached now, so the request gets past the device lookup and reaches the rule for untested
    // models; that refusal is logged where the missing device was not.
    s.transport.attach(rivalMouseFamily, 0xFFC0, 1);
    const auto refused = s.service->send(rivalMouseFamily, false, true, true, false);
    EXPECT_EQ(refused.reason, "Same command as the tested Rival 100, but not tested on these product ids.");
    EXPECT_EQ(s.log.back(), "vendor-button: refused steelseries-rival-100-family: notEnabledForThisModel(\"Same "
                            "command as the tested Rival 100, but not tested on these product ids.\")");
    // On trial and remembered: sent, but a researched model is not remembered.
    EXPECT_EQ(s.service->enable(rivalMouseFamily, true, true, true, true).kind, SendKind::sent);
    // The saves counter shows that the store was not even rewritten with an empty set.
    EXPECT_TRUE(s.service->approved().empty());
    EXPECT_EQ(s.store.saves, 0);
    // A report the device does not take.
    s.transport.attach(rivalMouse, 0xFFC0, 1);
    // The service has passed every check by here, so the failure comes from the transport alone.
    // The device must not count as enabled, or a later reapply would send to it.
    s.transport.accepts = false;
    EXPECT_EQ(s.service->enable(rivalMouse, true, true, false, true).kind, SendKind::sendFailed);
    EXPECT_EQ(s.log.back(), "vendor-button: send failed steelseries-rival-100 button 6 mode: os");
    EXPECT_FALSE(s.service->enabledThisSession().contains(rivalMouse));
}

TEST(DuziVendorService, StoredApprovalsOfModelsItWouldNotRememberAreDroppedAtStart)
{
    Service s;
    // Written straight into the store after the first service was built, so only the make below
    // reads it.
    s.store.stored = {rivalMouse, mxMaster, rivalMouseFamily};
    s.make();
    EXPECT_EQ(s.service->approved(), std::set<DuziVendorDevice>{rivalMouse});
    EXPECT_EQ(s.store.stored, std::set<DuziVendorDevice>{rivalMouse});
    // The two dropped models cost one save together, not one each.
    EXPECT_EQ(s.store.saves, 1);
    s.make();
    EXPECT_EQ(s.store.saves, 1) << "nothing to drop, nothing saved";
}

TEST(DuziVendorService, ReapplyTurnsRememberedAndSessionDevicesOverAgain)
{
    Service s;
    s.store.stored = {rivalMouse};
    s.make();
    s.transport.attach(rivalMouse, 0xFFC0, 1);
    s.transport.attach(rivalMouseFamily, 0xFFC0, 1);
    // Sent on trial without being remembered, so this device is known only for the session, while
    // the other comes only from the store. Reapply has to join both sources.
    ASSERT_EQ(s.service->enable(rivalMouseFamily, true, true, true, false).kind, SendKind::sent);
    // Clears the send made by enable, so the count of two below belongs to reapply.
    s.transport.sent.clear();
    const auto reached = s.service->reapply();
    // Compared as sets, because the order in which devices are reapplied is left open; the log is
    // searched below for the same reason.
    EXPECT_EQ(std::set<DuziVendorDevice>(reached.begin(), reached.end()), (std::set<DuziVendorDevice>{rivalMouse, rivalMouseFamily}));
    EXPECT_EQ(s.transport.sent.size(), 2u);
    EXPECT_EQ(s.log.back().rfind("vendor-button: re-applied ", 0), 0u);
    EXPECT_NE(std::find(s.log.begin(), s.log.end(),
                        "vendor-button: re-applied steelseries-rival-100 4152:5890 after reconnect or wake"),
              s.log.end());
    // Gone, or a built-in interface: skipped.
    s.transport.attached.erase(rivalMouseFamily);
    // The approval is still there, but the interface now reports itself as built in, and being
    // remembered does not lift that refusal.
    s.transport.attach(rivalMouse, 0xFFC0, 1, 32, true);
    EXPECT_TRUE(s.service->reapply().empty());
}

} // namespace
} // namespace vorn
