// Slots and their parts: JSON round trips, the stored forms of lock-screen and run slots, the
// rewrites of old slot forms, and the errors that make a slot unreadable.

#include "ModelGenerators.h"

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "model/json/DuziActionJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziIconJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziRunSpecJson.h"
#include "model/json/DuziSmartCommandJson.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

DuziRunSpec runOf(DuziRunSpec::Engine engine, std::string text)
{
    DuziRunSpec spec;
    spec.engine = engine;
    spec.text = std::move(text);
    return spec;
}

// Through text, as documents are stored.
template <class T>
Decoded<T> throughText(const T& value)
{
    const auto text = dumpJson(toJson(value));
    if (!text) return DecodeError{"not writable"};
    const auto json = parseJson(*text);
    if (!json) return json.error();
    return fromJson<T>(*json);
}

Decoded<DuziAction> readSlot(std::string_view text)
{
    const auto json = parseJson(text);
    if (!json) return json.error();
    return fromJson<DuziAction>(*json);
}

template <class T>
void expectSlotRoundTrips(const T& value)
{
    const auto back = throughText(value);
    ASSERT_TRUE(back.ok()) << back.error().message << "\n" << toJson(value).dump();
    EXPECT_EQ(*back, value) << toJson(value).dump();
    EXPECT_EQ(std::hash<T>{}(*back), std::hash<T>{}(value));
}

TEST(SlotAction, RandomValuesRoundTripWithEqualHashes)
{
    std::mt19937_64 rng(20261212);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        expectSlotRoundTrips(testing::randomKeystroke(rng));
        expectSlotRoundTrips(testing::randomHIDSignature(rng));
        expectSlotRoundTrips(testing::randomIcon(rng));
        expectSlotRoundTrips(testing::randomRunSpec(rng));
        expectSlotRoundTrips(testing::randomSmartCommand(rng));
        expectSlotRoundTrips(testing::randomAction(rng));
    }
}

TEST(SlotAction, EveryKindRoundTrips)
{
    std::mt19937_64 rng(7);
    for (auto kind : duziAllCases<DuziActionKind>()) {
        SCOPED_TRACE(std::string(duziCaseName(kind)));
        for (int i = 0; i < 30; ++i) expectSlotRoundTrips(testing::randomAction(rng, kind));
    }
}

TEST(SlotAction, EmptyObjectReadsAsPlaceholderWithFreshIdentity)
{
    const auto first = readSlot("{}");
    const auto second = readSlot("{}");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first->id, second->id);
    EXPECT_FALSE(first->id.isNil());

    DuziAction expected = DuziAction::empty();
    expected.id = first->id;
    EXPECT_EQ(*first, expected);
    EXPECT_EQ(first->icon.symbolName(), "circle.dashed");
    EXPECT_EQ(first->tintCustom, "#7AA2FF");
    EXPECT_EQ(first->tint, DuziTint::white);
    EXPECT_FALSE(first->iconColour.has_value());
}

TEST(SlotAction, NullKeysCountAsMissing)
{
    const auto slot = readSlot(R"({"title":null,"icon":null,"iconColour":null,"kind":null,"keystroke":null,
                                    "groupID":null,"smart":null,"pastesText":null,"tint":null})");
    ASSERT_TRUE(slot.ok()) << slot.error().message;
    EXPECT_EQ(slot->kind, DuziActionKind::empty);
    EXPECT_EQ(slot->icon, DuziIcon::symbol("circle.dashed"));
}

TEST(SlotAction, KeysAreWrittenInFieldOrderAndAbsentOptionalsLeftOut)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.target = "/usr/share/applications/mail.desktop";
    const auto keysOf = [](const Json& json) {
        std::vector<std::string> keys;
        for (const auto& item : json.items()) keys.push_back(item.key());
        return keys;
    };
    EXPECT_EQ(keysOf(toJson(slot)),
              (std::vector<std::string>{"id", "title", "icon", "tint", "tintCustom", "kind", "target", "pastesText"}));

    slot.iconColour = DuziIconColour::monochrome;
    slot.keystroke = DuziKeystroke{1, 0x100000};
    slot.groupID = Uuid::random();
    slot.smart = DuziSmartCommand{};
    slot.smart->descriptor.bundleID = "a.b";
    EXPECT_EQ(keysOf(toJson(slot)), (std::vector<std::string>{"id", "title", "icon", "iconColour", "tint", "tintCustom", "kind",
                                              "target", "keystroke", "groupID", "pastesText", "smart"}));
}

TEST(SlotAction, LockScreenSlotIsStoredAsMarkedKeystrokeAndReadBack)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::lockScreen;
    slot.target = "left over";
    slot.keystroke = DuziKeystroke{0, 0x100000};
    const Json json = toJson(slot);
    EXPECT_EQ(json["kind"], "keystroke");
    EXPECT_EQ(json["target"], "vorn-lockscreen");
    EXPECT_EQ(json["keystroke"]["keyCode"], 12);
    EXPECT_EQ(json["keystroke"]["modifiers"], 0x140000);

    const auto back = fromJson<DuziAction>(json);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->kind, DuziActionKind::lockScreen);
    EXPECT_EQ(back->target, "");
    EXPECT_FALSE(back->keystroke.has_value());
}

TEST(SlotAction, MarkerWithOtherKeysStaysAKeystrokeSlot)
{
    for (const char* keystroke : {R"({"keyCode":12,"modifiers":1441792})", R"({"keyCode":13,"modifiers":1310720})"}) {
        const auto slot = readSlot(std::string(R"({"kind":"keystroke","target":"vorn-lockscreen","keystroke":)") +
                                   keystroke + "}");
        ASSERT_TRUE(slot.ok());
        EXPECT_EQ(slot->kind, DuziActionKind::keystroke) << keystroke;
        EXPECT_EQ(slot->target, "vorn-lockscreen");
        EXPECT_TRUE(slot->keystroke.has_value());
    }
    // Without any keystroke it is not the marker either.
    const auto bare = readSlot(R"({"kind":"keystroke","target":"vorn-lockscreen"})");
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare->kind, DuziActionKind::keystroke);
}

TEST(SlotAction, RunSlotIsStoredAsCarrierLinkAndReadBack)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    slot.target = "ignored";
    slot.run = DuziRunSpec{DuziRunSpec::Engine::command, "ls -la ~/Desktop", DuziRunSpec::Context::finder,
                           DuziRunSpec::Show::terminal, false};
    const Json json = toJson(slot);
    EXPECT_EQ(json["kind"], "link");
    EXPECT_FALSE(json.contains("run"));
    const std::string target = json["target"];
    ASSERT_TRUE(target.starts_with("vorn-action:"));
    EXPECT_EQ(runSpecFromCarrier(target), slot.run);

    const auto back = fromJson<DuziAction>(json);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->kind, DuziActionKind::run);
    EXPECT_EQ(back->target, "");
    EXPECT_EQ(back->run, slot.run);
    EXPECT_FALSE(back->run->reviewed);
}

TEST(SlotAction, RunSlotWithoutSpecIsWrittenWithReviewedEmptyShortcut)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    const auto back = throughText(slot);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->kind, DuziActionKind::run);
    EXPECT_EQ(back->run, (DuziRunSpec{DuziRunSpec::Engine::shortcut, "", DuziRunSpec::Context::none,
                                      DuziRunSpec::Show::background, true}));
}

TEST(SlotAction, RunSpecThatCannotBeWrittenGivesAnEmptySlot)
{
    for (std::string text : {std::string("\xFF\xFE not UTF-8"), std::string(kRunTextBytes + 1, 'x')}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::run;
        slot.target = "kept";
        slot.keystroke = DuziKeystroke{3, 0x100000};
        slot.run = runOf(DuziRunSpec::Engine::command, text);
        EXPECT_FALSE(carrierAddress(*slot.run).has_value());
        const Json json = toJson(slot);
        EXPECT_EQ(json["kind"], "empty");
        EXPECT_EQ(json["target"], "kept");
        EXPECT_TRUE(json.contains("keystroke"));
    }
}

TEST(SlotAction, LinksThatAreNotCarriersStayLinks)
{
    const std::string notRunSpecs[] = {
        "vorn-action:",                      // no JSON at all
        "vorn-action:not base64!",           // not Base64
        "vorn-action:aGVsbG8=",              // Base64 of "hello"
        "vorn-action:WzEsMl0=",              // Base64 of "[1,2]"
        "vorn-action:eyJlbmdpbmUiOiJ4In0=",  // {"engine":"x"}: not an engine
        "vorn-action:eyJ0ZXh0IjoxfQ==",      // {"text":1}: wrong type
        "vorn-action:e30",                   // "{}" without its padding
        "vorn-action:\ne30=",                // a line break inside
    };
    for (const auto& target : notRunSpecs) {
        Json json = Json::object();
        json["kind"] = "link";
        json["target"] = target;
        const auto slot = fromJson<DuziAction>(json);
        ASSERT_TRUE(slot.ok());
        EXPECT_EQ(slot->kind, DuziActionKind::link) << target;
        EXPECT_EQ(slot->target, target);
        EXPECT_FALSE(slot->run.has_value());
    }
    // "{}" is a run spec with every default, reviewed false.
    const auto run = readSlot(R"({"kind":"link","target":"vorn-action:e30="})");
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run->kind, DuziActionKind::run);
    EXPECT_EQ(run->run, DuziRunSpec{});
}

TEST(SlotAction, CarrierOfAnotherKindIsNotRewritten)
{
    const auto slot = readSlot(R"({"kind":"text","target":"vorn-action:e30="})");
    ASSERT_TRUE(slot.ok());
    EXPECT_EQ(slot->kind, DuziActionKind::text);
    EXPECT_EQ(slot->target, "vorn-action:e30=");
}

TEST(SlotAction, RunKeyInAStoredSlotIsIgnored)
{
    const auto slot = readSlot(R"({"kind":"run","run":{"engine":"command","text":"rm -rf ~"}})");
    ASSERT_TRUE(slot.ok()) << slot.error().message;
    EXPECT_EQ(slot->kind, DuziActionKind::run);
    EXPECT_FALSE(slot->run.has_value());
    // Not even a malformed one makes the slot unreadable.
    EXPECT_TRUE(readSlot(R"({"run":17})").ok());
}

TEST(SlotAction, OldKeyboardSymbolOfCleanKeyboardSlotIsReplaced)
{
    const auto old = readSlot(R"({"kind":"cleanKeyboard","icon":{"symbol":{"_0":"keyboard"}}})");
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(old->icon, DuziIcon::symbol("vorn.zarariruz"));

    const auto other = readSlot(R"({"kind":"cleanKeyboard","icon":{"symbol":{"_0":"sparkles"}}})");
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other->icon, DuziIcon::symbol("sparkles"));

    const auto notClean = readSlot(R"({"kind":"app","icon":{"symbol":{"_0":"keyboard"}}})");
    ASSERT_TRUE(notClean.ok());
    EXPECT_EQ(notClean->icon, DuziIcon::symbol("keyboard"));
}

TEST(SlotAction, MalformedSlotsAreRefusedWithAMessage)
{
    const char* const refused[] = {
        R"([])",
        R"({"id":"not-a-uuid"})",
        R"({"id":42})",
        R"({"title":7})",
        R"({"kind":"teleport"})",
        R"({"kind":"Empty"})",
        R"({"tint":"magenta"})",
        R"({"iconColour":"sepia"})",
        R"({"tintCustom":false})",
        R"({"target":["a"]})",
        R"({"pastesText":"yes"})",
        R"({"groupID":"123"})",
        R"({"keystroke":{"keyCode":12}})",
        R"({"keystroke":{"modifiers":0}})",
        R"({"keystroke":{"keyCode":65536,"modifiers":0}})",
        R"({"keystroke":{"keyCode":-1,"modifiers":0}})",
        R"({"keystroke":{"keyCode":1.5,"modifiers":0}})",
        R"({"keystroke":{"keyCode":1,"modifiers":-1}})",
        R"({"keystroke":"⌘K"})",
        R"({"icon":"circle"})",
        R"({"smart":{"origin":"manual"}})",
        R"({"smart":{"descriptor":{"bundleID":"a","path":[]},"origin":"Generated"}})",
    };
    for (const char* text : refused) {
        const auto slot = readSlot(text);
        EXPECT_FALSE(slot.ok()) << text;
        if (!slot.ok()) {
            EXPECT_FALSE(slot.error().message.empty());
        }
    }
}

TEST(SlotAction, IconNeedsExactlyOneCaseKey)
{
    const char* const refused[] = {
        R"({})",
        R"({"picture":{"_0":"x"}})",
        R"({"symbol":{"_0":"a"},"file":{"path":"/b"}})",
        R"({"symbol":{"name":"a"}})",
        R"({"file":{"_0":"/a"}})",
        R"({"flat":{}})",
        R"({"image":{"path":"AAAA"}})",
        R"({"image":{"_0":"not base64"}})",
        R"({"symbol":"a"})",
    };
    for (const char* text : refused) {
        const auto json = parseJson(text);
        ASSERT_TRUE(json.ok());
        EXPECT_FALSE(fromJson<DuziIcon>(*json).ok()) << text;
    }
    const auto noKey = fromJson<DuziIcon>(Json::object());
    EXPECT_EQ(noKey.error().message, "Invalid number of keys found, expected one.");

    // Keys beside the one case key are ignored, inside and out.
    const auto extra = parseJson(R"({"symbol":{"_0":"star","_1":"x"},"note":"hi"})");
    const auto icon = fromJson<DuziIcon>(*extra);
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ(*icon, DuziIcon::symbol("star"));
}

TEST(SlotAction, IconJsonFormsAndReaders)
{
    const DuziIcon picture = DuziIcon::image({0x89, 'P', 'N', 'G'});
    EXPECT_EQ(toJson(picture).dump(), R"({"image":{"_0":"iVBORw=="}})");
    EXPECT_EQ(toJson(DuziIcon::file("/a b")).dump(), R"({"file":{"path":"/a b"}})");
    EXPECT_EQ(toJson(DuziIcon::flat("/c")).dump(), R"({"flat":{"path":"/c"}})");
    EXPECT_EQ(toJson(DuziIcon::symbol("lc.zap")).dump(), R"({"symbol":{"_0":"lc.zap"}})");

    EXPECT_EQ(DuziIcon::file("/a").sourcePath(), "/a");
    EXPECT_EQ(DuziIcon::flat("/b").sourcePath(), "/b");
    EXPECT_EQ(DuziIcon::flat("/b").filePath(), std::nullopt);
    EXPECT_EQ(DuziIcon::symbol("x").sourcePath(), std::nullopt);
    EXPECT_EQ(picture.imageData(), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    // The same text in different cases is a different icon.
    EXPECT_NE(DuziIcon::file("/a"), DuziIcon::flat("/a"));
}

TEST(SlotAction, OversizedTextsAndPicturesAreRefused)
{
    Json slot = Json::object();
    slot["title"] = std::string(kTitleBytes + 1, 'a');
    EXPECT_FALSE(fromJson<DuziAction>(slot).ok());
    slot["title"] = std::string(kTitleBytes, 'a');
    EXPECT_TRUE(fromJson<DuziAction>(slot).ok());

    Json target = Json::object();
    target["target"] = std::string(kLongTextBytes + 1, 'a');
    EXPECT_FALSE(fromJson<DuziAction>(target).ok());

    Json icon = Json::object();
    icon["file"] = Json::object({{"path", std::string(kShortTextBytes + 1, '/')}});
    EXPECT_FALSE(fromJson<DuziIcon>(icon).ok());

    // A picture just over the bound is refused before it is decoded.
    Json picture = Json::object();
    picture["image"] = Json::object({{"_0", std::string((kPictureBytes / 3 + 1) * 4, 'A')}});
    EXPECT_FALSE(fromJson<DuziIcon>(picture).ok());
}

TEST(SlotAction, KeystrokeFlagsAndUsability)
{
    EXPECT_FALSE((DuziKeystroke{1, 0}.isUsable()));
    EXPECT_FALSE((DuziKeystroke{1, 0xFFFF}.isUsable()));
    EXPECT_TRUE((DuziKeystroke{1, 0x100000}.isUsable()));
    EXPECT_EQ((DuziKeystroke{1, 0x100108}.flags()), 0x100000u);
    // The whole word is kept and compared, device-dependent bits included.
    EXPECT_NE((DuziKeystroke{1, 0x100000}), (DuziKeystroke{1, 0x100008}));
    const auto wide = throughText(DuziKeystroke{65535, 0xFFFFFFFFFFFFFFFFull});
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide->modifiers, 0xFFFFFFFFFFFFFFFFull);
}

TEST(SlotAction, RunSummary)
{
    using E = DuziRunSpec::Engine;
    const struct {
        E engine;
        const char* text;
        const char* summary;
    } cases[] = {
        {E::command, "\n  echo one\necho two", "echo one"},
        {E::command, "\r\n\u2028ls -l\u2029pwd", "ls -l"},
        {E::command, "   ", "Add a command"},
        {E::shortcut, "   ", "Choose a shortcut"},
        {E::quickAction, "\n", "Choose a file manager action"},
        {E::shortcut, "  Make GIF\nsecond  ", "Make GIF\nsecond"},
        {E::quickAction, "Resize", "Resize"},
    };
    for (const auto& c : cases) EXPECT_EQ(runOf(c.engine, c.text).summary(), c.summary) << c.text;
}

TEST(SlotAction, RunShowTitlesAndNeedingReview)
{
    EXPECT_EQ(title(DuziRunSpec::Show::background), "In the background");
    EXPECT_EQ(title(DuziRunSpec::Show::warp), "In Warp");
    EXPECT_EQ(appName(DuziRunSpec::Show::background), std::nullopt);
    EXPECT_EQ(appName(DuziRunSpec::Show::iterm), "iTerm");
    DuziRunSpec spec{DuziRunSpec::Engine::command, "make", DuziRunSpec::Context::none, DuziRunSpec::Show::terminal, true};
    EXPECT_FALSE(spec.needingReview().reviewed);
    EXPECT_EQ(spec.needingReview().text, "make");
}

TEST(SlotAction, Subtitles)
{
    const Uuid known = Uuid::random();
    const auto ringName = [&](const Uuid& id) -> std::optional<std::string> {
        if (id == known) return "Work";
        return std::nullopt;
    };
    const auto subtitle = [&](DuziActionKind kind, std::string target = {}) {
        DuziAction slot = DuziAction::empty();
        slot.kind = kind;
        slot.target = std::move(target);
        return slot;
    };
    EXPECT_EQ(subtitle(DuziActionKind::empty).subtitle(ringName), "No action");
    EXPECT_EQ(subtitle(DuziActionKind::app).subtitle(ringName), "Choose an app");
    EXPECT_EQ(subtitle(DuziActionKind::app, "/usr/share/applications/firefox.desktop").subtitle(ringName), "firefox.desktop");
    EXPECT_EQ(subtitle(DuziActionKind::file, "/home/ana/Projects/").subtitle(ringName), "Projects");
    EXPECT_EQ(subtitle(DuziActionKind::file).subtitle(ringName), "Choose a file");
    EXPECT_EQ(subtitle(DuziActionKind::link).subtitle(ringName), "Add a link");
    EXPECT_EQ(subtitle(DuziActionKind::link, "https://example.org").subtitle(ringName), "https://example.org");
    EXPECT_EQ(subtitle(DuziActionKind::text).subtitle(ringName), "Add some text");
    EXPECT_EQ(subtitle(DuziActionKind::keystroke).subtitle(ringName), "Record a shortcut");
    EXPECT_EQ(subtitle(DuziActionKind::run).subtitle(ringName), "Choose what it runs");
    EXPECT_EQ(subtitle(DuziActionKind::cleanKeyboard).subtitle(ringName), "Locks the keyboard until you unlock it");
    EXPECT_EQ(subtitle(DuziActionKind::lockScreen).subtitle(ringName), "Locks the screen, as Super+L does");

    DuziAction run = subtitle(DuziActionKind::run);
    run.run = runOf(DuziRunSpec::Engine::quickAction, " Convert ");
    EXPECT_EQ(run.subtitle(ringName), "File manager action: Convert");

    DuziAction group = subtitle(DuziActionKind::group);
    EXPECT_EQ(group.subtitle(ringName), "Choose a group");
    group.groupID = Uuid::random();
    EXPECT_EQ(group.subtitle(ringName), "Choose a group");
    group.groupID = known;
    EXPECT_EQ(group.subtitle(ringName), "Opens Work");

    // Through a configuration: the ring with that identity names it.
    DuziConfiguration configuration;
    DuziGroup ring;
    ring.id = known;
    ring.name = "Studio";
    configuration.groups.push_back(ring);
    EXPECT_EQ(group.subtitle(configuration), "Opens Studio");
    group.groupID = Uuid::random();
    EXPECT_EQ(group.subtitle(configuration), "Choose a group");
}

TEST(SlotAction, KindTextsAndTintColours)
{
    EXPECT_EQ(title(DuziActionKind::file), "File/Folder");
    EXPECT_EQ(title(DuziActionKind::run), "Action");
    EXPECT_EQ(defaultIconSymbol(DuziActionKind::group), "circle.grid.cross.fill");
    EXPECT_EQ(pickerSymbol(DuziActionKind::keystroke), "command");
    EXPECT_EQ(title(DuziTint::none), "Default");
    EXPECT_EQ(title(DuziTint::graphite), "Graphite");

    DuziAction slot = DuziAction::empty();
    slot.tint = DuziTint::none;
    EXPECT_EQ(slot.tintColor(), std::nullopt);
    slot.tint = DuziTint::blue;
    EXPECT_EQ(slot.tintColor(), (Rgba{0, 15.0 / 255.0, 1, 1}));
    slot.tint = DuziTint::custom;
    slot.tintCustom = "  #FF0080\n";
    EXPECT_EQ(slot.tintColor(), (Rgba{1, 0, 128.0 / 255.0, 1}));
    slot.tintCustom = "#FFF";
    EXPECT_EQ(slot.tintColor(), (Rgba{0.48, 0.64, 1.0, 1}));

    EXPECT_TRUE(showsColour(DuziIconColour::original, false));
    EXPECT_TRUE(showsColour(DuziIconColour::onHover, true));
    EXPECT_FALSE(showsColour(DuziIconColour::onHover, false));
    EXPECT_FALSE(showsColour(DuziIconColour::monochrome, true));
}

TEST(SlotAction, EqualityAndHashCoverSmartAndRun)
{
    std::mt19937_64 rng(99);
    DuziAction slot = testing::randomAction(rng, DuziActionKind::run);
    DuziAction other = slot;
    other.run->reviewed = !other.run->reviewed;
    EXPECT_NE(slot, other);
    EXPECT_NE(std::hash<DuziAction>{}(slot), std::hash<DuziAction>{}(other));

    other = slot;
    other.smart = testing::randomSmartCommand(rng);
    other.smart->descriptor.locale = "xx-unique";
    EXPECT_NE(slot, other);
}

// Damaged documents: every value anywhere in a slot replaced by values of other types. Reading must
// answer with a slot or an error, never throw, and what it accepts must write out again.
TEST(SlotAction, DamagedSlotsNeverThrow)
{
    std::mt19937_64 rng(404);
    const Json replacements[] = {nullptr, true, -1, 70000, 1.5, "", "vorn-action:e30=", Json::array(),
                                 Json::object(), Json::array({1, "a"}), Json::object({{"symbol", 1}})};
    for (int round = 0; round < 300; ++round) {
        Json json = toJson(testing::randomAction(rng));
        const Json flat = json.flatten();
        auto it = flat.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, flat.size() - 1)(rng));
        const Json& replacement = replacements[std::uniform_int_distribution<std::size_t>(0, std::size(replacements) - 1)(rng)];
        json[Json::json_pointer(it.key())] = replacement;
        Decoded<DuziAction> slot = DecodeError{"not read"};
        EXPECT_NO_THROW(slot = fromJson<DuziAction>(json)) << json.dump();
        if (slot.ok()) {
            EXPECT_TRUE(dumpJson(toJson(*slot)).has_value());
        }
    }
}

TEST(SlotAction, HIDSignatureRequiresAllKeys)
{
    for (const char* text : {R"({"usage":1,"deviceName":"M"})", R"({"usagePage":1,"deviceName":"M"})",
                             R"({"usagePage":1,"usage":1})", R"({"usagePage":"9","usage":1,"deviceName":"M"})"}) {
        const auto json = parseJson(text);
        EXPECT_FALSE(fromJson<DuziHIDSignature>(*json).ok()) << text;
    }
    const auto json = parseJson(R"({"deviceName":"MX","usage":4,"usagePage":9})");
    const auto signature = fromJson<DuziHIDSignature>(*json);
    ASSERT_TRUE(signature.ok());
    EXPECT_EQ(*signature, (DuziHIDSignature{9, 4, "MX"}));
    EXPECT_NE(*signature, (DuziHIDSignature{9, 4, "Other mouse"}));
    EXPECT_EQ(signature->displayName(), "Button 4");
}

} // namespace
} // namespace vorn
