/*
 * Pins down how configurations, rings and layers are read from JSON and written back: the defaults
 * for missing keys, which inputs are clamped, tolerated or refused, and the order of the written
 * keys. Most tests put a small document together as text, pass it through decode and look at the
 * resulting fields or the error. Others build values in code and check what is written, or the
 * properties computed from them. Towards the end, generated configurations go through a full round
 * trip, and equality and hashing are checked against changes deep inside the value.
 */
#include "model/DuziConfiguration.h"
#include "model/json/DuziConfigurationText.h"
#include "model/json/DuziJsonFields.h"

#include "ConfigurationGenerators.h"
#include "ConfigurationPrinters.h"
#include "model/json/DuziActionJson.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziLayerJson.h"
#include "model/json/DuziMotionSettingsJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace vorn {
namespace {

// Upper case on purpose: the tests compare it with toString() and the written id, which use
// capitals, while shortcutID() gives its first eight digits in lower case.
const char* const kRingId = "7A3F09C2-1B2C-4D3E-8F40-123456789ABC";

Decoded<DuziConfiguration> decode(const std::string& text)
{
    return decodeConfigurationText(text);
}

// Gives the smallest ring that can be read, with room for more members. The extra text is pasted
// in after the name, so it must begin with a comma: passing ,"tint":"mauve" yields an object with
// id, name and tint.
std::string ring(const std::string& extra = "")
{
    return std::string(R"({"id":")") + kRingId + R"(","name":"Main")" + extra + "}";
}

// Lists the keys in the order the object holds them, which is what lets the tests below compare
// the order of writing and not just the set of keys.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// The same object with its members in reverse order, at every level.
Json reversed(const Json& json)
{
    // Items of an array keep their places, because the order of rings, layers and slots is part of
    // the value; only the objects inside them are turned round.
    if (json.is_array()) {
        Json list = Json::array();
        for (const Json& item : json) list.push_back(reversed(item));
        return list;
    }
    if (!json.is_object()) return json;
    // The members are collected first so they can be walked backwards. For {"a":1,"b":2} the new
    // object receives b and then a, and it keeps that order.
    std::vector<std::pair<std::string, Json>> members;
    for (const auto& [key, value] : json.items()) members.emplace_back(key, reversed(value));
    Json object = Json::object();
    for (auto it = members.rbegin(); it != members.rend(); ++it) object[it->first] = it->second;
    return object;
}

// Ties the two directions together: what a missing key means on reading, and that writing spells
// out those same defaults. The voice is the exception, being left out while unset.
TEST(DuziConfiguration, EmptyObjectGivesTheDefaultsAndWritesEveryKeyButTheVoice)
{
    auto decoded = decode("{}");
    ASSERT_TRUE(decoded.ok());
    const DuziConfiguration& c = *decoded;
    EXPECT_TRUE(c.groups.empty());
    EXPECT_EQ(c.placement, DuziPlacement::pointer);
    EXPECT_EQ(c.activation, DuziActivation::holdAndRelease);
    EXPECT_EQ(c.scale, 1.0);
    EXPECT_TRUE(c.showsLabels && c.playsFeedback && c.playsSounds && c.usesAppIcons);
    EXPECT_EQ(c.soundVolume, 0.5);
    EXPECT_FALSE(c.soundVoice);
    EXPECT_TRUE(c.soundEventVoices.empty());
    EXPECT_EQ(c.iconColour, DuziIconColour::onHover);
    EXPECT_EQ(c.motion, DuziMotionSettings::standard());
    EXPECT_EQ(c.appearance, DuziAppearance::standard()); // a missing look is the standard one, not a read {}

    EXPECT_EQ(keysOf(toJson(c)),
              (std::vector<std::string>{"groups", "placement", "activation", "scale", "showsLabels", "playsFeedback",
                                        "playsSounds", "soundVolume", "soundEventVoices", "usesAppIcons",
                                        "iconColour", "appearance", "motion"}));
    DuziConfiguration voiced = c;
    voiced.soundVoice = DuziThemeKind::halo;
    const auto keys = keysOf(toJson(voiced));
    // Counting from 0, soundVolume is key 7, so a voice that is set appears at 8 and pushes
    // soundEventVoices to 9.
    EXPECT_EQ(keys[8], "soundVoice");
    EXPECT_EQ(toJson(voiced)["soundVoice"], "halo");
}

// A volume outside 0 to 1 is pulled to the nearer end, while a scale is taken as written, even
// when negative. Whole numbers such as 1 have to be accepted where a double is expected.
TEST(DuziConfiguration, VolumeIsClampedAndScaleIsNot)
{
    const std::pair<const char*, double> volumes[] = {{"3.0", 1.0}, {"-0.2", 0.0}, {"0.25", 0.25}, {"1", 1.0}, {"0", 0.0}};
    for (auto [text, expected] : volumes) {
        auto c = decode(std::string(R"({"soundVolume":)") + text + "}");
        ASSERT_TRUE(c.ok()) << text;
        EXPECT_EQ(c->soundVolume, expected) << text;
    }
    EXPECT_EQ(decode(R"({"scale":5.0})")->scale, 5.0);
    EXPECT_EQ(decode(R"({"scale":-1})")->scale, -1.0);
}

// An unknown design name falls back to the original design, so "neon" is read without an error.
// The tolerance covers only the name: a number or a boolean in its place still fails, as does an
// unknown name for placement, activation, icon colour or motion preset.
TEST(DuziConfiguration, DesignNamesAreLenientAndOtherNamesStrict)
{
    auto voiced = decode(R"({"soundVoice":"neon","soundEventVoices":{"open":"halo","fan":"plasma","custom":"dial"}})");
    ASSERT_TRUE(voiced.ok());
    EXPECT_EQ(voiced->soundVoice, DuziThemeKind::original);
    EXPECT_EQ(voiced->soundEventVoices.at("open"), DuziThemeKind::halo);
    EXPECT_EQ(voiced->soundEventVoices.at("fan"), DuziThemeKind::original);
    EXPECT_EQ(voiced->soundEventVoices.at("custom"), DuziThemeKind::dial); // keys are not checked

    // One fault per document, so a failure points at a single rule. The voice entries fail by
    // type, the placement, activation, icon colour and preset entries by name.
    for (const char* bad : {R"({"placement":"corner"})", R"({"activation":"hover"})", R"({"iconColour":"sepia"})",
                            R"({"soundVoice":4})", R"({"soundEventVoices":{"open":true}})",
                            R"({"soundEventVoices":["halo"]})", R"({"appearance":{"theme":5}})",
                            R"({"motion":{"preset":"brisk"}})"}) {
        auto c = decode(bad);
        EXPECT_FALSE(c.ok()) << bad;
        if (!c.ok()) {
            EXPECT_FALSE(c.error().message.empty());
        }
    }
}

// One bad member refuses the whole document instead of falling back to that member's default.
// Nothing is converted: "1" is no number, 0 is no boolean and true is no volume. The last case,
// 1e999, is well-formed JSON but too large for a double.
TEST(DuziConfiguration, WrongTypesFailTheWholeDocument)
{
    for (const char* bad : {R"({"groups":{}})", R"({"groups":[3]})", R"({"scale":"1"})", R"({"showsLabels":"yes"})",
                            R"({"playsSounds":0})", R"({"soundVolume":true})", R"({"usesAppIcons":[]})",
                            R"({"appearance":[]})", R"({"motion":"standard"})", "[]", "\"configuration\"", "",
                            "{", R"({"scale":1e999})"})
        EXPECT_FALSE(decode(bad).ok()) << bad;
}

// Only id and name are required of a ring. Without layers it gets one layer of eight placeholders,
// since a ring is meant to have at least one layer after reading.
TEST(DuziGroup, RingWithOnlyIdAndNameGetsItsDefaults)
{
    auto c = decode(R"({"groups":[)" + ring() + "]}");
    ASSERT_TRUE(c.ok()) << c.error().message;
    ASSERT_EQ(c->groups.size(), 1u);
    const DuziGroup& g = c->groups[0];
    EXPECT_EQ(g.id.toString(), kRingId);
    EXPECT_EQ(g.name, "Main");
    EXPECT_EQ(g.symbol, "circle.grid.cross.fill");
    EXPECT_EQ(g.tint, DuziTint::white);
    EXPECT_EQ(g.tintCustom, "#7AA2FF");
    EXPECT_TRUE(g.hasShortcut);
    EXPECT_FALSE(g.symbolIsUserChosen);
    EXPECT_FALSE(g.identityPosition);
    EXPECT_FALSE(g.appearanceOverride);
    EXPECT_FALSE(g.mouseButton || g.hidButton || g.keystroke || g.globalKeystroke || g.appKeystroke ||
                 g.appMouseButton || g.appHidButton || g.globalMouseButton || g.globalHidButton);
    ASSERT_EQ(g.layers.size(), 1u);
    ASSERT_EQ(g.layers[0].slots.size(), 8u);
    // A set drops duplicates, so eight entries at the end prove that the eight placeholders have
    // different identities.
    std::set<Uuid> ids;
    for (const DuziAction& slot : g.layers[0].slots) {
        EXPECT_EQ(slot.kind, DuziActionKind::empty);
        ids.insert(slot.id);
    }
    EXPECT_EQ(ids.size(), 8u);
    // Placeholders do not count as configured, so a fresh ring reports zero.
    EXPECT_EQ(g.configuredCount(), 0u);
}

// The list of layers is filled in when empty, but the slots inside a layer are not: a layer stored
// with 0, 1 or 20 slots keeps exactly that many and is neither padded nor cut to eight.
TEST(DuziGroup, LayersAreKeptAsStoredExceptAnEmptyList)
{
    auto empty = decode(R"({"groups":[)" + ring(R"(,"layers":[])") + "]}");
    ASSERT_TRUE(empty.ok());
    ASSERT_EQ(empty->groups[0].layers.size(), 1u);
    EXPECT_EQ(empty->groups[0].layers[0].slots.size(), 8u);

    for (std::size_t count : {0u, 1u, 20u}) {
        // Written by toJson and pasted in as text, so the layer passes through the same form a
        // stored document has.
        Json layer = toJson(DuziLayer::empty(count));
        auto c = decode(R"({"groups":[)" + ring(R"(,"layers":[)" + layer.dump() + "]") + "]}");
        ASSERT_TRUE(c.ok());
        EXPECT_EQ(c->groups[0].layers[0].slots.size(), count);
    }
}

TEST(DuziGroup, MissingOrMalformedRequiredKeysFail)
{
    // Each entry breaks one rule: a required key that is missing, null or of the wrong type, an
    // unknown tint, a fraction where a whole number belongs, or a nested object without all its
    // keys. The last one repeats "name", and the later value counts, so the text one byte over
    // kShortTextBytes is what gets refused.
    const std::string bad[] = {
        R"({"groups":[{"name":"Main"}]})",
        std::string(R"({"groups":[{"id":")") + kRingId + R"("}]})",
        std::string(R"({"groups":[{"id":")") + kRingId + R"(","name":null}]})",
        R"({"groups":[{"id":"not-a-uuid","name":"Main"}]})",
        R"({"groups":[{"id":17,"name":"Main"}]})",
        R"({"groups":[)" + ring(R"(,"layers":[{}])") + "]}",
        R"({"groups":[)" + ring(R"(,"layers":[{"slots":{}}])") + "]}",
        R"({"groups":[)" + ring(R"(,"tint":"mauve")") + "]}",
        R"({"groups":[)" + ring(R"(,"mouseButton":2.5)") + "]}",
        R"({"groups":[)" + ring(R"(,"identityPosition":"1")") + "]}",
        R"({"groups":[)" + ring(R"(,"keystroke":{"keyCode":1})") + "]}",
        R"({"groups":[)" + ring(R"(,"hidButton":{"usagePage":1,"usage":2})") + "]}",
        R"({"groups":[)" + ring(R"(,"appearanceOverride":{"symbolTint":"mauve"})") + "]}",
        R"({"groups":[)" + ring(R"(,"name":")" + std::string(kShortTextBytes + 1, 'x') + "\"") + "]}",
    };
    for (const std::string& text : bad) {
        auto c = decode(text);
        // Prints just the first 200 characters, because the case with the overlong name would
        // flood the output.
        EXPECT_FALSE(c.ok()) << text.substr(0, 200);
        if (!c.ok()) {
            EXPECT_FALSE(c.error().message.empty());
        }
    }
    // Null in an optional key counts as missing.
    EXPECT_TRUE(decode(R"({"groups":[)" + ring(R"(,"symbol":null,"mouseButton":null,"layers":null)") + "]}").ok());
}

// An unset optional is left out altogether, not written as null. The plain ring therefore has 8
// keys, and the 11 optionals set further down bring it to 19, each in its place between the
// others.
TEST(DuziGroup, OptionalKeysAreWrittenOnlyWhenPresentInFieldOrder)
{
    DuziGroup plain;
    plain.id = *Uuid::parse(kRingId);
    plain.name = "Main";
    // Set to false to show that the two booleans are written whatever their value; only unset
    // optionals disappear.
    plain.hasShortcut = false;
    plain.layers.push_back(DuziLayer::empty(2));
    EXPECT_EQ(keysOf(toJson(plain)), (std::vector<std::string>{"id", "name", "symbol", "tint", "tintCustom", "layers",
                                                                 "hasShortcut", "symbolIsUserChosen"}));
    EXPECT_EQ(toJson(plain)["id"], kRingId);

    DuziGroup full = plain;
    full.appearanceOverride = DuziAppearance::standard(DuziThemeKind::dial);
    full.mouseButton = 3;
    full.hidButton = DuziHIDSignature{12, 3, "Pad"};
    full.keystroke = DuziKeystroke{49, 0x100000};
    full.globalKeystroke = DuziKeystroke{12, 0x40000};
    full.appKeystroke = DuziKeystroke{0, 0x80000};
    full.appMouseButton = 4;
    full.appHidButton = DuziHIDSignature{1, 2, "Mouse"};
    full.globalMouseButton = 5;
    // An empty name still makes a signature that is present, so its key has to be written.
    full.globalHidButton = DuziHIDSignature{9, 9, ""};
    full.identityPosition = 2;
    EXPECT_EQ(keysOf(toJson(full)),
              (std::vector<std::string>{"id", "name", "symbol", "tint", "tintCustom", "layers", "appearanceOverride",
                                        "hasShortcut", "mouseButton", "hidButton", "keystroke", "globalKeystroke",
                                        "appKeystroke", "appMouseButton", "appHidButton", "globalMouseButton",
                                        "globalHidButton", "symbolIsUserChosen", "identityPosition"}));
}

TEST(DuziGroup, ComputedProperties)
{
    DuziGroup g;
    g.id = *Uuid::parse(kRingId);
    // The shortcut name is "duzi-" followed by the first eight hex digits of the id in lower case,
    // 5 + 8 = 13 characters. The loop checks that shape for random ids too, where a dropped
    // leading zero would show as a shorter name.
    EXPECT_EQ(g.shortcutID(), "duzi-7a3f09c2");
    for (int i = 0; i < 50; ++i) {
        g.id = Uuid::random();
        const std::string id = g.shortcutID();
        ASSERT_EQ(id.size(), 13u);
        EXPECT_EQ(id.substr(0, 5), "duzi-");
        // The casts matter because the character functions are undefined for negative values,
        // which a plain char can hold.
        EXPECT_TRUE(std::all_of(id.begin() + 5, id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); })) << id;
    }

    // The host's shortcut is used when the ring has a shortcut but no keystroke of its own.
    // Setting a keystroke turns it off, and so does clearing hasShortcut.
    g.hasShortcut = true;
    EXPECT_TRUE(g.usesHostShortcut());
    g.keystroke = DuziKeystroke{12, 0x100000};
    EXPECT_FALSE(g.usesHostShortcut());
    g.keystroke.reset();
    g.hasShortcut = false;
    EXPECT_FALSE(g.usesHostShortcut());

    // No tint gives no colour at all, which callers must tell apart from white.
    g.tint = DuziTint::none;
    EXPECT_FALSE(g.tintColor());
    g.tint = DuziTint::custom;
    g.tintCustom = "  #FF0000\n";
    EXPECT_EQ(g.tintColor(), (Rgba{1, 0, 0, 1}));
    // Text that is not a colour falls back to a fixed blue instead of none. It is the default
    // #7AA2FF in rounded form: 122/255 is about 0.48 and 162/255 about 0.64.
    g.tintCustom = "#XYZ";
    EXPECT_EQ(g.tintColor(), (Rgba{0.48, 0.64, 1.0, 1.0}));
    g.tint = DuziTint::white;
    EXPECT_EQ(g.tintColor(), (Rgba{1, 1, 1, 1}));

    // Five slots over two layers, one filled in each, so a result of 2 shows that the count covers
    // more than the first layer.
    g.layers = {DuziLayer::empty(3), DuziLayer::empty(2)};
    g.layers[0].slots[1].kind = DuziActionKind::app;
    g.layers[1].slots[0].kind = DuziActionKind::lockScreen;
    EXPECT_EQ(g.configuredCount(), 2u);
}

// A layer on its own is stricter than a ring: its "slots" key must be there and must not be null,
// whereas a ring without "layers" is filled in.
TEST(DuziLayer, EmptyLayersHaveDistinctPlaceholders)
{
    EXPECT_TRUE(DuziLayer::empty(0).slots.empty());
    const DuziLayer six = DuziLayer::empty(6);
    ASSERT_EQ(six.slots.size(), 6u);
    std::set<Uuid> ids;
    for (const DuziAction& slot : six.slots) {
        EXPECT_EQ(slot.kind, DuziActionKind::empty);
        ids.insert(slot.id);
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_FALSE(fromJson<DuziLayer>(Json::object()).ok());
    EXPECT_FALSE(fromJson<DuziLayer>(Json{{"slots", nullptr}}).ok());
}

// JSON has no notation for NaN or the infinities, so writing gives no text at all instead of a
// document that could not be read back. The number is placed at four depths, from a top-level
// field down to a ring's own look, to show that the check reaches them.
TEST(DuziConfiguration, NumbersJsonCannotCarryAreRefusedOnWriting)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double number : bad) {
        DuziConfiguration scaled;
        scaled.scale = number;
        EXPECT_FALSE(encodeConfigurationText(scaled));
        DuziConfiguration looked;
        looked.appearance.glass = number;
        EXPECT_FALSE(encodeConfigurationText(looked));
        DuziConfiguration moved;
        moved.motion.caption.duration = number;
        EXPECT_FALSE(encodeConfigurationText(moved));
        DuziConfiguration ringed;
        DuziGroup group;
        group.layers.push_back(DuziLayer::empty(2));
        group.appearanceOverride = DuziAppearance::standard();
        group.appearanceOverride->prismHue = number;
        ringed.groups.push_back(group);
        EXPECT_FALSE(encodeConfigurationText(ringed));
    }
    // The counterpart: default values do encode, so the refusals above are not simply an encoder
    // that fails every time.
    EXPECT_TRUE(encodeConfigurationText(DuziConfiguration{}));
}

TEST(DuziConfiguration, SoundEventVoicesAreBounded)
{
    Json voices = Json::object();
    // The <= makes one entry more than the maximum, which must be refused and not cut down.
    // Erasing "e0" then leaves exactly the maximum, which is still allowed.
    for (std::size_t i = 0; i <= DuziConfiguration::maximumSoundEventVoices; ++i) voices["e" + std::to_string(i)] = "halo";
    EXPECT_FALSE(fromJson<DuziConfiguration>(Json{{"soundEventVoices", voices}}).ok());
    voices.erase("e0");
    EXPECT_TRUE(fromJson<DuziConfiguration>(Json{{"soundEventVoices", voices}}).ok());
}

TEST(DuziConfiguration, GeneratedConfigurationsRoundTripInAnyKeyOrder)
{
    // A fixed seed, with one engine for all rounds, makes the 150 configurations differ from each
    // other while a failing one can be produced again.
    std::mt19937_64 rng(101);
    for (int i = 0; i < 150; ++i) {
        const DuziConfiguration configuration = testing::randomConfiguration(rng);
        auto text = encodeConfigurationText(configuration);
        ASSERT_TRUE(text);
        auto back = decodeConfigurationText(*text);
        ASSERT_TRUE(back.ok()) << back.error().message;
        ASSERT_EQ(*back, configuration) << *text;
        // Equal values must hash alike, or an unordered container would miss one that had been
        // stored and read back.
        ASSERT_EQ(std::hash<DuziConfiguration>{}(*back), std::hash<DuziConfiguration>{}(configuration));
        // Encoding again gives the same text, and reading the members in another order the same value.
        ASSERT_EQ(encodeConfigurationText(*back), text);
        // Starts from the JSON tree, not the text, so the changed member order is the only
        // difference from ordinary reading.
        auto shuffled = fromJson<DuziConfiguration>(reversed(toJson(configuration)));
        ASSERT_TRUE(shuffled.ok());
        ASSERT_EQ(*shuffled, configuration);
    }
}

TEST(DuziConfiguration, EqualityAndHashCoverNestedFields)
{
    std::mt19937_64 rng(7);
    DuziConfiguration base = testing::sizedConfiguration(2, 2, 3, 7);
    const std::size_t baseHash = std::hash<DuziConfiguration>{}(base);
    // Six copies, each changed in one area below, so a field left out of the comparison or the
    // hash shows up under its own index.
    std::vector<DuziConfiguration> variants(6, base);
    // The last slot of the last layer of the last ring, given the sizes 2, 2 and 3: a walk that
    // stops early would miss it.
    variants[0].groups[1].layers[1].slots[2].title += "x";
    // The base may or may not have a look here, so it is dropped and built afresh before one field
    // is set.
    variants[1].groups[0].appearanceOverride = std::nullopt;
    variants[1].groups[0].appearanceOverride.emplace();
    variants[1].groups[0].appearanceOverride->opacity = 0.123;
    variants[2].motion.setTuning({false, 1, 1, 1}, DuziThemeKind::ceramic);
    variants[3].appearance.lookLights["magnet"] = "#010203";
    variants[4].soundEventVoices["close"] = DuziThemeKind::solaris;
    variants[5].groups.pop_back();
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_NE(variants[i], base) << i;
        EXPECT_NE(std::hash<DuziConfiguration>{}(variants[i]), baseHash) << i;
    }
    // 0.0 and -0.0 compare equal although their bits differ, so the hash has to treat them as one
    // value; hashing the raw bytes would break that.
    DuziConfiguration zero = base;
    DuziConfiguration negativeZero = base;
    zero.scale = 0.0;
    negativeZero.scale = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<DuziConfiguration>{}(zero), std::hash<DuziConfiguration>{}(negativeZero));
}

} // namespace
} // namespace vorn
