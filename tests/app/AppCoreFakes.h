// Recording fakes of the services the controller and the delegate drive, and a fixture that builds a
// controller over MemoryDefaults, a FakeScheduler and a log file in a temporary folder.
#pragma once

#include "TempFolder.h"
#include "app/ports/DuziActionRunnerService.h"
#include "app/ports/DuziAppRingSetService.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "app/DuziController.h"
#include "app/ports/DuziInputDevicesService.h"
#include "app/ports/DuziKeyboardLockService.h"
#include "diagnostics/ProgramLog.h"
#include "diagnostics/DuziLogFile.h"
#include "app/ports/DuziPanelService.h"
#include "app/ports/DuziPermissionChecks.h"
#include "app/ports/DuziSettingsWindowService.h"
#include "app/ports/DuziSoundBankService.h"
#include "app/ports/DuziStatusItemService.h"
#include "app/ports/DuziTriggerClaimsService.h"
#include "app/ports/DuziUpdateNotifierService.h"
#include "app/ports/DuziUpdaterService.h"
#include "app/ports/DuziWallpaperCacheService.h"
#include "base/FakeScheduler.h"
#include "base/Published.h"
#include "model/DuziBrand.h"
#include "model/DuziLimits.h"
#include "model/DuziConfiguration.h"
#include "base/FileChecks.h"
#include "platform/SystemLog.h"
#include "platform/fake/MemoryDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

// An app slot whose program sits in /usr/bin under the slot's title.
inline DuziAction appSlot(std::string title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = std::move(title);
    // The path is built from slot.title because the parameter was moved from on the line above:
    // appSlot("mail") gives the target "/usr/bin/mail".
    slot.target = "/usr/bin/" + slot.title;
    return slot;
}

// A ring of one layer holding these slots, with placeholders up to the fewest a layer keeps (a stored
// ring of fewer is refused at load like an imported one).
inline DuziGroup ringOf(std::string name, std::vector<DuziAction> slots)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    while (slots.size() < DuziLimits::minimumSlots) slots.push_back(DuziAction::empty());
    // The padding above only adds at the end, so a test's own slots keep their positions from
    // index 0, and a list already at the minimum goes in unchanged.
    group.layers = {DuziLayer{std::move(slots)}};
    return group;
}

// Every call of every fake, in order, as short words ("panel.close quit", "claims.rebuild 2").
struct CallJournal {
    // One list is shared by the fakes of a fixture, which is what lets a test compare the order of
    // calls made to different services.
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    std::size_t count(const std::string& call) const
    {
        std::size_t n = 0;
        // The comparison adds 0 or 1 and takes the whole text, so "panel.close" does not count an
        // entry "panel.close quit".
        for (const auto& c : calls) n += c == call;
        return n;
    }
    // Position of the first call, calls.size() when it was not made.
    std::size_t indexOf(const std::string& call) const
    {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return i;
        // A call that was not made ranks after those that were, so each call on the left of an
        // EXPECT_LT between two positions is thereby proved to have been made.
        return calls.size();
    }
};

// The fixture's ProgramLog writes to this and to the log file, so a test can look at the two
// destinations separately. Messages are copied because a string_view does not own its text.
class CoreRecordingSystemLog final : public SystemLog {
public:
    std::vector<std::pair<SystemLogType, std::string>> written;
    bool isEnabled(SystemLogType) const override { return true; }
    void write(SystemLogType type, std::string_view message) override { written.emplace_back(type, std::string(message)); }
};

// Answers that no path exists, so results do not depend on what the test machine has installed;
// even the /usr/bin targets of appSlot count as absent here.
class NoFiles final : public FileChecks {
public:
    bool exists(const std::string&) const override { return false; }
};

class RecordingTriggerClaims final : public DuziTriggerClaimsService {
public:
    explicit RecordingTriggerClaims(CallJournal& journal) : journal_(journal) {}
    void rebuild(const DuziConfiguration& live, const DuziConfiguration&) override
    {
        // Only the number of live rings is kept: a live configuration of two groups gives
        // "claims.rebuild 2".
        journal_.add("claims.rebuild " + std::to_string(live.groups.size()));
    }
    void unregisterAll() override { journal_.add("claims.unregisterAll"); }
    void retryRefusedShortcuts() override { journal_.add("claims.retry"); }

private:
    CallJournal& journal_;
};

class RecordingPanel final : public DuziPanelService {
public:
    explicit RecordingPanel(CallJournal& journal) : journal_(journal) {}
    // This and the two times below are set by the test itself. closeShownRing only journals and
    // leaves them as they are.
    bool showing = false;
    std::optional<double> opened;
    std::optional<double> closed;
    void prewarm(const DuziGroup& ring, const DuziConfiguration&) override { journal_.add("panel.prewarm " + ring.name); }
    void warmOpening(const DuziGroup& ring, const DuziConfiguration&) override { journal_.add("panel.warmOpening " + ring.name); }
    Subscription whenPicturesReleased(std::function<void()> then) override
    {
        return released_.subscribe([then = std::move(then)](int) { then(); });
    }
    // What the panel's view does once no ring has been shown for a while.
    void letPicturesGo() { released_.set(released_.value() + 1); }
    void closeShownRing(std::string_view reason) override { journal_.add("panel.close " + std::string(reason)); }
    bool isShowingRing() const override { return showing; }
    std::optional<double> openedAt() const override { return opened; }
    std::optional<double> closedAt() const override { return closed; }
    std::size_t waitingForRelease() const { return released_.subscriberCount(); }

private:
    CallJournal& journal_;
    Published<int> released_;
};

class RecordingRunner final : public DuziActionRunnerService {
public:
    explicit RecordingRunner(CallJournal& journal) : journal_(journal) {}
    void runAction(const DuziAction& action) override { journal_.add("runner.run " + action.title); }

private:
    CallJournal& journal_;
};

class RecordingSounds final : public DuziSoundBankService {
public:
    explicit RecordingSounds(CallJournal& journal) : journal_(journal) {}
    // The design is journalled as its enumerator's number, so reordering DuziThemeKind changes the
    // expected text.
    void warm(DuziThemeKind design) override { journal_.add("sounds.warm " + std::to_string(static_cast<int>(design))); }

private:
    CallJournal& journal_;
};

class RecordingInputDevices final : public DuziInputDevicesService {
public:
    explicit RecordingInputDevices(CallJournal& journal) : journal_(journal) {}
    void permissionsChanged(bool trusted) override { journal_.add(std::string("input.permissions ") + (trusted ? "1" : "0")); }
    void recoverAfterWake() override { journal_.add("input.recover"); }
    void stop() override { journal_.add("input.stop"); }
    void applyMouseSettings(const DuziMouseSettings& stored) override
    {
        // The setting has three states: unset gives "-", true gives "ratchet" and false gives
        // "free".
        journal_.add(std::string("input.mouse ") + (stored.wheelRatchet ? (*stored.wheelRatchet ? "ratchet" : "free") : "-"));
    }

private:
    CallJournal& journal_;
};

class RecordingKeyboardLock final : public DuziKeyboardLockService {
public:
    explicit RecordingKeyboardLock(CallJournal& journal) : journal_(journal) {}
    // What toggle() returns. Toggling does not touch `locked`, so a test that needs the lock to
    // look taken publishes that itself.
    bool toggleResult = true;
    bool toggle() override
    {
        journal_.add("lock.toggle");
        return toggleResult;
    }
    void unlock() override { journal_.add("lock.unlock"); }
    const Published<bool>& isLocked() const override { return locked; }
    bool canCreateTap() override { return tapPossible; }
    void showPermissionCard() override { journal_.add("lock.permissionCard"); }

    Published<bool> locked{false};
    bool tapPossible = true;

private:
    CallJournal& journal_;
};

// The stored app-ring set over the fixture's defaults, every call journalled. `loadMakesDirty` and
// `regenerateChanges` make the load report a change and the re-planning change the set.
class RecordingAppRings final : public DuziAppRingSetService {
public:
    // The store underneath is the real one, over the same defaults the controller gets, so
    // documents saved through this fake can be read back or filled in beforehand.
    RecordingAppRings(CallJournal& journal, Defaults& defaults) : journal_(journal), stored_(defaults) {}
    bool loadMakesDirty = false;
    bool regenerateChanges = false;
    bool saveSucceeds = true;
    // Stays empty until loadStored is called, which tells "not asked" apart from "asked with
    // false".
    std::optional<bool> loadSawConfigurationStored;
    void startTracking() override { journal_.add("apprings.track"); }
    Loaded loadStored(bool configurationStored, const DuziConfiguration&) override
    {
        loadSawConfigurationStored = configurationStored;
        journal_.add("apprings.load");
        auto loaded = stored_.load(configurationStored);
        // The switch can only add a change: one the store reports itself still comes through when
        // loadMakesDirty is false.
        return {std::move(loaded.set), loaded.changed || loadMakesDirty, std::move(loaded.problem)};
    }
    bool save(const DuziAppProfileSet& set) override
    {
        journal_.add("apprings.save");
        // With saveSucceeds off the store is not called, so the attempt is in the journal while
        // the defaults keep their earlier value.
        return saveSucceeds && stored_.save(set);
    }
    std::string lastSaveError() const override { return saveSucceeds ? stored_.lastError() : "refused by the test"; }
    bool removeStored() override
    {
        journal_.add("apprings.remove");
        return stored_.removeStored();
    }
    bool regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration&) override
    {
        journal_.add("apprings.regenerate");
        // The call is journalled before this, so a test sees that re-planning was asked for even
        // when it changed nothing.
        if (!regenerateChanges) return false;
        // Flipping the targeting guarantees a set that differs from the one passed in: frontmost
        // becomes underPointer, and any other value becomes frontmost.
        set.targeting = set.targeting == DuziAppTargeting::frontmost ? DuziAppTargeting::underPointer
                                                                      : DuziAppTargeting::frontmost;
        return true;
    }

private:
    CallJournal& journal_;
    DuziStoredAppRingSet stored_;
};

class SettablePermissions final : public DuziPermissionChecks {
public:
    bool trusted = true;
    bool devices = false;
    bool isTrustedForInput() const override { return trusted; }
    bool canReadDevices() const override { return devices; }
};

// A controller over fakes. The defaults can be filled before make(); lines of the log file can be read.
struct ControllerFixture {
    // Members are built in the order they stand and destroyed in reverse, so the order matters:
    // the log file needs the folder's path, the log needs both of its destinations, and the
    // recording services need the journal.
    TempFolder folder;
    MemoryDefaults defaults;
    // The virtual clock starts at 100 s, so times taken from it are not counted from zero.
    FakeScheduler scheduler{100.0};
    CoreRecordingSystemLog systemLog;
    DuziLogFile logFile{folder.path(), "/home/test"};
    ProgramLog log{systemLog, logFile};
    NoFiles files;
    CallJournal journal;
    RecordingTriggerClaims claims{journal};
    RecordingPanel panel{journal};
    RecordingRunner runner{journal};
    RecordingSounds sounds{journal};
    RecordingInputDevices inputDevices{journal};
    RecordingKeyboardLock keyboardLock{journal};
    RecordingAppRings appRings{journal, defaults};
    SettablePermissions permissions;
    int settingsOpened = 0;
    // Declared last, so it is destroyed first, while the services it refers to are still alive.
    std::unique_ptr<DuziController> controller;

    // The name is static and thus shared by the whole process; setting it here puts it in place
    // before make() can build a controller.
    ControllerFixture() { DuziBrand::name = "Vorn"; }

    DuziControllerServices services()
    {
        // The values go in by position, so they must follow the field order of
        // DuziControllerServices. The callback holds `this`, so the fixture has to stay where it
        // is for as long as the services are used.
        return {defaults, scheduler, log, logFile, files, claims, panel, runner, sounds, inputDevices,
                keyboardLock, appRings, permissions, [this] { ++settingsOpened; }, {}};
    }
    DuziController& make()
    {
        // A second call acts like a restart over the same defaults and journal. The new controller
        // is built before the old one is destroyed, and references returned earlier end with the
        // old one.
        controller = std::make_unique<DuziController>(services());
        return *controller;
    }
    std::string logText()
    {
        // Flushed first, so that lines still waiting to be written are in the file when it is
        // read.
        logFile.flush();
        return readWhole(logFile.currentPath());
    }
    // How many writes of the configuration document happened (counted by the defaults' write count
    // would include migration guards; this reads the stored value instead).
    std::optional<Json> stored(std::string_view key) const { return defaults.rawValue(key); }
};

} // namespace vorn::test
