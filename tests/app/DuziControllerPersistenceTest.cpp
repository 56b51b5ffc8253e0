// Loading, migrations, first run, unreadable data and the debounced save of the ring controller.
#include "AppCoreFakes.h"
#include "app/DuziFeedback.h"
#include "app/DuziMigrations.h"
#include "model/DuziBrand.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziLimits.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziConfigurationText.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziLayerJson.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// The tests expect the migrations to turn kR into kQ. Two rings that both hold kR both end on kQ,
// but a ring with kR keeps it when another ring already holds kQ.
const DuziKeystroke kQ = DuziBuiltInRings::defaultShortcut;
const DuziKeystroke kR = DuziBuiltInRings::oldDefaultShortcut;

// Gives the ring a fresh random identity on every call, so rings built here do not clash. The test
// for two rings of one identity therefore has to copy a finished ring.
DuziGroup storedRing(std::string name, std::optional<DuziKeystroke> keystroke = std::nullopt)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    // One layer of four slots lies within the slot limits, so a ring made here passes the load
    // checks until a test spoils it.
    group.layers = {DuziLayer::empty(4)};
    group.keystroke = keystroke;
    return group;
}

// Sets nothing but the rings. Scale, sounds and appearance keep the defaults of DuziConfiguration,
// and some tests count on that, such as the one that expects a stored sound volume of 0.5.
DuziConfiguration storedConfiguration(std::vector<DuziGroup> rings)
{
    DuziConfiguration configuration;
    configuration.groups = std::move(rings);
    return configuration;
}

// What every start over a stored configuration the program cannot use shows: the configuration kept
// aside exactly, the first-run rings, no migration run over it, a log line, and one notice for the user
// that says `told` (when given), where the copy is and that the rings started afresh.
void expectKeptAsideAndTold(ControllerFixture& fixture, DuziController& controller, const Json& stored,
                            const std::string& told)
{
    EXPECT_TRUE(controller.isFirstRun());
    EXPECT_EQ(fixture.stored("configuration.unreadable"), stored);
    EXPECT_EQ(controller.configuration.value().groups.at(0).name, "Vorn");
    // A recorded guard would mark the migration as done although it had no usable rings to work
    // on.
    for (const auto& migration : DuziMigrations::all()) EXPECT_FALSE(fixture.defaults.contains(migration.guardKey));
    EXPECT_NE(fixture.logText().find("could not be read"), std::string::npos);
    const auto notice = controller.storageNotice.value();
    // The lines below dereference the notice, so a missing one has to stop here. A fatal assertion
    // in a void helper returns from the helper alone; the calling test carries on.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, DuziStorageNotice::Kind::unreadableConfiguration);
    EXPECT_NE(notice->message.find(told), std::string::npos) << notice->message;
    // The key must stand between curly quotation marks in the message; a text with straight quotes
    // would not match.
    EXPECT_NE(notice->message.find("\u201Cconfiguration.unreadable\u201D"), std::string::npos) << notice->message;
    EXPECT_NE(notice->message.find("started afresh"), std::string::npos) << notice->message;
}

class ControllerPersistence : public ::testing::Test {
protected:
    // The brand name is shared by the whole process. Setting it before each test keeps the
    // expected ring name "Vorn" independent of what ran earlier.
    void SetUp() override { DuziBrand::name = "Vorn"; }
    // Has to run before make(), because the controller reads the stored configuration while it is
    // built.
    void store(const DuziConfiguration& configuration)
    {
        ASSERT_TRUE(f.defaults.setDocument(DuziController::defaultsKey, toJson(configuration)));
    }
    // With every guard already set, loading runs no migration. Write counts and pending changes in
    // the tests that call this then come from the edits and saves under test.
    void markAllMigrationsDone()
    {
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));
    }
    // Decodes the document again, so tests compare what a later start would read and not what the
    // controller holds in memory. A missing key or a failed decode is recorded as a failure and a
    // fallback value is returned, since a function with a result cannot use the fatal assertions.
    DuziConfiguration storedNow()
    {
        auto json = f.stored(DuziController::defaultsKey);
        EXPECT_TRUE(json.has_value());
        auto decoded = fromJson<DuziConfiguration>(json.value_or(Json::object()));
        EXPECT_TRUE(decoded.ok());
        return decoded.valueOr({});
    }
    // The fake store outlives a single controller: a second make() in the same test starts over
    // whatever the first one left behind, which is how the tests imitate a later start of the
    // program.
    ControllerFixture f;
};

TEST_F(ControllerPersistence, FirstRunMakesTheStarterWithTheBrandAndWritesItAfterStart)
{
    DuziController& controller = f.make();
    const DuziConfiguration& live = controller.configuration.value();
    EXPECT_TRUE(controller.isFirstRun());
    ASSERT_FALSE(live.groups.empty());
    EXPECT_EQ(live.groups[0].name, "Vorn");
    EXPECT_EQ(live.groups[0].keystroke, kQ);
    EXPECT_EQ(live.groups[0].identityPosition, 1);
    EXPECT_EQ(live.scale, 1.5);
    EXPECT_EQ(live.appearance.palette, DuziPalette::dark);
    EXPECT_FALSE(live.appearance.liquidGlass);
    // Nothing of the configuration, no unreadable copy and no migration guard at load.
    EXPECT_FALSE(f.stored(DuziController::defaultsKey));
    EXPECT_FALSE(f.stored("configuration.unreadable"));
    for (const auto& migration : DuziMigrations::all()) EXPECT_FALSE(f.defaults.contains(migration.guardKey));
    // The app rings are told during load whether a configuration was stored. On a first run the
    // answer has to be false, and for stored data, even unreadable data, it is true.
    EXPECT_EQ(f.appRings.loadSawConfigurationStored, false);

    // Loading alone writes nothing. Starting the controller is what makes the starter rings due
    // for saving.
    controller.start();
    // The two steps bracket the save delay of 0.3 seconds: at 0.29 nothing may be written yet, at
    // 0.31 the document must be there.
    f.scheduler.advance(0.29);
    EXPECT_FALSE(f.stored(DuziController::defaultsKey));
    f.scheduler.advance(0.02);
    EXPECT_EQ(storedNow(), live);
    EXPECT_FALSE(controller.hasUnsavedChanges());
}

TEST_F(ControllerPersistence, UnreadableStoredConfigurationIsKeptAndTheStarterIsUsed)
{
    struct Case {
        const char* what;
        Json stored;
    };
    const Case cases[] = {
        {"text that is not JSON", Json("{\"groups\": [")},
        {"a number", Json(42)},
        {"an object of the wrong shape", Json{{"groups", "none"}}},
        {"an unknown slot kind", [] {
             // Starts from a valid document and spoils one word, so the decode can fail for no
             // other reason than the slot kind.
             Json json = toJson(storedConfiguration({storedRing("A")}));
             json["groups"][0]["layers"][0]["slots"][0]["kind"] = "teleport";
             return json;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the copy set aside, the log and the notice of one case
        // out of the next.
        ControllerFixture fixture;
        ASSERT_TRUE(fixture.defaults.setRawValue("configuration", c.stored));
        DuziController& controller = fixture.make();
        expectKeptAsideAndTold(fixture, controller, c.stored, "");
        EXPECT_EQ(fixture.appRings.loadSawConfigurationStored, true);
        controller.start();
        // The first-run rings are now saved under the same key and replace the unusable value. The
        // copy under the other key has to survive that write, because after it the copy is all
        // that is left of the user's data.
        fixture.scheduler.advance(0.3);
        EXPECT_NE(fixture.stored("configuration"), c.stored);
        EXPECT_EQ(fixture.stored("configuration.unreadable"), c.stored);
    }
}

TEST_F(ControllerPersistence, AStoredConfigurationPassesTheChecksOfAnImportedOne)
{
    // Each decodes, yet none is a configuration the program can hold: it is kept aside exactly, the
    // first-run rings start, the user is told once, and no migration runs over it.
    const auto withRing = [](auto change) {
        // Each change is made to a configuration that is otherwise valid, so the reason named in
        // the notice must come from that change.
        DuziConfiguration configuration = storedConfiguration({storedRing("A")});
        change(configuration);
        return toJson(configuration);
    };
    struct Case {
        const char* what;
        Json stored;
        const char* told;
    };
    const Case cases[] = {
        {"an empty object", Json::object(), "it has no rings in it"},
        {"a misspelt ring list", Json{{"grups", Json::array()}}, "it has no rings in it"},
        {"data that is not base64", Json{{"$data", "%%% not base64 %%%"}}, "it has no rings in it"},
        {"a layer of 1,000 slots", withRing([](DuziConfiguration& c) { c.groups[0].layers = {DuziLayer::empty(1000)}; }),
         "has 1000 slots"},
        {"an empty layer", withRing([](DuziConfiguration& c) { c.groups[0].layers = {DuziLayer::empty(0)}; }),
         "has 0 slots"},
        {"2,000 rings", withRing([](DuziConfiguration& c) {
             // Adds 2,000 rings to the one already there, 2,001 in all. Each is built anew with
             // its own identity, so the case tests the number of rings and not the check for equal
             // identities.
             for (int i = 0; i < 2000; ++i) c.groups.push_back(storedRing("R"));
         }), "rings of its own"},
        {"two rings of one identity", withRing([](DuziConfiguration& c) { c.groups.push_back(c.groups[0]); }),
         "same identity"},
        {"a ring that opens itself", withRing([](DuziConfiguration& c) {
             // The slot points to the identity of the very ring it sits in, the shortest possible
             // loop.
             DuziAction& slot = c.groups[0].layers[0].slots[0];
             slot.kind = DuziActionKind::group;
             slot.groupID = c.groups[0].id;
         }), "opens itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerFixture fixture;
        ASSERT_TRUE(fixture.defaults.setRawValue("configuration", c.stored));
        DuziController& controller = fixture.make();
        expectKeptAsideAndTold(fixture, controller, c.stored, c.told);
        // Reporting the notice as shown clears it. The start and the save that follow must not
        // raise it again; without this call the check below would still find the first notice.
        controller.storageNoticeShown();
        controller.start();
        fixture.scheduler.advance(0.3);
        EXPECT_FALSE(controller.storageNotice.value()); // told once
        EXPECT_EQ(fixture.stored("configuration.unreadable"), c.stored);
    }
    // A configuration at the limits loads as it is, with nothing to tell.
    ControllerFixture fixture;
    DuziConfiguration full = storedConfiguration(std::vector<DuziGroup>{});
    // Builds exactly the greatest number of rings, with layers of exactly the greatest and the
    // smallest number of slots, which shows that the limits themselves still count as valid.
    for (std::size_t i = 0; i < DuziLimits::maximumGroups; ++i) {
        DuziGroup ring = storedRing("R" + std::to_string(i));
        ring.layers = {DuziLayer::empty(DuziLimits::maximumSlots), DuziLayer::empty(DuziLimits::minimumSlots),
                       DuziLayer::empty(DuziLimits::maximumSlots)};
        full.groups.push_back(ring);
    }
    ASSERT_TRUE(fixture.defaults.setDocument("configuration", toJson(full)));
    DuziController& controller = fixture.make();
    EXPECT_FALSE(controller.isFirstRun());
    // No guards were set, so the migrations do run here. The rings are named "R0", "R1" and so on
    // and have no shortcut, so nothing matches and they come back unchanged.
    EXPECT_EQ(controller.configuration.value().groups, full.groups);
    EXPECT_FALSE(controller.storageNotice.value());
}

TEST_F(ControllerPersistence, ASettingsFileThatWasKeptAsideIsToldButARingsOwnStartIsNot)
{
    const auto notice = DuziStorageNotice::unreadableSettingsFile(
        "/home/u/.config/vorn/defaults.json", "not JSON at line 3", "/home/u/.config/vorn/defaults.json.unreadable");
    EXPECT_NE(notice.message.find("It was kept as /home/u/.config/vorn/defaults.json.unreadable."), std::string::npos);
    EXPECT_NE(notice.message.find("(not JSON at line 3)"), std::string::npos);
    {
        // Nothing is stored in this fixture, so the controller makes first-run rings. The notice
        // about the settings file then tells the user why the earlier rings are gone.
        ControllerFixture fixture;
        auto services = fixture.services();
        services.settingsFileNotice = [&] { return std::optional(notice); };
        // The controller is built directly because make() takes no services, and this test has to
        // supply its own source for the notice.
        DuziController controller(services);
        EXPECT_TRUE(controller.isFirstRun());
        EXPECT_EQ(controller.storageNotice.value(), notice);
    }
    // Rings stored and read: whatever the store says, they are the user's and nothing is told.
    ControllerFixture fixture;
    ASSERT_TRUE(fixture.defaults.setDocument("configuration", toJson(storedConfiguration({storedRing("A")}))));
    auto services = fixture.services();
    services.settingsFileNotice = [&] { return std::optional(notice); };
    DuziController controller(services);
    EXPECT_FALSE(controller.isFirstRun());
    EXPECT_FALSE(controller.storageNotice.value());
}

TEST_F(ControllerPersistence, AFailedSaveIsToldOnceUntilASaveWorks)
{
    store(storedConfiguration({storedRing("A")}));
    markAllMigrationsDone();
    DuziController& controller = f.make();
    std::vector<DuziStorageNotice> told;
    // Empty values are skipped because storageNoticeShown() clears the notice, and that change is
    // not something the user is told.
    auto watch = controller.storageNotice.subscribe([&](const std::optional<DuziStorageNotice>& notice) {
        if (notice) told.push_back(*notice);
    });
    f.defaults.setWritesFail(true, "cannot write /home/u/.config/vorn/defaults.json: No space left on device");
    // Three different scales give three edits, and each wait of 0.3 seconds lets one save fail.
    // The notice is cleared after every round, so a repeat would show up as a second entry in
    // `told`.
    for (double scale : {1.2, 1.3, 1.4}) {
        controller.editConfiguration([scale](DuziConfiguration& c) { c.scale = scale; });
        f.scheduler.advance(0.3);
        controller.storageNoticeShown();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, DuziStorageNotice::Kind::failedSave);
    EXPECT_NE(told[0].message.find("No space left on device"), std::string::npos) << told[0].message;

    f.defaults.setWritesFail(false);
    // A save that succeeds ends the silence. The failure after it counts as new, which takes the
    // list from one entry to two.
    controller.editConfiguration([](DuziConfiguration& c) { c.scale = 1.5; });
    f.scheduler.advance(0.3);
    EXPECT_EQ(told.size(), 1u);
    f.defaults.setWritesFail(true, "No space left on device");
    controller.editConfiguration([](DuziConfiguration& c) { c.scale = 1.6; });
    f.scheduler.advance(0.3);
    EXPECT_EQ(told.size(), 2u); // a new failure after a save that worked is told again
}

TEST_F(ControllerPersistence, UnreadableDataThatCannotBeSetAsideIsNotOverwrittenByTheFirstRun)
{
    ASSERT_TRUE(f.defaults.setRawValue("configuration", Json("broken")));
    // Writes fail just while the controller loads, so the broken value can be neither replaced nor
    // copied to the other key.
    f.defaults.setWritesFail(true);
    DuziController& controller = f.make();
    // Writing works again from here on, yet the controller must still leave the value alone: it is
    // the sole copy of the user's data, and the first-run rings would destroy it.
    f.defaults.setWritesFail(false);
    controller.start();
    f.scheduler.advance(1);
    EXPECT_EQ(f.stored("configuration"), Json("broken"));
    EXPECT_NE(f.logText().find("nor copied aside"), std::string::npos);
}

TEST_F(ControllerPersistence, StoredConfigurationLoadsInEveryStoredForm)
{
    const DuziConfiguration configuration = storedConfiguration({storedRing("Mine", kQ)});
    const std::string text = *encodeConfigurationText(configuration);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The same configuration in three shapes: a JSON object, a JSON string that holds the document
    // as text, and the bytes of that text in the store's encoding for data. Loading has to
    // recognise all three.
    const Json forms[] = {toJson(configuration), Json(text), Defaults::encodeData(bytes)};
    for (const auto& form : forms) {
        ControllerFixture fixture;
        ASSERT_TRUE(fixture.defaults.setRawValue("configuration", form));
        DuziController& controller = fixture.make();
        EXPECT_FALSE(controller.isFirstRun());
        // The migrations run here too, but a ring named "Mine" that already has the new shortcut
        // gives them nothing to change.
        EXPECT_EQ(controller.configuration.value().groups, configuration.groups);
        EXPECT_EQ(fixture.appRings.loadSawConfigurationStored, true);
    }
}

TEST_F(ControllerPersistence, MigrationsChangeOldConfigurationsOnceAndWriteAtOnce)
{
    // Both rings carry the old shortcut and no ring holds the new one, so both are moved. The name
    // "Vuda" becomes the brand name, while "duzi" is left as it is.
    DuziConfiguration old = storedConfiguration({storedRing("Vuda", kR), storedRing("duzi", kR)});
    // An edge fade of exactly 0.25 is cleared to 0; the next test shows that 0.26 is kept.
    old.appearance.edgeFade = 0.25;
    store(old);
    DuziController& controller = f.make();

    const DuziConfiguration& live = controller.configuration.value();
    EXPECT_EQ(live.groups[0].name, "Vorn");
    EXPECT_EQ(live.groups[1].name, "duzi");
    EXPECT_EQ(live.groups[0].keystroke, kQ);
    EXPECT_EQ(live.groups[1].keystroke, kQ);
    EXPECT_EQ(live.appearance.edgeFade, 0.0);
    EXPECT_EQ(storedNow(), live); // written at once, not through the save timer
    for (const auto& migration : DuziMigrations::all()) EXPECT_TRUE(f.defaults.flag(migration.guardKey));

    // A later start does not run them again: a ring named "Vuda" now keeps its name.
    DuziConfiguration later = live;
    later.groups[1].name = "Vuda";
    store(later);
    // Counted after store(), so the comparison below covers the second start alone, which has to
    // write nothing at all.
    const int writes = f.defaults.writeCount();
    DuziController& again = f.make();
    EXPECT_EQ(again.configuration.value().groups[1].name, "Vuda");
    EXPECT_EQ(f.defaults.writeCount(), writes);
}

TEST_F(ControllerPersistence, MigrationsThatMatchNothingChangeNothingButAreRecorded)
{
    // Ring A already holds the new shortcut. Moving B to it as well would leave two rings on one
    // shortcut where they had been distinct.
    DuziConfiguration configuration = storedConfiguration({storedRing("A", kQ), storedRing("B", kR)});
    configuration.appearance.edgeFade = 0.26;
    store(configuration);
    DuziController& controller = f.make();
    EXPECT_EQ(controller.configuration.value(), configuration); // B keeps ⌃⌥R because A has ⌃⌥Q
    EXPECT_EQ(storedNow(), configuration);
    // The guard is recorded even though nothing matched. Otherwise a ring the user later sets up
    // with an old value would be changed at some later start.
    EXPECT_TRUE(f.defaults.flag(DuziMigrations::defaultShortcutIsQKey));
    EXPECT_TRUE(f.defaults.flag(DuziMigrations::clearedOldEdgeFadeKey));
}

TEST_F(ControllerPersistence, AMigrationThatCannotBeRecordedWaitsForALaterStart)
{
    store(storedConfiguration({storedRing("Vuda")}));
    f.defaults.setWritesFail(true);
    DuziController& controller = f.make();
    // When the guard cannot be written, the change is not made in memory either. The configuration
    // and the record of what was done to it stay in step, and the migration can be tried again.
    EXPECT_EQ(controller.configuration.value().groups[0].name, "Vuda");
    EXPECT_NE(f.logText().find("could not record the migration"), std::string::npos);
    f.defaults.setWritesFail(false);

    // The second controller finds no guard and the old name still stored, so it performs the
    // rename that the first one had to put off.
    DuziController& next = f.make();
    EXPECT_EQ(next.configuration.value().groups[0].name, "Vorn");
    EXPECT_EQ(storedNow().groups[0].name, "Vorn");
}

// Refuses writes of one key, so a migration's guard can be recorded while its document cannot.
class KeyRefusingDefaults final : public Defaults {
public:
    MemoryDefaults inner;
    std::string refusedKey;
    bool contains(std::string_view key) const override { return inner.contains(key); }
    std::optional<Json> rawValue(std::string_view key) const override { return inner.rawValue(key); }
    bool setRawValue(std::string_view key, const Json& value) override
    {
        // The refused key fails before the inner store is touched, so its old value remains
        // readable. Other keys pass through, and clearing `refusedKey` lets this key be written
        // again.
        return key != refusedKey && inner.setRawValue(key, value);
    }
    bool remove(std::string_view key) override { return inner.remove(key); }
};

TEST_F(ControllerPersistence, AMigratedConfigurationThatCannotBeWrittenStaysPending)
{
    ControllerFixture fixture;
    KeyRefusingDefaults defaults;
    ASSERT_TRUE(defaults.setDocument("configuration", toJson(storedConfiguration({storedRing("Vuda")}))));
    // Set after the old document has been stored, since that write uses the same key.
    defaults.refusedKey = "configuration";
    auto services = fixture.services();
    // Lists the services again to put the refusing store in first place. The rest come from the
    // fixture, so its scheduler still drives the delayed save.
    DuziControllerServices refusing{defaults, services.scheduler, services.log, services.logFile, services.files,
                                    services.triggerClaims, services.panel, services.runner, services.sounds,
                                    services.inputDevices, services.keyboardLock, services.appRings,
                                    services.permissions, services.openSettings, {}};
    DuziController controller(refusing);
    EXPECT_EQ(controller.configuration.value().groups[0].name, "Vorn");
    EXPECT_TRUE(controller.hasUnsavedChanges());
    // The guard is recorded, so a later start would not repeat the rename. The renamed rings exist
    // in memory alone at this point, which is why they must count as unsaved.
    EXPECT_TRUE(defaults.flag(DuziMigrations::renamedDefaultDuziKey));

    defaults.refusedKey.clear();
    // No edit is made in between: loading itself already left a save due, and it succeeds now that
    // the key is accepted.
    fixture.scheduler.advance(0.3);
    EXPECT_FALSE(controller.hasUnsavedChanges());
    auto stored = fromJson<DuziConfiguration>(defaults.rawValue("configuration").value_or(Json()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->groups[0].name, "Vorn");
}

TEST_F(ControllerPersistence, UpgradingUserHandsTheStoredFactToTheAppRings)
{
    store(storedConfiguration({storedRing("Mine")}));
    // Makes the fake app rings report a change of their own from loading, as for a user whose
    // stored data has no app rings yet.
    f.appRings.loadMakesDirty = true;
    DuziController& controller = f.make();
    EXPECT_EQ(f.appRings.loadSawConfigurationStored, true);
    // Only the app rings are due: the configuration as read is not written again.
    EXPECT_FALSE(controller.hasUnsavedChanges());
    // The single pending timer belongs to the app rings, as the journal entry after 0.3 seconds
    // confirms.
    EXPECT_EQ(f.scheduler.pendingCount(), 1u);
    f.scheduler.advance(0.3);
    EXPECT_EQ(f.journal.count("apprings.save"), 1u);
}

TEST_F(ControllerPersistence, ABurstOfEditsGivesOneSaveAfterTheLast)
{
    store(storedConfiguration({storedRing("A")}));
    markAllMigrationsDone();
    DuziController& controller = f.make();
    const int writes = f.defaults.writeCount();
    // Ten edits 0.02 seconds apart, each of which starts the delay again. The last edit is 0.02
    // old after the loop, 0.29 after the next wait and 0.31 after the one that follows. A delay
    // counted from the first edit would have fired before 0.47, where the test still expects no
    // write.
    for (int i = 1; i <= 10; ++i) {
        controller.editConfiguration([i](DuziConfiguration& c) { c.scale = 1.0 + i / 100.0; });
        f.scheduler.advance(0.02);
    }
    EXPECT_EQ(f.defaults.writeCount(), writes);
    f.scheduler.advance(0.27);
    EXPECT_EQ(f.defaults.writeCount(), writes);
    f.scheduler.advance(0.02);
    EXPECT_EQ(f.defaults.writeCount(), writes + 1);
    // The last edit wins: 1.0 + 10 / 100 is 1.1.
    EXPECT_EQ(storedNow().scale, 1.1);
    // One save settles the whole burst; no leftover timer may write a second time.
    f.scheduler.advance(5);
    EXPECT_EQ(f.defaults.writeCount(), writes + 1);
}

TEST_F(ControllerPersistence, AFailedSaveIsLoggedAndKeepsTheChangesPending)
{
    store(storedConfiguration({storedRing("A")}));
    markAllMigrationsDone();
    DuziController& controller = f.make();
    controller.editConfiguration([](DuziConfiguration& c) { c.scale = 2.0; });
    f.defaults.setWritesFail(true, "cannot write /home/u/.config/vorn/defaults.json: No space left on device");
    f.scheduler.advance(0.3);
    EXPECT_TRUE(controller.hasUnsavedChanges());
    // The log line has to carry the reason given by the store, so a full disk can be told from
    // other failures.
    EXPECT_NE(f.logText().find("[error] save: the configuration could not be written (save): cannot write "
                               "/home/u/.config/vorn/defaults.json: No space left on device"),
              std::string::npos)
        << f.logText();

    f.defaults.setWritesFail(false);
    // Saves without the timer and without a new edit, so the change from before the failure must
    // still be held.
    controller.saveNow();
    EXPECT_FALSE(controller.hasUnsavedChanges());
    EXPECT_EQ(storedNow().scale, 2.0);
}

TEST_F(ControllerPersistence, ANumberJsonCannotCarryIsNotWrittenAndStaysPending)
{
    store(storedConfiguration({storedRing("A")}));
    markAllMigrationsDone();
    DuziController& controller = f.make();
    // JSON has no notation for a value that is not a number, so the configuration cannot be turned
    // into a document.
    controller.editConfiguration([](DuziConfiguration& c) { c.soundVolume = std::nan(""); });
    controller.saveNow();
    EXPECT_TRUE(controller.hasUnsavedChanges());
    // The earlier document is untouched: it still has the default volume that store() wrote.
    EXPECT_EQ(storedNow().soundVolume, 0.5);
}

TEST_F(ControllerPersistence, QuitSavesAtOnceBeforeClosingTheRingAndLettingGo)
{
    store(storedConfiguration({storedRing("A")}));
    markAllMigrationsDone();
    DuziController& controller = f.make();
    controller.editConfiguration([](DuziConfiguration& c) { c.scale = 0.8; });
    controller.prepareForQuit();
    // Saving comes before the ring is closed and the devices are released, and it cannot wait for
    // the timer, which may not fire again once the program ends.
    EXPECT_EQ(storedNow().scale, 0.8); // without the timer
    const auto& calls = f.journal.calls;
    const auto at = [&](const std::string& call) { return f.journal.indexOf(call); };
    EXPECT_LT(at("lock.unlock"), at("panel.close quit"));
    EXPECT_LT(at("panel.close quit"), at("input.stop"));
    EXPECT_LT(at("input.stop"), at("claims.unregisterAll"));
    // Each position above is smaller than the next, so bounding the last one by the number of
    // calls proves that all four calls were really made.
    EXPECT_LT(at("claims.unregisterAll"), calls.size());
    f.scheduler.advance(1);
    EXPECT_FALSE(controller.hasUnsavedChanges());
}

TEST_F(ControllerPersistence, LoadSetsTheFeedbackCopies)
{
    DuziConfiguration configuration = storedConfiguration({storedRing("A")});
    configuration.playsSounds = false;
    configuration.soundVolume = 0.2;
    configuration.soundVoice = DuziThemeKind::halo;
    configuration.soundEventVoices["error"] = DuziThemeKind::dial;
    store(configuration);
    // Loading alone must fill the shared feedback values; the controller is not started here. All
    // four settings are given values of their own so that a copy left out would show.
    f.make();
    EXPECT_FALSE(DuziFeedback::playsSounds);
    EXPECT_EQ(DuziFeedback::soundVolume, 0.2);
    EXPECT_EQ(DuziFeedback::soundVoice, DuziThemeKind::halo);
    EXPECT_EQ(DuziFeedback::soundEventVoices.at("error"), DuziThemeKind::dial);
}

} // namespace
} // namespace vorn::test
