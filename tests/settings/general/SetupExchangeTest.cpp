// The whole-setup exchange over the real controller (MemoryDefaults, the fake scheduler), a scripted
// file chooser and the prompt centre, whose dialogs are drawn by the prompt layer offscreen and kept
// as pictures: export, the import's size check and every failure in its own words, the replace
// preview and what the import replaces, the app-ring detour, and the reset confirmation.
#include "AppCoreFakes.h"
#include "SetupScreens.h"
#include "app/DuziControllerSetupHost.h"
#include "app/DuziMigrations.h"
#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziSetupTransfer.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziSetupFile.h"
#include "platform/DesktopAppIndex.h"
#include "platform/fake/FakeFileChecks.h"
#include "settings/general/DuziSetupExchange.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Stands in for the file dialog and answers at once from the fields a test sets beforehand. An
// empty optional plays the person who cancels. The wording it was called with is kept, so a test
// can check it after the call returns. Answers stay set until a test changes or resets them.
class ScriptedChooser final : public DuziFileChooser {
public:
    std::optional<std::string> openAnswer;
    std::optional<std::string> saveAnswer;
    std::string openMessage;
    std::string saveMessage;
    std::string proposed;
    std::optional<std::string> chooseFileToOpen(std::string_view message) override
    {
        openMessage = std::string(message);
        return openAnswer;
    }
    std::optional<std::string> chooseFileToSave(std::string_view name, std::string_view message) override
    {
        proposed = std::string(name);
        saveMessage = std::string(message);
        return saveAnswer;
    }
};

// Builds a ring whose first slot alone is filled, with title and target both derived from the
// ring's name: "Theirs" gives the slot "Theirs app" pointing at /usr/bin/Theirs. That path is only
// found when a test lists it in `files.paths`, so by default an imported ring has a slot whose
// target is missing.
DuziGroup ringOf(std::string name)
{
    DuziGroup group;
    group.id = Uuid::random();
    // `name` is moved from here, which is why the lines below read `group.name` instead.
    group.name = std::move(name);
    group.layers = {DuziLayer::empty(4)};
    group.layers[0].slots[0].kind = DuziActionKind::app;
    group.layers[0].slots[0].title = group.name + " app";
    group.layers[0].slots[0].target = "/usr/bin/" + group.name;
    return group;
}

// Takes the names by value so that each can be moved into its ring. The order given is the order
// of the rings, and the first one matters: it is the ring an import selects.
DuziConfiguration configurationOf(std::vector<std::string> names)
{
    DuziConfiguration configuration;
    for (auto& name : names) configuration.groups.push_back(ringOf(std::move(name)));
    return configuration;
}

// Nests the names so that a message can be traced to its level: the app ring "Theirs" holds the
// ring "Theirs ring", whose slot is titled "Theirs ring app".
DuziAppProfile appRingNamed(std::string name)
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.configuration.groups = {ringOf(profile.name + " ring")};
    return profile;
}

// Links one app to one app ring through `profile.id`. The profile has to be in the same set for
// the assignment to resolve, so both are put in together.
DuziAppProfileSet setWith(const DuziAppProfile& profile, std::string bundleID)
{
    DuziAppProfileSet set;
    set.profiles = {profile};
    set.assignments = {{std::move(bundleID), profile.name, std::nullopt, profile.id, std::nullopt, std::nullopt}};
    return set;
}

// Writes a setup file with the program's own encoder, so the import tests read the format that an
// export produces. Passing no `appRings` gives a file without that part, which is a case of its
// own on import. `exportedBy` can be overridden to produce a note that the parser refuses.
std::string setupText(const DuziConfiguration& configuration, std::optional<DuziAppProfileSet> appRings,
                      std::optional<std::string> exportedBy = "Vorn 1.0")
{
    DuziSetupFile file;
    file.exportedBy = std::move(exportedBy);
    file.configuration = configuration;
    file.appRings = std::move(appRings);
    return DuziSetupFile::encodedJSON(file).value();
}

// Reduces a configuration to its ring names in order, so that one comparison covers the number of
// rings, their order and which setup they came from. The ids are random and would not be readable
// in a failure.
std::vector<std::string> ringNames(const DuziConfiguration& configuration)
{
    std::vector<std::string> names;
    for (const auto& ring : configuration.groups) names.push_back(ring.name);
    return names;
}

// The user's setup: two rings and one app ring, on the real controller.
class SetupExchange : public ::testing::Test {
protected:
    // Everything is stored before `f.make()`, because the controller has to start from these
    // documents. The host wraps the controller and the exchange uses the host, so they are built
    // in that order.
    void SetUp() override
    {
        own = appRingNamed("Own");
        ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(configurationOf({"Mine", "Mine two"}))));
        ASSERT_TRUE(f.defaults.setDocument("appProfiles", toJson(setWith(own, "org.own"))));
        ASSERT_TRUE(f.defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        // Sets every migration's guard key, so that the stored documents count as already migrated
        // and the tests start from just the rings written above.
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));
        controller = &f.make();
        host = std::make_unique<DuziControllerSetupHost>(*controller);
        makeExchange(std::nullopt);
    }

    // Builds the exchange again over the same controller, prompts and chooser, so a test can
    // change the folder for kept setups halfway and keep the state it has reached. With no folder,
    // an import replaces the setup without keeping a copy, and most tests run that way.
    void makeExchange(std::optional<std::string> keptSetups)
    {
        // The callbacks record into the fixture instead of acting: a reset only counts, and the
        // rings stay as they are. The app check calls every app installed except "org.gone", which
        // tests use when they want an app reported as absent.
        exchange = std::make_unique<DuziSetupExchange>(DuziSetupExchangeServices{
            .controller = *host,
            .prompts = prompts,
            .chooser = chooser,
            .files = files,
            .isInstalled = [](const std::string& id) { return id != "org.gone"; },
            .shortVersion = "1.0",
            .build = "7",
            .ownAppID = "vorn",
            .resetEverything = [this] { ++resets; },
            .importedSelection = [this](std::optional<Uuid> ring) { selected = ring; },
            .keptSetupsFolder = std::move(keptSetups),
        });
    }

    std::string path(const std::string& name) const { return (f.folder.path() / name).string(); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        writeWhole(f.folder.path() / name, bytes);
        return path(name);
    }
    // Null when no dialog is open. The pointer is borrowed from the prompt centre and may not
    // outlive that dialog, so tests ask again after each answer rather than keep it.
    const DuziGlassDialog* dialog() { return prompts.dialog().value().get(); }
    // Answers with the title the open dialog shows, so it works for any question. A dialog has to
    // be open, since the title is read through the pointer.
    void confirm() { prompts.confirm(dialog()->confirmTitle); }
    const DuziConfiguration& live() const { return controller->configuration.value(); }

    ControllerFixture f;
    DuziAppProfile own;
    DuziController* controller = nullptr;
    std::unique_ptr<DuziControllerSetupHost> host;
    DuziPromptCenter prompts;
    ScriptedChooser chooser;
    // Starts with no known paths, so every slot target counts as missing until a test adds it.
    FakeFileChecks files;
    int resets = 0;
    // The outer optional tells whether the callback ran at all, the inner one is the ring it was
    // given. A single optional could not tell "not called" from "called with no ring".
    std::optional<std::optional<Uuid>> selected;
    // Declared last so that it is destroyed first: it refers to the host, prompts, chooser and
    // files above, and its callbacks capture the fixture.
    std::unique_ptr<DuziSetupExchange> exchange;
};

// Both sides of the size limit are tried on one file. At the limit the file gets past the size
// check and fails on its content, since zeros are not JSON; the different message is the proof
// that it was read.
TEST_F(SetupExchange, AFileAtTheLimitIsReadAndOneByteMoreIsRefused)
{
    const std::string atLimit = path("limit.json");
    {
        const int fd = ::open(atLimit.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Extends the new, empty file to exactly `largestFile` bytes without writing any data,
        // which keeps the test quick.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(DuziSetupFile::largestFile)), 0); // zeros, never stored
        ::close(fd);
    }
    const std::string tooLarge = "That file is too large to be a Vorn setup.";
    exchange->importSetup(atLimit);
    ASSERT_TRUE(dialog());
    EXPECT_NE(dialog()->message, tooLarge); // read, and refused for what it holds
    EXPECT_EQ(dialog()->message, "That is not a JSON file, so it cannot be a Vorn export. Nothing was changed.");
    prompts.confirm("OK");

    // `truncate` also lengthens a file: this adds a single byte, so the size is now `largestFile`
    // + 1.
    ASSERT_EQ(::truncate(atLimit.c_str(), static_cast<off_t>(DuziSetupFile::largestFile) + 1), 0);
    exchange->importSetup(atLimit);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->message, tooLarge);
    EXPECT_EQ(dialog()->title, "Vorn");
}

// Runs a table of bad files through the same import and compares the stored defaults, the live
// configuration and the app ring being edited after each one. A failure must leave all three
// alone, so the cases do not depend on each other's order.
TEST_F(SetupExchange, EveryFailureIsReportedInItsOwnWordsAndChangesNothing)
{
    // The encoder writes its own version number, so a newer file is made by changing the JSON
    // afterwards: 3, where the other setup files in this table say 2.
    Json newerJson = parseJson(setupText(configurationOf({"Theirs"}), std::nullopt)).value();
    newerJson["version"] = 3;
    const std::string newer = dumpJson(newerJson, 2).value();
    const std::string longNote = setupText(configurationOf({"Theirs"}), std::nullopt, std::string(201, 'x'));
    // A folder with a .json name, so that the refusal has to come from opening it and not from
    // what it is called.
    fs::create_directories(f.folder.path() / "a folder.json");
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: the path names no file
        std::string file;
        std::string text;
    };
    // The messages are compared whole. For another program's JSON the keys are listed in sorted
    // order: the file has name, version, dependencies, and the text names dependencies, name,
    // version. For the two paths that cannot be read, the middle sentence is the system's own
    // error text.
    const std::vector<Case> cases{
        {"newer", newer, "newer.json", "That file was made by a newer version of Vorn. Update Vorn, then try again."},
        {"invalid", longNote, "note.json", "The note of which program exported that file is too long."},
        {"not JSON", "hello", "hello.json", "That is not a JSON file, so it cannot be a Vorn export. Nothing was changed."},
        {"empty", "", "empty.json", "That file is empty. Nothing was changed."},
        {"another program's JSON", "{\"name\": \"web\", \"version\": \"1.0.0\", \"dependencies\": {}}",
         "package.json",
         "That file is JSON, but not one Vorn made (it starts with \u201Cdependencies\u201D, \u201Cname\u201D, "
         "\u201Cversion\u201D). Nothing was changed."},
        {"a JSON list", "[1, 2]", "list.json", "That file is JSON, but not a Vorn export. Nothing was changed."},
        {"cut off", "{\"format\": \"vorn.setup\", \"version\": 2, ", "cut.json",
         "That file looks cut off: it ends before the JSON is finished. Export it again, or ask for the whole file. "
         "Nothing was changed."},
        {"a setup that does not decode", "{\"format\": \"vorn.setup\", \"version\": 2, \"configuration\": 5}",
         "broken.json", "Vorn could not read that file. Choose a setup file that was exported from Vorn."},
        {"no such file", std::nullopt, "missing.json",
         "Vorn could not open that file. No such file or directory. Nothing was changed."},
        {"a folder", std::nullopt, "a folder.json", "Vorn could not open that file. Is a directory. Nothing was changed."},
    };
    controller->editAppDuzi(own.id); // a failed import does not even end this
    // Taken after `editAppDuzi`, so anything that call stores is part of the baseline and is not
    // mistaken for a change made by the import.
    const auto before = f.defaults.snapshot();
    const DuziConfiguration liveBefore = live();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string still counts as bytes and writes an empty file; only an absent value
        // skips the writing and leaves the path as it is.
        const std::string file = c.bytes ? write(c.file, *c.bytes) : path(c.file);
        exchange->importSetup(file);
        ASSERT_TRUE(dialog());
        EXPECT_EQ(dialog()->message, c.text);
        EXPECT_EQ(dialog()->title, "Vorn");
        EXPECT_EQ(dialog()->symbol, "exclamationmark.triangle");
        EXPECT_FALSE(dialog()->cancelTitle);
        if (std::string(c.name) == "newer") PromptWindow(prompts).shoot("import-error");
        // Closing the notice must leave nothing open, otherwise the next case could read this
        // case's dialog.
        prompts.confirm("OK");
        EXPECT_FALSE(dialog());
        EXPECT_EQ(f.defaults.snapshot(), before);
        EXPECT_EQ(live(), liveBefore);
        EXPECT_EQ(controller->editingProfileID.value(), own.id);
    }
}

// Follows one import through cancel and then confirm. It begins while an app ring is being edited,
// because the exchange has to save that ring and bring back the user's own rings before it asks;
// otherwise the edit would be lost or the wrong rings replaced.
TEST_F(SetupExchange, ConfirmingTheReplacePreviewReplacesTheSetupAndSelectsTheFirstRing)
{
    const DuziAppProfile theirs = appRingNamed("Theirs");
    // The file's app ring belongs to "org.gone", the one app the fixture reports as not installed,
    // so the summary has something to name.
    const std::string file = write("theirs.json", setupText(configurationOf({"Theirs", "Theirs two", "Theirs three"}),
                                                            setWith(theirs, "org.gone")));
    controller->editAppDuzi(own.id);
    // With an app ring open for editing, this changes the first ring of that app ring and not
    // "Mine". The check below therefore looks for "Own edited" under the profile, and "Mine" is
    // still there after the cancel.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Own edited"; });
    chooser.openAnswer = file;
    exchange->chooseImportFile();
    EXPECT_EQ(chooser.openMessage, "Choose a Vorn setup file. Nothing is replaced until you confirm.");
    // Before the question: the app ring was put back and saved.
    EXPECT_FALSE(controller->editingProfileID.value());
    EXPECT_EQ(fromJson<DuziAppProfileSet>(f.defaults.rawValue("appProfiles").value())->profileByID(own.id)->configuration.groups[0].name,
              "Own edited");
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title, "Replace your setup?");
    EXPECT_EQ(dialog()->confirmTitle, "Replace setup");
    EXPECT_EQ(dialog()->cancelTitle, "Cancel");
    EXPECT_TRUE(dialog()->destructive);
    EXPECT_EQ(dialog()->symbol, "arrow.triangle.2.circlepath");
    PromptWindow window(prompts);
    window.shoot("import-preview");

    prompts.cancel(); // nothing replaced
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Mine", "Mine two"}));
    EXPECT_FALSE(selected);

    // The cancelled question is finished, so the file is imported anew. This time the path is
    // given directly, which leads to the same question without the chooser.
    exchange->importSetup(file);
    confirm();
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Theirs", "Theirs two", "Theirs three"}));
    ASSERT_TRUE(selected);
    EXPECT_EQ(*selected, live().groups[0].id);
    // The app rings were replaced and both documents written before the summary.
    ASSERT_EQ(controller->appProfiles.value().profiles.size(), 1u);
    EXPECT_EQ(controller->appProfiles.value().profiles[0].name, "Theirs");
    // Read from the defaults and not from the controller, with the scheduler left alone, so a save
    // that was merely scheduled would fail here.
    const auto storedConfiguration = fromJson<DuziConfiguration>(f.defaults.rawValue("configuration").value()).value();
    EXPECT_EQ(ringNames(storedConfiguration), ringNames(live()));
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->symbol, "checkmark.seal");
    // The app of the imported app ring is not installed; the imported slots point nowhere here.
    EXPECT_NE(dialog()->message.find("Theirs"), std::string::npos);
    // Each missing target is reported as slot title plus place. The file's ring "Theirs" gives
    // "Theirs app" under "your rings"; its app ring "Theirs" holds "Theirs ring", which gives
    // "Theirs ring app" under the app ring's name. Neither path is in `files.paths`.
    EXPECT_NE(dialog()->message.find("Theirs app (your rings)"), std::string::npos);
    EXPECT_NE(dialog()->message.find("Theirs ring app (Theirs)"), std::string::npos);
    window.shoot("import-summary");
}

// A file that carries no app rings must not be taken as a file with an empty set of them: the
// user's own app ring has to survive, with the same id.
TEST_F(SetupExchange, AFileWithoutAppRingsKeepsTheUsersAndSaysSo)
{
    // The one slot in the file points at this path, so the summary has no missing target to list.
    files.paths = {"/usr/bin/Theirs"};
    exchange->importSetup(write("bare.json", setupText(configurationOf({"Theirs"}), std::nullopt)));
    ASSERT_TRUE(dialog());
    confirm();
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Theirs"}));
    ASSERT_EQ(controller->appProfiles.value().profiles.size(), 1u);
    EXPECT_EQ(controller->appProfiles.value().profiles[0].id, own.id);
    ASSERT_TRUE(dialog());
    EXPECT_NE(dialog()->message.find("were not changed"), std::string::npos);
    EXPECT_EQ(dialog()->message.find("your rings)"), std::string::npos); // the slot's target exists
}

// A file holding a single app ring goes to the setup import by mistake. It is offered as an
// addition, and only when the file names an app does a second question follow about using the ring
// for that app.
TEST_F(SetupExchange, AnAppRingFileIsOfferedAsAnAppRing)
{
    struct Case {
        const char* name;
        std::vector<std::string> apps; // the apps the file names
        bool offersApps;
    };
    const std::vector<Case> cases{{"no apps", {}, false}, {"an app without a ring", {"org.other"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the second file carries an app ring with an id of its own
        // and not the one added in the first round.
        const DuziAppProfile shared = appRingNamed("Shared");
        DuziAppProfileSet source;
        source.profiles = {shared};
        for (const auto& app : c.apps)
            source.assignments.push_back({app, "Other", std::nullopt, shared.id, std::nullopt, std::nullopt});
        const std::string file = write("shared.json", exportData(source, shared.id).value());
        // Counted in each round because the first one leaves its app ring behind: the set has one
        // app ring before the first round and two before the second.
        const std::size_t ringsBefore = controller->appProfiles.value().profiles.size();

        exchange->importSetup(file);
        ASSERT_TRUE(dialog());
        EXPECT_EQ(dialog()->title, "This is an app ring");
        EXPECT_EQ(dialog()->message, "That file is a single app ring, not a whole setup. Add it beside your app rings? "
                                     "Nothing is replaced, and no app is given it unless you choose.");
        EXPECT_EQ(dialog()->confirmTitle, "Add app ring");
        EXPECT_FALSE(dialog()->destructive);
        EXPECT_EQ(dialog()->symbol, "square.and.arrow.down");
        if (!c.offersApps) PromptWindow(prompts).shoot("app-ring-offer");
        prompts.cancel();
        EXPECT_EQ(controller->appProfiles.value().profiles.size(), ringsBefore);

        exchange->importSetup(file);
        confirm();
        EXPECT_EQ(controller->appProfiles.value().profiles.size(), ringsBefore + 1);
        ASSERT_TRUE(dialog());
        if (!c.offersApps) {
            EXPECT_EQ(dialog()->title, "App ring added");
            EXPECT_EQ(dialog()->symbol, "checkmark.seal");
            prompts.confirm("OK");
            continue;
        }
        EXPECT_EQ(dialog()->title, "Use this ring for Other?");
        // Adding the ring must not assign it. The app gets it only through the second confirmation
        // below.
        EXPECT_FALSE(containsAssignment("org.other", controller->appProfiles.value().assignments));
        confirm();
        EXPECT_TRUE(controller->appProfiles.value().profileForApp("org.other"));
    }
    // The configuration never changed on this detour.
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Mine", "Mine two"}));
}

// With `offerImportedAppRing` set, the outcome is handed over and no follow-up dialog opens,
// unlike in the test above, where the exchange asks the second question itself.
TEST_F(SetupExchange, AnAddedAppRingIsOfferedByTheOfferItIsGiven)
{
    // The program hands the exchange the App rings page's offer: it gets the outcome, and the
    // exchange asks nothing of its own.
    std::vector<DuziFileImport::AppDuziOutcome> offered;
    // The services left out keep their defaults. The callback refers to the local `offered`, while
    // the exchange is held by the fixture and outlives it, so nothing may trigger an import after
    // this test's body ends.
    exchange = std::make_unique<DuziSetupExchange>(DuziSetupExchangeServices{
        .controller = *host,
        .prompts = prompts,
        .chooser = chooser,
        .files = files,
        .ownAppID = "vorn",
        .offerImportedAppRing = [&](const DuziFileImport::AppDuziOutcome& outcome) { offered.push_back(outcome); },
    });
    const DuziAppProfile shared = appRingNamed("Shared");
    DuziAppProfileSet source;
    source.profiles = {shared};
    source.assignments.push_back({"org.other", "Other", std::nullopt, shared.id, std::nullopt, std::nullopt});
    exchange->importSetup(write("shared.json", exportData(source, shared.id).value()));
    confirm(); // "Add app ring"
    EXPECT_FALSE(dialog());
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(offered[0].offered.size(), 1u);
    EXPECT_EQ(offered[0].offered[0].bundleID, "org.other");
    // Looked up by the id in the outcome, because that is all the receiver has to find the new
    // ring by. The ring is already in the set at this point, but no app uses it yet.
    EXPECT_TRUE(controller->appProfiles.value().profileByID(offered[0].profileID));
    EXPECT_FALSE(controller->appProfiles.value().profileForApp("org.other"));
}

// Exports while an app ring is being edited and reads the file back. The file must hold the user's
// rings, "Mine" and "Mine two", and not the ring "Own ring" that was open for editing.
TEST_F(SetupExchange, ExportWritesTheUsersOwnRingsAndOnlyTheStoredMouseSettings)
{
    struct Case {
        const char* name;
        std::function<void(MemoryDefaults&)> store;
        std::optional<std::string> mouse; // the "mouse" object as written
    };
    // The rounds share one set of defaults and what they store adds up, so the round that needs
    // nothing stored has to come first.
    const std::vector<Case> cases{
        {"nothing stored", [](MemoryDefaults&) {}, std::nullopt},
        {"only the button", [](MemoryDefaults& d) { ASSERT_TRUE(d.setInteger("vorn.remapButton", 7)); },
         "{\"remapButton\":7}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store(f.defaults);
        // Needed in each round, since the export ends the editing, as the check further down
        // shows.
        controller->editAppDuzi(own.id);
        const std::string file = path("export.json");
        chooser.saveAnswer = file;
        exchange->chooseExportFile();
        EXPECT_EQ(chooser.proposed, "Vorn setup.json");
        EXPECT_EQ(chooser.saveMessage, "Save all your rings, app rings and settings in one file.");
        // A successful export says so, naming the file.
        ASSERT_TRUE(dialog());
        EXPECT_EQ(dialog()->title, "Setup exported");
        EXPECT_EQ(dialog()->message, "Your rings, app rings and settings were saved in " + file + ".");
        EXPECT_FALSE(dialog()->cancelTitle);
        prompts.confirm("OK");
        EXPECT_FALSE(controller->editingProfileID.value());
        const std::string text = readWhole(file);
        auto parsed = DuziSetupFile::parse(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(ringNames(parsed->configuration), (std::vector<std::string>{"Mine", "Mine two"}));
        ASSERT_TRUE(parsed->appRings);
        EXPECT_EQ(parsed->appRings->profiles.size(), 1u);
        const Json json = parseJson(text).value();
        // Put together from the services given in `makeExchange`: version "1.0" and build "7" give
        // "Vorn 1.0 build 7".
        EXPECT_EQ(json.value("exportedBy", ""), "Vorn 1.0 build 7");
        // The whole object is compared, so a mouse setting written with its default value, though
        // never stored, would fail. With nothing stored, the key has to be absent and not an empty
        // object.
        if (c.mouse)
            EXPECT_EQ(dumpJson(json.at("mouse")).value(), *c.mouse);
        else
            EXPECT_FALSE(json.contains("mouse"));
    }

    chooser.saveAnswer.reset(); // cancelled: nothing written, nothing said
    // Removes the file left by the rounds above; otherwise the check that a cancelled export
    // writes nothing would find the old one.
    fs::remove(path("export.json"));
    exchange->chooseExportFile();
    EXPECT_FALSE(fs::exists(path("export.json")));
    EXPECT_FALSE(dialog());

    exchange->exportSetup(path("no such folder/export.json"));
    ASSERT_TRUE(dialog());
    // `rfind` with position 0 can only match at the start, so this tests the beginning of the
    // message and leaves the reason that follows it open.
    EXPECT_EQ(dialog()->message.rfind("Vorn could not save that file. ", 0), 0u);
    EXPECT_NE(dialog()->message.find("Nothing was changed."), std::string::npos);
}

// The reset itself is just a counter here, so the test is about the question: cancelling leaves
// the count at 0 and confirming raises it to 1. The dialog has neither a symbol nor a text field.
TEST_F(SetupExchange, TheResetIsAskedAndRunsOnlyOnConfirmation)
{
    exchange->confirmResetEverything();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title, "Reset everything?");
    EXPECT_EQ(dialog()->message, "Every ring, every slot, every ring Vorn made for an app, and how this window looks all "
                                 "go back to how Vorn first opened. This cannot be undone.");
    EXPECT_EQ(dialog()->confirmTitle, "Reset Everything");
    EXPECT_EQ(dialog()->cancelTitle, "Cancel");
    EXPECT_TRUE(dialog()->destructive);
    EXPECT_FALSE(dialog()->symbol);
    EXPECT_FALSE(dialog()->text);
    PromptWindow(prompts).shoot("reset-confirmation");
    prompts.cancel();
    EXPECT_EQ(resets, 0);
    exchange->confirmResetEverything();
    confirm();
    EXPECT_EQ(resets, 1);
}

// The copy comes before the change, for an import as well as for a reset, and failing to make it
// stops either one. The first part counts the copies in a folder that does not exist at the start;
// the second uses a folder that cannot be created.
TEST_F(SetupExchange, TheReplacedSetupIsKeptFirstAndWithoutACopyNothingIsReplaced)
{
    const fs::path kept = f.folder.path() / "Replaced setups";
    makeExchange(kept.string());
    const std::string theirs = write("theirs.json", setupText(configurationOf({"Theirs"}), std::nullopt));
    // The first round replaces "Mine" and "Mine two", the second replaces "Theirs" with itself.
    // Two copies must result even though the rounds may follow each other very quickly.
    for (int round = 0; round < 2; ++round) { // the second copy never replaces the first
        exchange->importSetup(theirs);
        confirm();
        ASSERT_TRUE(dialog());
        EXPECT_NE(dialog()->message.find("Your previous setup was kept in " + kept.string()), std::string::npos);
        prompts.confirm("OK");
    }
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(kept)) copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 2u);
    // The copies in the order they were written.
    std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) {
        // Ordered by modification time, so the test does not rely on how the copies are named.
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    // The oldest copy has to hold the setup from before the first import, app ring included, which
    // shows it was written before anything was replaced.
    auto first = DuziSetupFile::parse(readWhole(copies[0]));
    ASSERT_TRUE(first);
    EXPECT_EQ(ringNames(first->configuration), (std::vector<std::string>{"Mine", "Mine two"}));
    EXPECT_EQ(first->appRings->profiles[0].id, own.id);

    // The reset keeps one too, before it runs.
    exchange->confirmResetEverything();
    confirm();
    EXPECT_EQ(resets, 1);
    // Two copies from the imports and one from the reset.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 3);

    // A folder that cannot be made: nothing is replaced and nothing reset.
    writeWhole(f.folder.path() / "blocked", "a file where the folder should be");
    // "blocked" is a plain file, so no folder can be created beneath it. The new exchange works on
    // the same controller, where "Theirs" is now the current setup.
    makeExchange((f.folder.path() / "blocked" / "copies").string());
    exchange->importSetup(write("other.json", setupText(configurationOf({"Other"}), std::nullopt)));
    confirm();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->message.rfind("Vorn could not keep a copy of your current setup, so it was not replaced. ", 0), 0u)
        << dialog()->message;
    prompts.confirm("OK");
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Theirs"}));
    exchange->confirmResetEverything();
    confirm();
    // Still 1 from the reset that succeeded earlier: the confirmation was given, but the missing
    // copy kept the callback from running.
    EXPECT_EQ(resets, 1);
    ASSERT_TRUE(dialog());
    EXPECT_NE(dialog()->message.find("so nothing was reset"), std::string::npos);
}

// The id is the entry's path below the applications folder, with each slash turned into a dash and
// the .desktop ending dropped: kde/viewer.desktop becomes "kde-viewer".
TEST(SetupExchangeApps, AnAppIsInstalledWhenADesktopEntryHasItsId)
{
    TempFolder data;
    fs::create_directories(data.path() / "applications" / "kde");
    writeWhole(data.path() / "applications" / "org.editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
    writeWhole(data.path() / "applications" / "kde" / "viewer.desktop", "[Desktop Entry]\nType=Application\nName=V\n");
    DesktopAppIndex index({data.path() / "applications"});
    const auto installed = desktopEntryExists(index);
    EXPECT_TRUE(installed("org.editor"));
    EXPECT_TRUE(installed("kde-viewer"));
    EXPECT_FALSE(installed("org.gone"));
    // The ending is not part of an id, so the file's full name must not match.
    EXPECT_FALSE(installed("org.editor.desktop"));
    // An app installed after the first question is seen by the next one.
    writeWhole(data.path() / "applications" / "org.gone.desktop", "[Desktop Entry]\nType=Application\nName=G\n");
    // The same function object is asked again, so it may not hold on to the answer "org.gone" got
    // before.
    EXPECT_TRUE(installed("org.gone"));
}

// The prompt centre belongs to the fixture and outlives the exchange, so a question can still be
// open when the exchange is gone. Its answer must then be dropped and not reach the destroyed
// object.
TEST_F(SetupExchange, ADialogAnsweredAfterThePageWentAwayDoesNothing)
{
    exchange->importSetup(write("theirs.json", setupText(configurationOf({"Theirs"}), std::nullopt)));
    ASSERT_TRUE(dialog());
    // Destroys the exchange while its question is open. `confirm()` can still read the title,
    // because the dialog is held by the prompt centre.
    exchange.reset();
    confirm();
    EXPECT_EQ(ringNames(live()), (std::vector<std::string>{"Mine", "Mine two"}));
}

} // namespace
} // namespace vorn::test
