// Writing and reading whole setup files: round trips, the written form, the size and depth bounds,
// the kind of file decided on the raw document, free-form values and the mouse settings.

#include "RingFixtures.h"
#include "model/DuziBrand.h"
#include "model/json/DuziConfigurationText.h"
#include "model/json/DuziSetupFile.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Kind = DuziSetupFailure::Kind;
using testing::plainRing;

// The first ring's slot 0 opens the second ring by its id and slot 1 runs a command. Tests reach
// into groups[0].layers[0].slots by index, so moving these slots or changing the ring order breaks
// them.
DuziConfiguration twoRings()
{
    DuziConfiguration configuration;
    configuration.groups.push_back(plainRing("Main", true, 6));
    configuration.groups.push_back(plainRing("Apps", false, 4));
    // The id is read from the stored ring, so both rings must already be in the list when the
    // opener is built.
    DuziAction opener = testing::groupSlotOpening(configuration.groups[1].id);
    configuration.groups[0].layers[0].slots[0] = opener;
    DuziAction run = DuziAction::empty();
    run.kind = DuziActionKind::run;
    // The run slot must start out not reviewed. Reading a file clears that mark, so a reviewed
    // slot here would make the round trip compare unequal.
    run.run = DuziRunSpec{DuziRunSpec::Engine::command, "ls ~", DuziRunSpec::Context::none,
                          DuziRunSpec::Show::background, false};
    configuration.groups[0].layers[0].slots[1] = run;
    // A ring position that is invalid or already taken is cleared on reading with a repair
    // sentence. This one has to be valid and free, because the round trip expects no repairs.
    configuration.groups[0].identityPosition = 1;
    return configuration;
}

// Builds one app ring and one app linked to it. The link carries the id of the profile in the same
// set; a link to an absent profile is dropped with a repair, which would spoil the round trip.
DuziAppProfileSet oneAppRing()
{
    DuziAppProfileSet set;
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = "Editor ring";
    profile.configuration.groups.push_back(plainRing("Editor", false, 8));
    profile.isAutomatic = true;
    profile.generated = DuziGeneratedButtons{2, 3, "three buttons", std::vector<std::int64_t>{8}, 8, 3, true, {}};
    // The literal is split after \x1F because a hex escape takes in as many hex digits as follow,
    // so the F of File would become part of it. The control characters also show that such bytes
    // survive being written as JSON and read back.
    profile.smart = DuziSmartLedger{{"com.example.editor\x1F" "File\x1E" "Save"}, {}, "1.2", 1700000000.0};
    set.profiles.push_back(profile);
    set.assignments.push_back({"com.example.editor", "Editor", "/usr/bin/editor", profile.id, 4, std::nullopt});
    set.disabledApps = {"com.example.off"};
    set.targeting = DuziAppTargeting::underPointer;
    return set;
}

// Fills the parts of a setup that an ordinary export carries and leaves the ledger unset. The ids
// are random, so two calls give setups that do not compare equal; a test has to keep one copy and
// compare against that.
DuziSetupFile fullSetup()
{
    DuziSetupFile file;
    file.exportedBy = "Vuda 1.0 build 7";
    file.configuration = twoRings();
    file.appRings = oneAppRing();
    // The last member is left unset on purpose: the round trip then also shows that an absent
    // mouse setting comes back absent and not as a default.
    file.mouse = DuziMouseSettings{5, std::vector<std::uint8_t>{1, 2, 3}, true, std::nullopt};
    return file;
}

// Uses EXPECT because ASSERT needs a function returning void. If writing fails, the caller gets an
// empty string, which parse refuses as unreadable, so the test fails again at its own check.
std::string encoded(const DuziSetupFile& file)
{
    auto text = DuziSetupFile::encodedJSON(file);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

TEST(SetupFile, ExportThenImportGivesTheSameSetup)
{
    const DuziSetupFile file = fullSetup();
    const auto parsed = DuziSetupFile::parse(encoded(file));
    // Stops the test here, because the lines below reach through the result and need it to hold a
    // setup.
    ASSERT_TRUE(parsed.ok()) << parsed.error().sentence;
    EXPECT_EQ(parsed->configuration, file.configuration);
    EXPECT_EQ(parsed->appRings, file.appRings);
    EXPECT_EQ(parsed->mouse, file.mouse);
    EXPECT_FALSE(parsed->ledger);
    EXPECT_EQ(parsed->formatVersion, 2);
    EXPECT_TRUE(parsed->repairs.empty());
    EXPECT_TRUE(parsed->ignoredLiveReferences.empty());
}

// The reviewed mark must not travel with a file, whether the run slot sits in the main rings or
// inside an app ring.
TEST(SetupFile, EveryRunSlotThatArrivesIsNotReviewed)
{
    DuziSetupFile file = fullSetup();
    file.configuration.groups[0].layers[0].slots[1].run->reviewed = true;
    // The copy is taken after the mark is set, so the app ring's slot also leaves here reviewed.
    // Copied earlier it would be unmarked, and the last check would pass without proving anything.
    DuziAction run = file.configuration.groups[0].layers[0].slots[1];
    file.appRings->profiles[0].configuration.groups[0].layers[0].slots[0] = run;
    const auto parsed = DuziSetupFile::parse(encoded(file));
    ASSERT_TRUE(parsed.ok());
    EXPECT_FALSE(parsed->configuration.groups[0].layers[0].slots[1].run->reviewed);
    EXPECT_FALSE(parsed->appRings->profiles[0].configuration.groups[0].layers[0].slots[0].run->reviewed);
}

TEST(SetupFile, WrittenKeysAreSortedAtEveryLevel)
{
    DuziSetupFile file = fullSetup();
    // The keys are given as b, then a, so the order in this source is not the order expected in
    // the file.
    file.ledger = DuziSetupLedger{{"b", DuziJSONValue{}}, {"a", DuziJSONValue{}}};
    const std::string text = encoded(file);
    const auto json = parseJson(text);
    ASSERT_TRUE(json.ok());
    std::vector<std::string> top;
    for (const auto& [key, value] : json->items()) top.push_back(key);
    EXPECT_EQ(top, (std::vector<std::string>{"appRings", "configuration", "exportedBy", "format", "ledger", "mouse",
                                             "version"}));
    // Held in a std::function so that the lambda can call itself through the captured reference.
    // Neighbouring keys are compared strictly, so a repeated key would fail as well as one out of
    // order.
    std::function<void(const Json&)> sortedEverywhere = [&](const Json& value) {
        if (value.is_object()) {
            std::string previous;
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                // The first key has nothing to be compared with. Without the flag an object whose
                // first key is empty would be tested as "" < "" and fail.
                if (!first) {
                    EXPECT_LT(previous, key);
                }
                previous = key;
                first = false;
                sortedEverywhere(member);
            }
        } else if (value.is_array()) {
            for (const auto& item : value) sortedEverywhere(item);
        }
    };
    sortedEverywhere(*json);
    // Indentation is gone once the text is parsed, so this looks in the raw text for a line break
    // and two spaces before a top-level key.
    EXPECT_NE(text.find("\n  \"appRings\""), std::string::npos) << "indented";
}

TEST(SetupFile, AnExportWithoutMouseSettingsHasNoMouseKeyAndNeverALedger)
{
    DuziSetupFile file = fullSetup();
    file.mouse.reset();
    const auto json = parseJson(encoded(file));
    ASSERT_TRUE(json.ok());
    // contains is true for a key holding null too, so this requires the key itself to be left out.
    EXPECT_FALSE(json->contains("mouse"));
    EXPECT_FALSE(json->contains("ledger"));
}

// Covers the four combinations of known and unknown version and build. A missing part takes its
// space, and for the build its word, along with it, so the bare brand is left when both are
// unknown.
TEST(SetupFile, ExportedByNamesTheBrandVersionAndBuild)
{
    const std::string brand = DuziBrand::name;
    EXPECT_EQ(DuziSetupFile::exportedByText("1.4", "88"), brand + " 1.4 build 88");
    EXPECT_EQ(DuziSetupFile::exportedByText(std::nullopt, "88"), brand + " build 88");
    EXPECT_EQ(DuziSetupFile::exportedByText("1.4", std::nullopt), brand + " 1.4");
    EXPECT_EQ(DuziSetupFile::exportedByText(std::nullopt, std::nullopt), brand);
}

TEST(SetupFile, SizeBoundIsSixtyFourMebibytes)
{
    std::string exact = encoded(fullSetup());
    // Trailing spaces are legal JSON white space, so the padding changes the size and not the
    // content. The bound is inclusive: a file of exactly largestFile bytes is read, and one more
    // space makes it too large.
    exact.resize(DuziSetupFile::largestFile, ' ');
    EXPECT_TRUE(DuziSetupFile::parse(exact).ok());
    exact.push_back(' ');
    const auto over = DuziSetupFile::parse(exact);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().kind, Kind::tooLarge);
}

// Gives balanced empty lists, one inside the other: nested(3) is "[[[]]]".
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(SetupFile, NestingIsBoundedAtTwoHundredFiftySixLevels)
{
    // The text is cut at its last closing brace, which ends the top-level object, so one more key
    // can be added before closing it again.
    const std::string body = encoded(fullSetup());
    // The top-level object is one level; an unknown key holding 255 more levels is read and ignored.
    std::string within = body.substr(0, body.rfind('}')) + ", \"extra\": " + nested(255) + "}";
    EXPECT_TRUE(DuziSetupFile::parse(within).ok());
    // One level for the object and 256 for the lists make 257, one past the bound. The refusal is
    // unreadable, the same kind that broken JSON gets, and not tooLarge.
    std::string beyond = body.substr(0, body.rfind('}')) + ", \"extra\": " + nested(256) + "}";
    const auto refused = DuziSetupFile::parse(beyond);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, Kind::unreadable);
    // Far deeper input is refused the same way, without exhausting the stack.
    const auto hostile = DuziSetupFile::parse("{\"extra\": " + nested(200000) + "}");
    ASSERT_FALSE(hostile.ok());
    EXPECT_EQ(hostile.error().kind, Kind::unreadable);
}

TEST(SetupFile, KindIsDecidedOnTheRawDocument)
{
    const std::string configuration = *encodeConfigurationText(DuziConfiguration{twoRings()});
    // A row with a failure kind expects a refusal and its version is not looked at; a row with
    // std::nullopt expects the file to be read with that format version.
    struct Case {
        std::string text;
        std::optional<Kind> failure;
        std::int64_t version = 0;
    };
    // A marked setup without a version counts as 2, and a bare configuration as 1. App rings with
    // a newer version refuse the whole file even when the file itself says 2. A format that is not
    // text does not stop an app ring file from being recognised, but real configuration content
    // wins over the profile and apps keys beside it.
    const std::vector<Case> cases{
        {"", Kind::unreadable},
        {"   \n", Kind::unreadable},
        {"[]", Kind::unreadable},
        {"\"text\"", Kind::unreadable},
        {"{\"format\": \"vorn.setup\", \"configuration\": " + configuration + "}", std::nullopt, 2},
        {"{\"format\": \"vorn.setup\", \"version\": 3, \"configuration\": " + configuration + "}",
         Kind::newerThanThisVersion},
        {"{\"format\": \"vorn.setup\", \"version\": 2, \"appRings\": {\"version\": 3}, \"configuration\": " +
             configuration + "}",
         Kind::newerThanThisVersion},
        {"{\"format\": \"vorn.setup\", \"version\": 2}", Kind::unreadable},
        {"{\"profile\": {}, \"apps\": []}", Kind::appDuziFile},
        {"{\"format\": 7, \"profile\": {}, \"apps\": []}", Kind::appDuziFile},
        {configuration, std::nullopt, 1},
        {configuration.substr(0, configuration.size() - 1) + ", \"profile\": {}, \"apps\": []}", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        // The trace is cut to 80 characters because many rows embed a whole configuration.
        SCOPED_TRACE(c.text.substr(0, 80));
        const auto result = DuziSetupFile::parse(c.text);
        if (c.failure) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind, *c.failure);
        } else {
            ASSERT_TRUE(result.ok()) << result.error().sentence;
            EXPECT_EQ(result->formatVersion, c.version);
        }
    }
}

// The list mixes true with 1 and null with an object, so a reader that folded one kind into
// another would be caught.
TEST(SetupFile, LedgerValuesKeepTheirKindsAndComeBackUnchanged)
{
    const std::string configuration = *encodeConfigurationText(DuziConfiguration{twoRings()});
    const std::string text = "{\"format\": \"vorn.setup\", \"configuration\": " + configuration +
                             ", \"ledger\": {\"x\": [true, 1, \"one\", null, {\"b\": [1.5, {}], \"a\": false}]}}";
    const auto parsed = DuziSetupFile::parse(text);
    ASSERT_TRUE(parsed.ok());
    const DuziJSONValue& x = parsed->ledger->at("x");
    ASSERT_EQ(x.items.size(), 5u);
    EXPECT_EQ(x.items[0].kind, DuziJSONValue::Kind::boolean);
    EXPECT_EQ(x.items[1].kind, DuziJSONValue::Kind::number);
    EXPECT_EQ(x.items[1].number, 1.0);
    EXPECT_EQ(x.items[3].kind, DuziJSONValue::Kind::null);
    // The text puts b before a, so finding a at the front shows that members are held in key
    // order, not in file order.
    EXPECT_EQ(x.items[4].members.front().first, "a");
    // Written and read again, the ledger is the same value.
    DuziSetupFile file;
    // The configuration is carried over because a setup without usable rings would be refused
    // before its ledger could be compared.
    file.configuration = parsed->configuration;
    file.ledger = parsed->ledger;
    const auto again = DuziSetupFile::parse(encoded(file));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->ledger, parsed->ledger);
}

TEST(SetupFile, LedgerIsBoundedInSizeAndDepth)
{
    const std::string configuration = *encodeConfigurationText(DuziConfiguration{twoRings()});
    auto withLedger = [&](const std::string& ledger) {
        return "{\"format\": \"vorn.setup\", \"configuration\": " + configuration + ", \"ledger\": " + ledger + "}";
    };
    std::string many = "{\"x\": [";
    // Builds "0,0,0" and so on with exactly ledgerValues zeros. That is already refused, so a
    // single list cannot be filled up to the full bound.
    for (std::size_t i = 0; i < DuziSetupFile::ledgerValues; ++i) many += i ? ",0" : "0";
    many += "]}";
    for (const std::string& ledger : {many, "{\"x\": " + nested(65) + "}"}) {
        const auto refused = DuziSetupFile::parse(withLedger(ledger));
        ASSERT_FALSE(refused.ok());
        // Compares the whole failure, so the kind and the sentence must both match for the
        // oversized and for the overly deep ledger.
        EXPECT_EQ(refused.error(), DuziSetupFailure::invalid("The ledger in that file is too large."));
    }
    // Lists 64 deep pass and 65 are refused, far below the 256 levels allowed for the whole
    // document. The ledger therefore has a depth bound of its own.
    EXPECT_TRUE(DuziSetupFile::parse(withLedger("{\"x\": " + nested(64) + "}")).ok());
    const auto wrongType = DuziSetupFile::parse(withLedger("[]"));
    ASSERT_FALSE(wrongType.ok());
    EXPECT_EQ(wrongType.error().kind, Kind::unreadable);
}

// Settings with no member set come back as no settings at all, so the caller sees an unset value
// and not an empty one.
TEST(SetupFile, EmptyMouseSettingsAreLeftOut)
{
    DuziSetupFile file = fullSetup();
    file.mouse = DuziMouseSettings{};
    const auto parsed = DuziSetupFile::parse(encoded(file));
    ASSERT_TRUE(parsed.ok());
    EXPECT_FALSE(parsed->mouse);
}

TEST(SetupFile, RemapButtonBoundsAndSignatureSize)
{
    // Both ends of the accepted range, 2 and 31, are paired with the largest accepted signature of
    // 4096 bytes. Nothing may be dropped from either.
    for (std::int64_t button : {2, 31}) {
        DuziSetupFile file = fullSetup();
        file.mouse = DuziMouseSettings{button, std::vector<std::uint8_t>(4096, 7), std::nullopt, std::nullopt};
        const auto parsed = DuziSetupFile::parse(encoded(file));
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed->mouse, file.mouse);
    }
    DuziSetupFile file = fullSetup();
    // Button 32 and a signature of 4097 bytes are each one past their bound. Both are dropped with
    // one repair each, while the valid last setting stays and the file is still read.
    file.mouse = DuziMouseSettings{32, std::vector<std::uint8_t>(4097, 7), std::nullopt, true};
    const auto parsed = DuziSetupFile::parse(encoded(file));
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->mouse, (DuziMouseSettings{std::nullopt, std::nullopt, std::nullopt, true}));
    EXPECT_EQ(parsed->repairs.size(), 2u);
}

// Keys below the search depth are not reported, and that gives an empty list, not a failure.
TEST(SetupFile, TechnicalKeysAreFoundDownToSixtyThreeLevels)
{
    // Puts the object inside the given number of lists and then under a top-level key. With 62
    // lists the object is 63 containers down and found; with 63 it is 64 down and missed.
    auto buried = [](int levels) {
        Json value = Json::object();
        value["windowID"] = 1;
        for (int i = 0; i < levels; ++i) value = Json::array({value});
        Json top = Json::object();
        top["x"] = value;
        return top;
    };
    // The object holding the key sits `levels` + 1 containers below the top-level object.
    EXPECT_EQ(DuziSetupFile::findLiveReferences(buried(62)), std::vector<std::string>{"windowID"});
    EXPECT_TRUE(DuziSetupFile::findLiveReferences(buried(63)).empty());
    // Names must match as a whole, since ppidx is not reported although it contains pid. Results
    // come in byte order, capitals first, not in document order.
    Json mixed = Json::parse(R"({"b": {"PID": 1, "pid": 2}, "a": [{"AXElement": 3}], "ppidx": 4})");
    EXPECT_EQ(DuziSetupFile::findLiveReferences(mixed), (std::vector<std::string>{"AXElement", "PID", "pid"}));
}

TEST(SetupFile, ExactlyTheLimitsPass)
{
    DuziSetupFile file = fullSetup();
    file.configuration.groups[0].name = std::string(200, 'n');
    file.configuration.groups[0].symbol = std::string(128, 's');
    // 200 characters of four bytes each.
    std::string wide;
    // The name is 800 bytes long but 200 characters, so it passes only if the limit counts
    // characters and not bytes.
    for (int i = 0; i < 200; ++i) wide += "\xF0\x9F\x98\x80";
    file.configuration.groups[1].name = wide;
    // Slot 2 is free in the fixture, while slot 1 below already holds the run part whose text is
    // replaced.
    file.configuration.groups[0].layers[0].slots[2].target = std::string(4096, 't');
    file.configuration.groups[0].layers[0].slots[2].title = std::string(200, 't');
    file.configuration.groups[0].layers[0].slots[1].run->text = std::string(2000, 'c');
    file.appRings->profiles[0].name = std::string(200, 'a');
    // The same app 2000 times is accepted and then shrinks to one entry. Removing repeats is not
    // reported as a repair.
    file.appRings->disabledApps.assign(2000, "com.example.off");
    const auto parsed = DuziSetupFile::parse(encoded(file));
    ASSERT_TRUE(parsed.ok()) << parsed.error().sentence;
    EXPECT_EQ(parsed->appRings->disabledApps.size(), 1u) << "repeats reduced without a sentence";
    EXPECT_TRUE(parsed->repairs.empty());

    // One more character makes 201, which refuses the whole file; a name is not shortened to fit.
    file.configuration.groups[1].name = wide + "x";
    const auto refused = DuziSetupFile::parse(encoded(file));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().sentence, "A ring has a name that is too long.");
}

TEST(SetupFile, TwoHundredAppRingsPass)
{
    DuziSetupFile file = fullSetup();
    while (file.appRings->profiles.size() < 200) {
        DuziAppProfile copy = file.appRings->profiles.front();
        // Each copy needs its own id, because two app rings sharing one are refused. The rings
        // inside keep their copied ids, so ring ids may repeat across app rings.
        copy.id = Uuid::random();
        file.appRings->profiles.push_back(copy);
    }
    EXPECT_TRUE(DuziSetupFile::parse(encoded(file)).ok());
}

} // namespace
} // namespace vorn
