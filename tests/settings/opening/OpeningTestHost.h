#pragma once
// The opening sub-tabs' host in memory: rings and app rings to edit, claims and a mouse plan to
// report, and a scripted button capture, search, vendor service and mouse feel.

#include "base/FakeScheduler.h"
#include "diagnostics/DuziLog.h"
#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/DuziPromptCenter.h"
#include "settings/opening/DuziButtonRowModel.h"
#include "settings/opening/DuziOpeningHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

inline DuziGroup ring(const std::string& name)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = name;
    ring.layers.push_back(DuziLayer::empty(3));
    return ring;
}

inline DuziAssignEvent ev(DuziAssignEvent::Kind kind, std::string name = {}, std::string holder = {},
                          std::string text = {})
{
    return DuziAssignEvent{kind, std::move(name), std::move(holder), std::move(text)};
}

inline DuziKeystroke keys(std::uint16_t code, std::uint64_t modifiers) { return DuziKeystroke{code, modifiers}; }

class OpeningLog : public DuziLog {
public:
    void info(std::string_view m) override { lines.emplace_back(m); }
    void notice(std::string_view m) override { lines.emplace_back(m); }
    void error(std::string_view m) override { lines.emplace_back(m); }
    void debug(std::string_view) override {}
    std::vector<std::string> lines;
};

class OpeningTestHost : public DuziOpeningHost {
public:
    DuziConfiguration live;
    std::optional<DuziConfiguration> stashed;
    std::optional<Uuid> editing;
    DuziAppProfileSet appRings;
    std::vector<DuziShortcutRowConflict> conflicts;
    std::vector<DuziShortcutRowClaim> refused;
    Published<std::uint64_t> changes{0};
    int edits = 0;

    DuziButtonsInUsePlan plan;
    std::vector<DuziChipOwner> cleared;
    std::vector<std::string> calls; // the capture and search calls, in order
    struct MouseWrite {
        Uuid ring;
        DuziMouseRole role;
        std::optional<std::int64_t> button;
        std::optional<DuziHIDSignature> device;
    };
    std::vector<MouseWrite> mouseWrites;
    DuziAssignApplyResult nextApply;
    std::optional<std::string> remapTitle;

    std::optional<DuziAssignTarget> target;
    DuziButtonAssigner::Progress progress;
    double seconds = 0;
    std::function<void(const DuziRatchetOutcome&)> search;
    bool markSilent = false;
    bool silentObserved = false;

    std::vector<VendorPair> vendorProfiles;
    std::set<DuziVendorDevice> enabled;
    DuziVendorSendResult enableResult = DuziVendorSendResult::of(DuziVendorSendResult::Kind::sent);
    DuziVendorSendResult restoreResult = DuziVendorSendResult::of(DuziVendorSendResult::Kind::restored);
    std::vector<DuziMouseInventory> inventories;
    std::vector<DuziMouse> mice;
    std::vector<DuziMouse> cached;
    int holds = 0;

    DuziMouseFeelReading feel;
    std::optional<DuziMouseFeelReading> feelAfterRefresh;
    std::vector<bool> wheelWrites;
    std::vector<bool> smoothWrites;
    int refreshes = 0;
    int applies = 0;
    bool trusted = true;
    bool readable = true;
    int mouseSettingsOpened = 0;
    std::optional<Uuid> suspended;
    std::optional<Uuid> suspendedRing;
    int adds = 0;

    const DuziConfiguration& configuration() const override { return live; }
    const DuziConfiguration& ownConfiguration() const override { return stashed ? *stashed : live; }
    std::optional<Uuid> editingProfileID() const override { return editing; }
    const DuziAppProfileSet& appProfiles() const override { return appRings; }
    void editConfiguration(const Edit& edit) override
    {
        ++edits;
        edit(live);
    }
    std::vector<DuziShortcutRowConflict> shortcutConflicts() const override { return conflicts; }
    std::vector<DuziShortcutRowClaim> refusedShortcutClaims() const override { return refused; }
    std::optional<Uuid> suspendedProfileID() const override { return suspended; }
    void setSuspendedDuzi(const Uuid& ring) override { suspendedRing = ring; }
    void addDuzi() override { ++adds; }
    Published<std::uint64_t>& revision() override { return changes; }

    DuziButtonsInUsePlan mousePlan() const override { return plan; }
    void clearMouseOwner(const DuziChipOwner& owner) override { cleared.push_back(owner); }
    DuziAssignApplyResult setDuziMouseInput(const Uuid& ring, DuziMouseRole role, std::optional<std::int64_t> button,
                                            std::optional<DuziHIDSignature> device) override
    {
        mouseWrites.push_back({ring, role, button, device});
        return nextApply;
    }
    DuziAssignApplyResult setRemapInput(std::optional<std::int64_t> button, std::optional<DuziHIDSignature>) override
    {
        calls.push_back(button ? "remap " + std::to_string(*button) : "remap none");
        if (!button) remapTitle.reset();
        return {};
    }
    std::optional<std::string> remapInputTitle() const override { return remapTitle; }

    void startAssigner(const DuziAssignTarget& t, DuziButtonAssigner::Progress p, double s) override
    {
        // Starting a capture cancels the previous one, whose handler hears of it.
        if (progress) {
            auto previous = std::move(progress);
            previous(ev(DuziAssignEvent::Kind::cancelled));
        }
        calls.push_back("start");
        target = t;
        progress = std::move(p);
        seconds = s;
    }
    void confirmRightButton(bool yes) override { calls.push_back(yes ? "right yes" : "right no"); }
    void cancelAssigner() override
    {
        calls.push_back("cancel");
        target.reset();
        progress = nullptr;
    }
    void cancelRatchetFinder() override { calls.push_back("cancel finder"); }
    void stopButtonRecorder() override {}
    void setMarkSilentOnTimeout(bool mark) override { markSilent = mark; }
    bool silentButtonObserved() const override { return silentObserved; }
    void findRatchetButton(std::function<void(const DuziRatchetOutcome&)> completion) override
    {
        calls.push_back("find");
        search = std::move(completion);
    }

    std::vector<DuziMouseInventory> pointingDevices() const override { return inventories; }
    std::vector<VendorPair> connectedVendorProfiles() const override { return vendorProfiles; }
    bool vendorEnabledThisSession(const DuziVendorDevice& device) const override { return enabled.contains(device); }
    DuziVendorSendResult enableVendorButtons(std::int64_t v, std::int64_t p, bool tryUnverified, bool remember) override
    {
        calls.push_back(std::string("enable") + (tryUnverified ? " try" : "") + (remember ? " remember" : ""));
        if (enableResult.kind == DuziVendorSendResult::Kind::sent) enabled.insert({v, p});
        return enableResult;
    }
    DuziVendorSendResult restoreVendorButtons(std::int64_t v, std::int64_t p) override
    {
        calls.push_back("restore");
        if (restoreResult.kind == DuziVendorSendResult::Kind::restored) enabled.erase({v, p});
        return restoreResult;
    }
    std::vector<DuziMouse> refreshConnectedMice() override
    {
        cached = mice;
        return mice;
    }
    std::vector<DuziMouse> cachedMice() const override { return cached; }
    void holdButtonWatching(bool hold) override { holds += hold ? 1 : -1; }

    DuziMouseFeelReading mouseFeel() const override { return feel; }
    void noteWheelChoice(bool ratchet) override { feel.ratchet = ratchet; }
    void noteSmoothChoice(bool on) override { feel.smooth = on; }
    void applyWheelChoices() override { ++applies; }
    void refreshMouseFeel(std::function<void()> completion) override
    {
        ++refreshes;
        if (feelAfterRefresh) feel = *feelAfterRefresh;
        if (completion) completion();
    }
    void writeWheelMode(bool ratchet) override { wheelWrites.push_back(ratchet); }
    void setSmoothScrolling(bool on) override { smoothWrites.push_back(on); }

    bool isTrustedForInput() const override { return trusted; }
    bool canReadDevices() const override { return readable; }
    void requireAccessibility() override { trusted = true; }
    void requestInputMonitoring() override { readable = true; }
    void refreshPermissions() override {}
    void openMouseSettings() override { ++mouseSettingsOpened; }

    // Hands the running capture an event.
    void report(DuziAssignEvent event)
    {
        auto handler = progress;
        if (handler) handler(event);
    }
    // Answers the running search.
    void answer(const DuziRatchetOutcome& outcome)
    {
        auto completion = std::move(search);
        search = nullptr;
        if (completion) completion(outcome);
    }
};

// The services a button row needs, around one host.
struct ButtonRowStage {
    OpeningTestHost host;
    FakeScheduler scheduler;
    DuziPromptCenter prompts;
    MemoryDefaults defaults;
    OpeningLog log;
    std::vector<std::string> posted;
    std::vector<std::string> appDialogs;

    ButtonRowStage() { DuziBrand::name = "Vorn"; }

    std::shared_ptr<DuziButtonRowModel> make(const DuziGroup& group,
                                             std::optional<DuziButtonRowModel::App> app = std::nullopt)
    {
        return DuziButtonRowModel::make(
            {host, scheduler, prompts, defaults, log, [this](const std::string& name) { posted.push_back(name); },
             [this](const std::string& bundleID, const std::string&) { appDialogs.push_back(bundleID); }},
            group, std::move(app));
    }

    const DuziGlassDialog* dialog() { return prompts.dialog().value().get(); }
};

} // namespace vorn::test
