// Menu commands carried by slots: identity keys, fingerprints and command state, and the JSON of
// descriptors, ledgers and menu snapshots.

#include "ModelGenerators.h"

#include "model/json/DuziActionJson.h"
#include "model/json/DuziIconJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziMenuCommandDescriptorJson.h"
#include "model/json/DuziMenuSnapshotJson.h"
#include "model/json/DuziSmartCommandJson.h"
#include "model/json/DuziSmartLedgerJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Sets just the two fields that a stored descriptor must have; shortcut, version and locale stay
// at their defaults.
DuziMenuCommandDescriptor command(std::string bundleID, std::vector<std::string> path)
{
    DuziMenuCommandDescriptor d;
    d.bundleID = std::move(bundleID);
    d.path = std::move(path);
    return d;
}

template <class T>
Decoded<T> readAs(std::string_view text)
{
    const auto json = parseJson(text);
    // A parse error is passed on as the result's own error, so a single ok() check covers both bad
    // JSON and JSON that does not fit the type.
    if (!json) return json.error();
    return fromJson<T>(*json);
}

// Goes through real text and back, not just through the Json value, so escaping and number
// formatting are tested too. The ASSERT checks leave only this helper; a caller's loop goes on
// with its next value.
template <class T>
void expectRoundTrips(const T& value)
{
    const auto text = dumpJson(toJson(value));
    ASSERT_TRUE(text.has_value());
    const auto back = readAs<T>(*text);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, value) << *text;
    // Equal values must hash alike, or unordered containers would lose them after a reload.
    EXPECT_EQ(std::hash<T>{}(*back), std::hash<T>{}(value));
}

// The starting point for the state tests: a generated slot whose baseline matches its present
// content, so its state is 0.
DuziAction generatedSlot()
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.title = "New Tab";
    slot.icon = DuziIcon::symbol("lc.plus");
    slot.tint = DuziTint::blue;
    slot.keystroke = DuziKeystroke{17, 0x100000};
    slot.smart = DuziSmartCommand{{"org.example.browser", {"File", "New Tab"}, "t", 17, 0x100000, "1.0", "en"},
                                  DuziSmartOrigin::generated, std::nullopt};
    // The baseline has to be taken last. It covers title, icon, tint and command key, and changing
    // one of these afterwards would make the slot count as edited.
    slot.smart->baseline = slot.smartFingerprint(slot.smart->descriptor.availabilityKey());
    return slot;
}

TEST(MenuCommand, RandomValuesRoundTrip)
{
    // The fixed seed repeats the same values from run to run, and the trace adds the round number
    // to failures reported inside the helper.
    std::mt19937_64 rng(31);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        expectRoundTrips(testing::randomMenuCommandDescriptor(rng));
        expectRoundTrips(testing::randomSmartLedger(rng));
        expectRoundTrips(testing::randomMenuSnapshot(rng));
    }
}

TEST(MenuCommand, AvailabilityKeyIgnoresShortcutVersionAndLocale)
{
    DuziMenuCommandDescriptor a = command("com.app", {"Edit", "Find", "Find Next"});
    // 0x1F parts the bundle from the path and 0x1E parts the titles. The literals are split
    // because E and F are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(a.availabilityKey(), "com.app\x1F" "Edit\x1E" "Find\x1E" "Find Next");
    DuziMenuCommandDescriptor b = a;
    b.keyChar = "g";
    b.keyCode = 5;
    b.keyModifiers = 0x100000;
    b.appVersion = "2";
    b.locale = "fr";
    EXPECT_EQ(a.availabilityKey(), b.availabilityKey());
    EXPECT_NE(a, b);
    // The separator after the bundle stays even when the path is empty.
    EXPECT_EQ(command("com.app", {}).availabilityKey(), "com.app\x1F");
}

// The states are 0 for a generated slot that matches its baseline, 1 for one that differs or has
// no baseline, 2 for a manual command and 3 for a slot without a command.
TEST(MenuCommand, SmartStates)
{
    DuziAction slot = generatedSlot();
    EXPECT_EQ(slot.smartState(), 0u);

    DuziAction noBaseline = slot;
    noBaseline.smart->baseline.reset();
    EXPECT_EQ(noBaseline.smartState(), 1u);

    DuziAction manual = slot;
    manual.smart->origin = DuziSmartOrigin::manual;
    EXPECT_EQ(manual.smartState(), 2u);

    DuziAction none = slot;
    none.smart.reset();
    EXPECT_EQ(none.smartState(), 3u);
}

TEST(MenuCommand, FingerprintFollowsWhatAPersonChanges)
{
    const DuziAction slot = generatedSlot();
    // Edits a copy, so each case starts again from the untouched slot, and reports whether that
    // edit alone moved the state to 1.
    const auto changed = [&](auto edit) {
        DuziAction copy = slot;
        edit(copy);
        return copy.smartState() == 1;
    };
    // Untouched by the fingerprint.
    EXPECT_FALSE(changed([](DuziAction& s) { s.keystroke = DuziKeystroke{1, 0x120000}; }));
    EXPECT_FALSE(changed([](DuziAction& s) { s.target = "x"; s.kind = DuziActionKind::link; s.id = Uuid::random(); }));
    EXPECT_FALSE(changed([](DuziAction& s) { s.tintCustom = "#000000"; })); // tint is not custom
    // The shortcut letter and the app version are not in the availability key, so a refreshed
    // descriptor does not look like a person's edit.
    EXPECT_FALSE(changed([](DuziAction& s) { s.smart->descriptor.keyChar = "n"; s.smart->descriptor.appVersion = "9"; }));
    // Changed by a person.
    EXPECT_TRUE(changed([](DuziAction& s) { s.title = "Tab"; }));
    EXPECT_TRUE(changed([](DuziAction& s) { s.icon = DuziIcon::symbol("lc.star"); }));
    EXPECT_TRUE(changed([](DuziAction& s) { s.icon = DuziIcon::file("/usr/bin/app"); }));
    EXPECT_TRUE(changed([](DuziAction& s) { s.tint = DuziTint::red; }));
    EXPECT_TRUE(changed([](DuziAction& s) { s.iconColour = DuziIconColour::original; }));
    // The path is part of the availability key, which is worked out again from the current
    // descriptor, so another menu item no longer matches the old baseline.
    EXPECT_TRUE(changed([](DuziAction& s) { s.smart->descriptor.path.back() = "New Window"; }));

    // With a custom tint the colour text counts; one file icon for another does not.
    DuziAction custom = slot;
    custom.tint = DuziTint::custom;
    custom.icon = DuziIcon::file("/a");
    // The baseline is taken anew after the two edits; with the old one the state would be 1 before
    // the real checks begin.
    custom.smart->baseline = custom.smartFingerprint(custom.smart->descriptor.availabilityKey());
    DuziAction recoloured = custom;
    recoloured.tintCustom = "#000000";
    EXPECT_EQ(recoloured.smartState(), 1u);
    DuziAction otherFile = custom;
    otherFile.icon = DuziIcon::flat("/b");
    EXPECT_EQ(otherFile.smartState(), 0u);
}

TEST(MenuCommand, FingerprintIsSixPartsJoined)
{
    DuziAction slot = DuziAction::empty();
    slot.title = "T";
    slot.icon = DuziIcon::symbol("s");
    slot.tint = DuziTint::custom;
    slot.tintCustom = "#123456";
    slot.iconColour = DuziIconColour::onHover;
    // The parts are title, symbol name, tint, custom colour, icon colour and command key. The
    // literal is split before "custom" because c is a hex digit.
    EXPECT_EQ(slot.smartFingerprint("K"), "T\x1Fs\x1F" "custom\x1F#123456\x1FonHover\x1FK");
    slot.tint = DuziTint::none;
    slot.iconColour.reset();
    slot.icon = DuziIcon::image({1});
    // Empty parts keep their separators, so five of them remain and no part can slide into
    // another's place. The colour text is still set on the slot but is left out because the tint
    // is no longer custom.
    EXPECT_EQ(slot.smartFingerprint("K"), "T\x1F\x1Fnone\x1F\x1F\x1FK");
}

TEST(MenuCommand, DocumentEdgeCases)
{
    // Origin names are matched by exact case; the next check also shows that a null baseline reads
    // as an absent one.
    EXPECT_FALSE(readAs<DuziSmartCommand>(R"({"descriptor":{"bundleID":"a","path":[]},"origin":"Generated"})").ok());
    EXPECT_TRUE(readAs<DuziSmartCommand>(R"({"descriptor":{"bundleID":"a","path":[]},"origin":"generated","baseline":null})").ok());
    EXPECT_FALSE(readAs<DuziMenuCommandDescriptor>(R"({"bundleID":"a"})").ok());
    EXPECT_FALSE(readAs<DuziMenuCommandDescriptor>(R"({"bundleID":"a","path":["x",3]})").ok());
    // 70000 does not fit the 16-bit key code (at most 65535) and is refused instead of wrapping
    // round.
    EXPECT_FALSE(readAs<DuziMenuCommandDescriptor>(R"({"bundleID":"a","path":[],"keyCode":70000})").ok());

    // Both lists are required, even when empty, while version and refresh time may be left out.
    const auto ledger = readAs<DuziSmartLedger>(R"({"issued":["a"],"removed":[]})");
    ASSERT_TRUE(ledger.ok());
    EXPECT_FALSE(ledger->appVersion.has_value());
    EXPECT_FALSE(ledger->refreshedAt.has_value());
    EXPECT_FALSE(readAs<DuziSmartLedger>(R"({"issued":["a"]})").ok());

    const char* item = R"({"descriptor":{"bundleID":"a","path":["F","O"]},"isEnabled":true,"canPress":true})";
    const auto snapshot = readAs<DuziMenuSnapshot>(std::string(R"({"bundleID":"a","appName":null,"items":[)") + item +
                                                   R"(],"complete":true,"elapsedMilliseconds":12,"capturedAt":1.7e9})");
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().message;
    EXPECT_FALSE(snapshot->appName.has_value());
    ASSERT_EQ(snapshot->items.size(), 1u);
    // Refused for the lack of capturedAt; the snapshot after it is refused because its item has no
    // canPress.
    EXPECT_FALSE(readAs<DuziMenuSnapshot>(R"({"bundleID":"a","items":[],"complete":true,"elapsedMilliseconds":1})").ok());
    EXPECT_FALSE(readAs<DuziMenuSnapshot>(
                     R"({"bundleID":"a","items":[{"descriptor":{"bundleID":"a","path":[]},"isEnabled":true}],)"
                     R"("complete":true,"elapsedMilliseconds":1,"capturedAt":0})")
                     .ok());
}

TEST(MenuCommand, ListsAreBounded)
{
    Json ledger = Json::object();
    ledger["issued"] = Json::array();
    // One entry over the bound is refused and exactly the bound is accepted, so the limit is
    // inclusive. The empty "issued" list is there because a ledger without it would fail for
    // another reason.
    ledger["removed"] = std::vector<std::string>(kLedgerEntries + 1, "k");
    EXPECT_FALSE(fromJson<DuziSmartLedger>(ledger).ok());
    ledger["removed"] = std::vector<std::string>(kLedgerEntries, "k");
    EXPECT_TRUE(fromJson<DuziSmartLedger>(ledger).ok());

    Json descriptor = Json::object();
    descriptor["bundleID"] = "a";
    descriptor["path"] = std::vector<std::string>(kMenuPathTitles + 1, "M");
    EXPECT_FALSE(fromJson<DuziMenuCommandDescriptor>(descriptor).ok());
}

TEST(MenuCommand, NonFiniteTimesCannotBeWritten)
{
    // JSON has no form for infinity or NaN. dumpJson reports this with an empty result, so such a
    // time cannot slip into a document as something else.
    DuziSmartLedger ledger;
    ledger.refreshedAt = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(dumpJson(toJson(ledger)).has_value());
    DuziMenuSnapshot snapshot;
    snapshot.capturedAt = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(dumpJson(toJson(snapshot)).has_value());
}

} // namespace
} // namespace vorn
