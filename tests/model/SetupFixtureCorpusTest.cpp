// Every file of the setup fixture corpus (tests/fixtures/setup) through DuziSetupFile::parse, as one
// table: the outcome and the exact sentence of each refusal, and the repair sentences of each repair.
// A file in the folder that the table does not list fails the test, so the corpus and the table stay
// in step.

#include "model/json/DuziSetupFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn {
namespace {

using Kind = DuziSetupFailure::Kind;

// One row's expected outcome. An empty row means the file reads without repairs, a row with a kind
// means it is refused, and a row starting with std::nullopt lists the repairs of a file that still
// reads. The default for repairs lets refusal rows leave it out.
struct Expected {
    std::optional<Kind> failure;          // none: the file reads
    std::string sentence;                 // the `invalid` sentence
    std::vector<std::string> repairs = {}; // for files that read
};

// The table is built on the first call and the same map is returned afterwards. That matters to
// the corpus test, which compares an iterator from one call with the end from another; returning
// by value would make that comparison meaningless.
const std::map<std::string, Expected>& corpusTable()
{
    static const std::map<std::string, Expected> table{
        {"valid-setup.json", {}},
        {"valid-bare-configuration.json", {}},
        {"valid-no-version.json", {}},
        {"valid-technical-keys.json", {}},
        {"refuse-empty.json", {Kind::unreadable, ""}},
        {"refuse-white-space.json", {Kind::unreadable, ""}},
        {"refuse-list.json", {Kind::unreadable, ""}},
        {"refuse-text.json", {Kind::unreadable, ""}},
        {"refuse-cut-off.json", {Kind::unreadable, ""}},
        {"refuse-deep.json", {Kind::unreadable, ""}},
        {"refuse-newer.json", {Kind::newerThanThisVersion, ""}},
        {"refuse-newer-app-rings.json", {Kind::newerThanThisVersion, ""}},
        {"refuse-no-configuration.json", {Kind::unreadable, ""}},
        {"refuse-wrong-type.json", {Kind::unreadable, ""}},
        {"refuse-app-ring-file.json", {Kind::appDuziFile, ""}},
        {"refuse-format-case.json", {Kind::invalid, "That profile has no rings in it."}},
        {"refuse-ring-name.json", {Kind::invalid, "A ring has a name that is too long."}},
        {"refuse-ring-symbol.json", {Kind::invalid, "A ring has an icon name that is too long."}},
        {"refuse-slot-target.json", {Kind::invalid, "A button in \u201CMain\u201D has text that is too long."}},
        {"refuse-slot-title.json", {Kind::invalid, "A button in \u201CMain\u201D has text that is too long."}},
        {"refuse-run-text.json", {Kind::invalid, "An Action button in \u201CMain\u201D is too long."}},
        {"refuse-shortcut-tab.json",
         {Kind::invalid, "An Action button in \u201CMain\u201D names something that is not valid."}},
        {"refuse-quick-action-slash.json",
         {Kind::invalid, "An Action button in \u201CMain\u201D names something that is not valid."}},
        {"refuse-menu-path.json",
         {Kind::invalid, "A button in \u201CMain\u201D is not valid: a menu command has no usable menu path."}},
        {"refuse-menu-bundle.json",
         {Kind::invalid,
          "A button in \u201CMain\u201D is not valid: a menu command names an app with an invalid identifier."}},
        {"refuse-menu-fingerprint.json",
         {Kind::invalid, "A button in \u201CMain\u201D is not valid: a menu command has a fingerprint that is too long."}},
        {"refuse-ring-colour.json", {Kind::invalid, "The ring \u201CMain\u201D has a colour that is too long."}},
        {"refuse-slot-colour.json", {Kind::invalid, "A button in \u201CMain\u201D has a colour that is too long."}},
        {"refuse-slot-icon-name.json", {Kind::invalid, "A button in \u201CMain\u201D has an icon name that is too long."}},
        {"refuse-slot-icon-path.json", {Kind::invalid, "A button in \u201CMain\u201D has an icon path that is too long."}},
        {"refuse-look-colour.json", {Kind::invalid, "The look in that file has a colour that is too long."}},
        {"refuse-look-lights.json", {Kind::invalid, "The look in that file remembers too many light colours."}},
        {"refuse-sound-events.json", {Kind::invalid, "The sound settings in that file list too many sound events."}},
        {"refuse-design-tunings.json", {Kind::invalid, "The motion settings in that file list too many designs."}},
        {"refuse-fan-loop.json",
         {Kind::invalid,
          "The ring \u201CLoop\u201D in that profile opens itself through its group fans, which Vorn does not allow."}},
        {"refuse-nine-rings.json", {Kind::invalid, "That profile has 9 rings of its own; the most Vorn allows is 8."}},
        {"refuse-layers.json", {Kind::invalid, "The ring \u201CMain\u201D has 4 layers; Vorn allows 1 to 3."}},
        {"refuse-slots.json", {Kind::invalid, "Layer 1 of \u201CMain\u201D has 1 slots; Vorn allows 2 to 12."}},
        {"refuse-scale.json", {Kind::invalid, "The ring size in that profile is outside 0.8 to 2.2."}},
        {"refuse-duplicate-ring-id.json", {Kind::invalid, "That profile has two rings with the same identity."}},
        {"refuse-app-ring-count.json", {Kind::invalid, "This file has 201 app rings. Vorn can hold up to 200."}},
        {"refuse-app-ring-twins.json",
         {Kind::invalid, "This file has two app rings that share the same ID, so it cannot be used."}},
        {"refuse-app-ring-name.json", {Kind::invalid, "An app ring has a name that is too long."}},
        {"refuse-app-ring-ring-name.json", {Kind::invalid, "An app ring has a ring with a name that is too long."}},
        {"refuse-app-ring-symbol.json", {Kind::invalid, "An app ring has an icon name that is too long."}},
        {"refuse-app-ring-ledger.json",
         {Kind::invalid, "The app ring \u201CEditor ring\u201D has a list of suggestions that is too large."}},
        {"refuse-app-ring-plan.json",
         {Kind::invalid, "The app ring \u201CEditor ring\u201D has a planning record that is too large."}},
        {"refuse-app-ring-problem.json",
         {Kind::invalid, "The app ring \u201CEditor ring\u201D has a problem. Layer 1 of \u201CMain\u201D has 1 slots; "
                         "Vorn allows 2 to 12."}},
        {"refuse-bundle-identifier.json", {Kind::invalid, "An app ring is linked to an app with an invalid identifier."}},
        {"refuse-app-name.json",
         {Kind::invalid, "An app ring is linked to an app with a name or location that is too long."}},
        {"refuse-device-name.json",
         {Kind::invalid, "The ring \u201CMain\u201D has a device button whose name is too long."}},
        {"refuse-app-device-name.json",
         {Kind::invalid, "An app ring is linked to an app whose device button has a name that is too long."}},
        {"refuse-disabled-apps.json", {Kind::invalid, "This file turns off more apps than Vorn can hold."}},
        {"refuse-ledger.json", {Kind::invalid, "The ledger in that file is too large."}},
        {"refuse-exported-by.json", {Kind::invalid, "The note of which program exported that file is too long."}},
        {"repair-positions.json",
         {std::nullopt,
          "",
          {"\u201CB\u201D used a ring position that another ring already has, so Vorn cleared it.",
           "\u201CC\u201D had a ring position that is not valid, so Vorn cleared it."}}},
        {"repair-assignments.json",
         {std::nullopt,
          "",
          {"The link for com.example.lost pointed to an app ring that is not in the file, so Vorn skipped it.",
           "com.example.twice was linked to two app rings. Vorn kept the first."}}},
        {"repair-disabled-apps.json",
         {std::nullopt, "", {"1 app name(s) in the list of turned-off apps were not valid, so Vorn skipped them."}}},
        {"repair-mouse.json",
         {std::nullopt,
          "",
          {"A mouse button that is not a real button was left out.",
           "A mouse button that was too large to be real was left out."}}},
        {"repair-mouse-partly.json", {std::nullopt, "", {"A mouse button that is not a real button was left out."}}},
    };
    return table;
}

// Reads in binary mode so that the bytes reach the parser unchanged, line ends included. A file
// that cannot be opened gives an empty string, which parse refuses as unreadable.
std::string readFixture(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root comes from the build as VORN_SOURCE_DIR, so the corpus is found whatever folder the
// tests are started from.
const std::filesystem::path kCorpus = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/setup";

// Checks folder against table in both directions: a fixture without a row fails at the lookup, and
// a row without a fixture shows up in the count at the end. To add a fixture, add the file and its
// row together.
TEST(SetupFixtureCorpus, EveryFileHasItsOutcome)
{
    std::size_t walked = 0;
    // The iterator does not go into subfolders, so a fixture has to lie directly in the corpus
    // folder. The order of files is unspecified, and no check here depends on it.
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        // Other files, such as notes, may lie in the folder; they are neither parsed nor counted.
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        // Names the fixture in any failure below, since the same checks run for all of them.
        SCOPED_TRACE(name);
        const auto found = corpusTable().find(name);
        // Ends the whole test, not just this turn of the loop, because the next line would
        // otherwise read through the end iterator.
        ASSERT_NE(found, corpusTable().end()) << "fixture without an expected outcome";
        const Expected& expected = found->second;
        const auto result = DuziSetupFile::parse(readFixture(entry.path()));
        // Counts the file once its row is found, before its outcome is checked. A wrong kind,
        // sentence or repair list is therefore not also reported as a missing fixture.
        ++walked;
        if (expected.failure) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind, *expected.failure);
            // The sentence is compared for the other kinds too: their rows hold an empty string,
            // so a refusal such as unreadable must carry no sentence.
            EXPECT_EQ(result.error().sentence, expected.sentence);
        } else {
            ASSERT_TRUE(result.ok()) << (result.ok() ? "" : result.error().sentence);
            // The lists must agree in order as well as in wording. For a row without repairs this
            // requires an empty list, so an unexpected repair of a valid file fails here.
            EXPECT_EQ(result->repairs, expected.repairs);
        }
    }
    // File names in one folder are unique and each counted one has a row, so equal numbers mean
    // that the two sets are the same.
    EXPECT_EQ(walked, corpusTable().size()) << "a listed fixture is missing from the folder";
}

// The corpus table checks only the sentences of a repair. This test looks at the values left
// behind, so a repair that is announced but not carried out is caught.
TEST(SetupFixtureCorpus, RepairsChangeWhatTheySay)
{
    const auto positions = DuziSetupFile::parse(readFixture(kCorpus / "repair-positions.json"));
    ASSERT_TRUE(positions.ok());
    // The first ring to claim a position keeps it. The second ring asked for one already taken and
    // the third for one that is not valid, so both end up without a position, while all three
    // rings stay in the configuration.
    EXPECT_EQ(positions->configuration.groups[0].identityPosition, 3);
    EXPECT_FALSE(positions->configuration.groups[1].identityPosition);
    EXPECT_FALSE(positions->configuration.groups[2].identityPosition);

    const auto links = DuziSetupFile::parse(readFixture(kCorpus / "repair-assignments.json"));
    ASSERT_TRUE(links.ok());
    // The link to the missing app ring and the second link for the same app are both gone, which
    // leaves one. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(links->appRings->assignments.size(), 1u);
    EXPECT_EQ(links->appRings->assignments[0].bundleID, "com.example.twice");

    const auto disabled = DuziSetupFile::parse(readFixture(kCorpus / "repair-disabled-apps.json"));
    ASSERT_TRUE(disabled.ok());
    // The invalid name is removed by itself; the valid one next to it stays turned off.
    EXPECT_EQ(disabled->appRings->disabledApps, std::vector<std::string>{"com.example.a"});

    const auto mouse = DuziSetupFile::parse(readFixture(kCorpus / "repair-mouse.json"));
    ASSERT_TRUE(mouse.ok());
    // Both the button and the signature are dropped. With no setting left, the mouse part as a
    // whole becomes unset, not an empty set of settings.
    EXPECT_FALSE(mouse->mouse) << "nothing valid remains";

    const auto partly = DuziSetupFile::parse(readFixture(kCorpus / "repair-mouse-partly.json"));
    ASSERT_TRUE(partly.ok());
    // One usable setting is enough to keep the mouse part, even though its button was dropped.
    ASSERT_TRUE(partly->mouse);
    EXPECT_FALSE(partly->mouse->remapButton);
    // An unset optional does not equal false, so this shows that an explicit false in the file
    // survived and was not taken for a missing value.
    EXPECT_EQ(partly->mouse->smoothScrolling, false);
}

// The corpus table only says that these files read without repairs. This test checks what was read
// from them.
TEST(SetupFixtureCorpus, ValidFilesReadAsWritten)
{
    const auto setup = DuziSetupFile::parse(readFixture(kCorpus / "valid-setup.json"));
    ASSERT_TRUE(setup.ok());
    EXPECT_EQ(setup->formatVersion, 2);
    ASSERT_TRUE(setup->appRings);
    EXPECT_EQ(setup->appRings->profiles.size(), 1u);
    ASSERT_TRUE(setup->mouse);
    EXPECT_EQ(setup->mouse->remapButton, 3);
    // The ledger is optional in a setup, so its presence is asserted before the entry is looked
    // up.
    ASSERT_TRUE(setup->ledger);
    EXPECT_EQ(setup->ledger->at("notes").items.size(), 5u);
    // The run slot arrived reviewed and is marked not reviewed.
    const auto& run = setup->configuration.groups[0].layers[0].slots[1];
    // The slot must still hold its run part: reading takes away the reviewed mark, not the
    // command.
    ASSERT_TRUE(run.run);
    EXPECT_FALSE(run.run->reviewed);

    const auto bare = DuziSetupFile::parse(readFixture(kCorpus / "valid-bare-configuration.json"));
    ASSERT_TRUE(bare.ok());
    // A file that is just a configuration counts as version 1 and has no place for app rings,
    // mouse settings or a ledger, so all three must stay unset and not become empty values.
    EXPECT_EQ(bare->formatVersion, 1);
    EXPECT_FALSE(bare->appRings);
    EXPECT_FALSE(bare->mouse);
    EXPECT_FALSE(bare->ledger);

    const auto noVersion = DuziSetupFile::parse(readFixture(kCorpus / "valid-no-version.json"));
    ASSERT_TRUE(noVersion.ok());
    // The missing version is read as 2, not as 1; version 1 is reported for the bare configuration
    // above.
    EXPECT_EQ(noVersion->formatVersion, 2);

    const auto technical = DuziSetupFile::parse(readFixture(kCorpus / "valid-technical-keys.json"));
    ASSERT_TRUE(technical.ok());
    // Technical keys do not refuse the file. They are reported in this list, in byte order, and
    // not as repairs, which is why the table row for the same file is empty.
    EXPECT_EQ(technical->ignoredLiveReferences, (std::vector<std::string>{"PID", "windowID"}));
}

} // namespace
} // namespace vorn
