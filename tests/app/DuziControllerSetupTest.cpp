// Replacing the whole setup: an imported setup with or without app rings and mouse settings, the
// stored mouse settings an export carries, and the app rings' return to their defaults.
#include "AppCoreFakes.h"
#include "app/DuziMigrations.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziHIDSignatureJson.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

DuziGroup ringOf(std::string name, std::size_t slots = 3)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    group.layers = {DuziLayer::empty(slots)};
    // Fills each slot with an app, so that emptying one later is a real removal that can be undone
    // and is kept on the shelf.
    for (auto& slot : group.layers[0].slots) {
        slot.kind = DuziActionKind::app;
        slot.title = group.name + " app";
        slot.target = "/usr/bin/true";
    }
    return group;
}

DuziConfiguration configurationOf(std::vector<std::string> names)
{
    DuziConfiguration configuration;
    for (auto& name : names) configuration.groups.push_back(ringOf(std::move(name)));
    return configuration;
}

DuziAppProfileSet setWithOneAppRing(std::string name)
{
    DuziAppProfileSet set;
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.configuration.groups = {ringOf(profile.name + " ring")};
    // Ties an application to the profile through the profile's identity. This has to come before
    // the profile is moved into the set, because its name and identity are still read here.
    set.assignments.push_back({"org." + profile.name, profile.name, std::nullopt, profile.id, std::nullopt, std::nullopt});
    set.profiles.push_back(std::move(profile));
    return set;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> signatureBytes()
{
    // A device signature is stored as the bytes of its JSON text, so the tests build it in the
    // same way.
    return bytesOf(dumpJson(toJson(DuziHIDSignature{0xff43, 0x0202, "Test mouse"})).value());
}

class ControllerSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(configurationOf({"Mine", "Mine two"}))));
        ASSERT_TRUE(f.defaults.setDocument("appProfiles", toJson(setWithOneAppRing("Own"))));
        ASSERT_TRUE(f.defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        // Keeps the migrations from touching the two stored documents, so the controller starts
        // with exactly these rings.
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));
        controller = &f.make();
        // Some history the import must not keep.
        controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups[0].layers[0].slots[0] = DuziAction::empty(); });
        ASSERT_EQ(controller->undoDepth.value(), 1u);
        ASSERT_EQ(controller->removedShelf.value().size(), 1u);
        // Drops the calls made during loading, so the tests count from zero.
        f.journal.calls.clear();
    }
    DuziConfiguration storedConfiguration() const
    {
        // Reads the store and not the controller. A missing key makes value() throw, which fails
        // the test instead of passing off an empty configuration as the stored one.
        return fromJson<DuziConfiguration>(f.defaults.rawValue("configuration").value()).value();
    }
    DuziAppProfileSet storedSet() const
    {
        return fromJson<DuziAppProfileSet>(f.defaults.rawValue("appProfiles").value()).value();
    }

    ControllerFixture f;
    // Set in SetUp(). A fatal failure there keeps the test body from running, so the tests can use
    // the pointer without checking it.
    DuziController* controller = nullptr;
};

TEST_F(ControllerSetup, AnImportReplacesWhatItCarriesAndWritesBeforeReturning)
{
    struct Case {
        const char* name;
        bool withAppRings;
        std::optional<DuziMouseSettings> mouse;
    };
    DuziMouseSettings everything;
    everything.remapButton = 8;
    everything.remapHID = signatureBytes();
    everything.wheelRatchet = true;
    everything.smoothScrolling = false;
    DuziMouseSettings buttonOnly;
    buttonOnly.remapButton = 9;
    DuziMouseSettings badSignature;
    // Readable JSON, but not a device signature, so it can be refused only by decoding it.
    badSignature.remapHID = bytesOf("{\"not\": \"a signature\"}");
    const std::vector<Case> cases{
        {"configuration only", false, std::nullopt},
        {"with app rings and every mouse setting", true, everything},
        {"only a button", false, buttonOnly},
        {"a device button that does not decode", true, badSignature},
    };
    // The cases share one controller and one store, so each starts from what the last one left.
    // The mouse keys are therefore set again and the current app rings are read anew in every
    // round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mouse keys the import may or may not replace.
        ASSERT_TRUE(f.defaults.setInteger("vorn.remapButton", 4));
        ASSERT_TRUE(f.defaults.setBool("vorn.wheelRatchetChoice", false));
        ASSERT_TRUE(f.defaults.setData("vorn.remapHID", signatureBytes()));
        const DuziAppProfileSet before = controller->appProfiles.value();
        const DuziConfiguration imported = configurationOf({"Imported", "Imported two", "Imported three"});
        const DuziAppProfileSet importedSet = setWithOneAppRing("Theirs");

        controller->applySetup(imported, c.withAppRings ? std::optional(importedSet) : std::nullopt, c.mouse);

        EXPECT_EQ(controller->configuration.value(), imported);
        EXPECT_EQ(storedConfiguration(), imported); // written before it returned
        EXPECT_FALSE(controller->hasUnsavedChanges());
        // The import has written everything itself, so no delayed save may be left to run
        // afterwards.
        EXPECT_EQ(f.scheduler.pendingCount(), 0u);
        EXPECT_EQ(controller->undoDepth.value(), 0u);
        EXPECT_EQ(controller->redoDepth.value(), 0u);
        EXPECT_TRUE(controller->removedShelf.value().empty());
        // An import without app rings keeps the ones in use; one that has them replaces the whole
        // set.
        const DuziAppProfileSet expectedSet = c.withAppRings ? importedSet : before;
        EXPECT_EQ(controller->appProfiles.value(), expectedSet);
        if (c.withAppRings) EXPECT_EQ(storedSet(), importedSet);
        if (!c.mouse) {
            EXPECT_EQ(f.defaults.integer("vorn.remapButton"), 4); // untouched
            EXPECT_EQ(f.defaults.boolean("vorn.wheelRatchetChoice"), false);
        } else {
            // Mouse settings are replaced as a group: a value the import lacks is removed, not
            // kept. With just button 9 imported, the ratchet choice stored above disappears, and
            // so does the smooth scrolling choice left by the case before.
            EXPECT_EQ(f.defaults.integer("vorn.remapButton"), c.mouse->remapButton);
            EXPECT_EQ(f.defaults.boolean("vorn.wheelRatchetChoice"), c.mouse->wheelRatchet);
            EXPECT_EQ(f.defaults.boolean("vorn.smoothScrollingChoice"), c.mouse->smoothScrolling);
            // True for the second case alone. The third carries no signature and the fourth one
            // that does not decode; in both, the signature stored before the import has to be gone
            // as well.
            const bool signatureKept = c.mouse->remapHID == everything.remapHID;
            EXPECT_EQ(f.defaults.data("vorn.remapHID").has_value(), signatureKept);
            // The input devices must hear of the new mouse settings once per import, not once per
            // changed key.
            EXPECT_EQ(f.journal.count(std::string("input.mouse ") + (c.mouse->wheelRatchet ? "ratchet" : "-")), 1u);
        }
        f.journal.calls.clear();
    }
}

TEST_F(ControllerSetup, AnImportWhileAnAppRingIsEditedReplacesTheMainRings)
{
    const Uuid own = controller->appProfiles.value().profiles[0].id;
    // While an app ring is edited, its rings take the place of the main ones in `configuration`,
    // and the main ones are stashed.
    controller->editAppDuzi(own);
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Edited app ring"; });
    const DuziConfiguration imported = configurationOf({"Imported"});
    // The import has to end that editing first. Otherwise the imported rings would land in the app
    // ring, and the stashed main rings would come back over them.
    controller->applySetup(imported, std::nullopt, std::nullopt);
    EXPECT_FALSE(controller->editingProfileID.value());
    EXPECT_FALSE(controller->stashedDefault());
    EXPECT_EQ(storedConfiguration(), imported);
    // The app ring's own edit was not lost on the way.
    EXPECT_EQ(storedSet().profileByID(own)->configuration.groups[0].name, "Edited app ring");
}

TEST_F(ControllerSetup, TheStoredMouseSettingsOfAnExport)
{
    // The result is empty, not a set of default values, so an export can tell "nothing chosen"
    // from a choice.
    EXPECT_FALSE(controller->currentMouseSettings()); // nothing stored: no mouse part
    ASSERT_TRUE(f.defaults.setInteger("vorn.remapButton", 5));
    DuziMouseSettings onlyButton;
    onlyButton.remapButton = 5;
    EXPECT_EQ(controller->currentMouseSettings(), onlyButton);
    ASSERT_TRUE(f.defaults.setData("vorn.remapHID", signatureBytes()));
    ASSERT_TRUE(f.defaults.setBool("vorn.smoothScrollingChoice", true));
    // A value of the wrong type counts as absent for that one setting; the others are still
    // returned.
    ASSERT_TRUE(f.defaults.setString("vorn.wheelRatchetChoice", "yes")); // not a Boolean: left out
    const auto all = controller->currentMouseSettings().value();
    EXPECT_EQ(all.remapHID, signatureBytes());
    EXPECT_EQ(all.smoothScrolling, true);
    EXPECT_FALSE(all.wheelRatchet);
}

TEST_F(ControllerSetup, ResettingTheAppRingsRemovesBothKeysAndTheNextStartUsesTheStandardSet)
{
    // A copy of unreadable app rings from an earlier start has to go with the reset too.
    ASSERT_TRUE(f.defaults.setString("appProfiles.unreadable", "kept from before"));
    const Uuid own = controller->appProfiles.value().profiles[0].id;
    controller->editAppDuzi(own);
    controller->resetAppRings();
    EXPECT_FALSE(controller->editingProfileID.value());
    EXPECT_EQ(controller->appProfiles.value(), DuziAppProfileSet::defaultSet());
    EXPECT_FALSE(controller->appProfilesDirty());
    EXPECT_FALSE(f.defaults.contains("appProfiles"));
    EXPECT_FALSE(f.defaults.contains("appProfiles.unreadable"));
    // Waits well past the save delay: a late save of the default set would bring back the key that
    // was just removed.
    f.scheduler.advance(1.0);
    EXPECT_FALSE(f.defaults.contains("appProfiles"));

    // Even an explicit save must leave the key absent, so that the next start finds no stored set
    // and takes the standard one.
    controller->saveNow();
    // Ends the first controller before the second is built, so the two do not work on the same
    // store together.
    f.controller.reset();
    DuziController& restarted = f.make();
    EXPECT_EQ(restarted.appProfiles.value(), DuziAppProfileSet::defaultSet());
    EXPECT_TRUE(restarted.appProfiles.value().isEnabled);
}

} // namespace
} // namespace vorn::test
