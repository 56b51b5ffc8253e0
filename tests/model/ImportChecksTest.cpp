// The bounds an imported file is held to: bundle identifiers, character counts, quoted keys, the
// slot rules and the check of one app ring.

#include "RingFixtures.h"
#include "model/DuziImportChecks.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::plainRing;

TEST(ImportChecks, BundleIdentifierRule)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"com.example.App", true},   {"0day.tool", true},        {"a", true},
        {std::string(255, 'a'), true}, {std::string(256, 'a'), false}, {"", false},
        {".com.example", false},     {"-app", false},            {"_app", false},
        {"com example", false},      {"com/example", false},     {"com.exämple", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(isValidBundleIdentifier(text), valid);
    }
    EXPECT_FALSE(hasInvalidIdentifierCharacters(""));
    EXPECT_FALSE(hasInvalidIdentifierCharacters(".-_9"));
    EXPECT_TRUE(hasInvalidIdentifierCharacters("a b"));
}

TEST(ImportChecks, LengthsCountCharactersNotBytes)
{
    std::string flags;
    for (int i = 0; i < 200; ++i) flags += "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"; // one flag, two code points
    EXPECT_FALSE(longerThan(flags, 200));
    EXPECT_TRUE(longerThan(flags + "x", 200));
    EXPECT_FALSE(longerThan(std::string(200, 'x'), 200));
}

TEST(ImportChecks, QuotedKeysAreCutAndFreeOfControlCharacters)
{
    EXPECT_EQ(quotedFileKey("plain"), "plain");
    EXPECT_EQ(quotedFileKey("a\nb\tc\x7F" "d\xC2\x85" "e"), "abcde");
    EXPECT_EQ(quotedFileKey(std::string(1000, 'k')), std::string(40, 'k'));
    std::string wide;
    for (int i = 0; i < 50; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(quotedFileKey(wide), wide.substr(0, 80));
}

DuziConfiguration withSlot(const DuziAction& slot)
{
    DuziConfiguration configuration;
    configuration.groups.push_back(plainRing("Main", true, 4));
    configuration.groups[0].layers[0].slots[0] = slot;
    return configuration;
}

DuziAction runSlot(DuziRunSpec::Engine engine, std::string text)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    slot.run = DuziRunSpec{engine, std::move(text), DuziRunSpec::Context::none, DuziRunSpec::Show::background, true};
    return slot;
}

DuziAction menuSlot(const std::function<void(DuziSmartCommand&)>& change)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    DuziSmartCommand command;
    command.descriptor.bundleID = "com.example.editor";
    command.descriptor.path = {"File", "Save"};
    change(command);
    slot.smart = command;
    return slot;
}

TEST(ImportChecks, SlotRules)
{
    using Engine = DuziRunSpec::Engine;
    const std::string ring = "\u201CMain\u201D";
    const std::vector<std::pair<DuziAction, std::optional<std::string>>> cases{
        {runSlot(Engine::command, std::string(2000, 'c')), std::nullopt},
        {runSlot(Engine::command, std::string(2001, 'c')), "An Action button in " + ring + " is too long."},
        {runSlot(Engine::shortcut, std::string(201, 's')), "An Action button in " + ring + " names something that is not valid."},
        {runSlot(Engine::shortcut, ""), "An Action button in " + ring + " names something that is not valid."},
        {runSlot(Engine::shortcut, "a/b"), std::nullopt},
        {runSlot(Engine::quickAction, "a/b"), "An Action button in " + ring + " names something that is not valid."},
        {runSlot(Engine::command, "a\tb\x7F"), std::nullopt},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.path.assign(12, "T"); }), std::nullopt},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.path.clear(); }),
         "A button in " + ring + " is not valid: a menu command has no usable menu path."},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.path = {"File", std::string("a\0b", 3)}; }),
         "A button in " + ring + " is not valid: a menu command has a menu title that is not valid."},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.keyChar = "abcde"; }),
         "A button in " + ring + " is not valid: a menu command has a key that is not valid."},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.keyModifiers = std::uint64_t{1} << 32; }),
         "A button in " + ring + " is not valid: a menu command has modifiers that are not valid."},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.appVersion = std::string(101, 'v'); }),
         "A button in " + ring + " is not valid: a menu command has a version that is not valid."},
        {menuSlot([](DuziSmartCommand& c) { c.descriptor.locale = std::string(61, 'l'); }),
         "A button in " + ring + " is not valid: a menu command has a language that is not valid."},
        {menuSlot([](DuziSmartCommand& c) { c.baseline = std::string(3000, 'f'); }), std::nullopt},
    };
    for (const auto& [slot, expected] : cases) {
        SCOPED_TRACE(expected.value_or("passes"));
        EXPECT_EQ(slotProblem(withSlot(slot)), expected);
    }
}

DuziAppProfile appRing()
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = "Editor ring";
    profile.configuration.groups.push_back(plainRing("Editor", false, 4));
    return profile;
}

TEST(ImportChecks, AppRingProblems)
{
    DuziAppProfile fine = appRing();
    EXPECT_FALSE(validationProblem(fine));

    DuziAppProfile nine = appRing();
    for (int i = 0; i < 9; ++i) nine.configuration.groups.push_back(plainRing("Own", true, 2));
    EXPECT_FALSE(validationProblem(nine)) << "app rings may hold more than eight rings of their own";

    DuziAppProfile empty = appRing();
    empty.configuration.groups.clear();
    EXPECT_EQ(validationProblem(empty), "The app ring \u201CEditor ring\u201D has a problem. That profile has no rings in it.");

    DuziAppProfile ledger = appRing();
    ledger.smart = DuziSmartLedger{std::vector<std::string>(5000, "k"), {}, std::nullopt, std::nullopt};
    EXPECT_FALSE(validationProblem(ledger));
    ledger.smart->removed = {std::string("a\0b", 3)};
    EXPECT_EQ(validationProblem(ledger), "The app ring \u201CEditor ring\u201D has a list of suggestions that is too large.");

    DuziAppProfile colour = appRing();
    colour.configuration.appearance.lookLights["glow"] = std::string(65, '#');
    EXPECT_EQ(validationProblem(colour),
              "The app ring \u201CEditor ring\u201D has a problem. The look in that file has a colour that is too long.");
}

} // namespace
} // namespace vorn
