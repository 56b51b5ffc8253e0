#include "model/DuziAppearance.h"
#include "model/json/DuziJsonFields.h"

#include "ConfigurationGenerators.h"
#include "ConfigurationPrinters.h"
#include "model/json/DuziAppearanceJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziAppearance read(const std::string& text)
{
    auto json = parseJson(text);
    EXPECT_TRUE(json.ok()) << text;
    auto decoded = fromJson<DuziAppearance>(*json);
    EXPECT_TRUE(decoded.ok()) << text << ": " << (decoded.ok() ? "" : decoded.error().message);
    return decoded.ok() ? *decoded : DuziAppearance{};
}

bool unreadable(const std::string& text)
{
    auto json = parseJson(text);
    return json.ok() && !fromJson<DuziAppearance>(*json).ok();
}

TEST(DuziThemeKind, DesignsInOrderWithTheirTraits)
{
    const auto designs = duziAllCases<DuziThemeKind>();
    ASSERT_EQ(designs.size(), 8u);
    EXPECT_EQ(duziCaseName(designs[0]), "original");
    EXPECT_EQ(duziCaseName(designs[7]), "solaris");

    struct Row { DuziThemeKind design; std::string_view title; DuziSlotShapeKind shape; double glyph; bool disc, room, names; };
    using enum DuziThemeKind;
    using enum DuziSlotShapeKind;
    const Row rows[] = {
        {original, "Original", sector, 1.0, true, true, true},   {chrome, "Chrome", sector, 1.0, true, true, true},
        {obsidian, "Obsidian", lozenge, 0.8, true, false, false}, {ceramic, "Ceramic", bare, 0.92, true, false, true},
        {halo, "Halo", capsule, 0.66, false, false, false},      {console, "Console", sector, 0.85, true, true, true},
        {dial, "Dial", sector, 1.0, false, true, true},          {solaris, "Solaris", lozenge, 1.0, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(duziCaseName(row.design));
        EXPECT_EQ(title(row.design), row.title);
        EXPECT_EQ(slotShape(row.design), row.shape);
        EXPECT_EQ(glyphScale(row.design), row.glyph);
        EXPECT_EQ(hasDisc(row.design), row.disc);
        EXPECT_EQ(hasRoomForNames(row.design), row.room);
        EXPECT_EQ(hasNamesOption(row.design), row.names);
        EXPECT_FALSE(labelsEverySlot(row.design));
        EXPECT_FALSE(summary(row.design).empty());
    }
}

TEST(DuziAppearance, LenientAndStrictNames)
{
    EXPECT_EQ(duziThemeKindLenient("neon"), DuziThemeKind::original);
    EXPECT_EQ(duziThemeKindLenient("Chrome"), DuziThemeKind::original); // names are case-sensitive
    EXPECT_EQ(duziCaseLenient<DuziHoverLook>("sparkle"), DuziHoverLook::glow);
    EXPECT_EQ(duziCaseLenient<DuziGlowColour>("mauve"), DuziGlowColour::slot);
    EXPECT_EQ(duziCaseLenient<DuziPalette>("sepia"), DuziPalette::automatic);
    EXPECT_EQ(duziCaseLenient<DuziPalette>("auto"), DuziPalette::automatic);
    EXPECT_EQ(duziCaseLenient<DuziGlowColour>("teal"), DuziGlowColour::teal);
    static_assert(duziCaseLenient<DuziHoverLook>("magnet") == DuziHoverLook::magnet);
    EXPECT_EQ(duziCaseName(DuziPalette::automatic), "auto");
    EXPECT_EQ(duziCaseNamed<DuziSlotShapeKind>("pebble"), DuziSlotShapeKind::pebble);
    EXPECT_EQ(duziCaseNamed<DuziSlotShapeKind>("round"), std::nullopt);
    EXPECT_EQ(tint(DuziGlowColour::slot), std::nullopt);
    EXPECT_EQ(tint(DuziGlowColour::custom), std::nullopt);
    EXPECT_EQ(tint(DuziGlowColour::ink), DuziTint::none);
    EXPECT_EQ(tint(DuziGlowColour::teal), DuziTint::teal);
    EXPECT_EQ(title(DuziGlowColour::custom), "Custom…");
    EXPECT_EQ(pickerTitle(DuziHoverLook::gem), "Edge");
    EXPECT_EQ(title(DuziGlassKind::liquid), "Liquid Glass");
}

TEST(DuziAppearance, EmptyObjectReadsAsStandardWithOlderLiquidTransparency)
{
    DuziAppearance expected = DuziAppearance::standard();
    expected.liquidTransparency = 0.5;
    EXPECT_EQ(read("{}"), expected);
    EXPECT_EQ(DuziAppearance::standard(DuziThemeKind::original), DuziAppearance::standard());
}

TEST(DuziAppearance, MissingAndUnknownNamesReadTheirOwnWay)
{
    // A missing light colour is blue; an unknown one is the slot's own colour.
    const DuziAppearance a = read(R"({"theme":"neon","palette":"sepia","glowColour":"mauve","hoverLook":"sparkle"})");
    EXPECT_EQ(a.theme, DuziThemeKind::original);
    EXPECT_EQ(a.palette, DuziPalette::automatic);
    EXPECT_EQ(a.glowColour, DuziGlowColour::slot);
    EXPECT_EQ(a.pointerColour, DuziGlowColour::blue);
    EXPECT_EQ(a.hoverLook, DuziHoverLook::glow);
    // Nulls count as missing.
    EXPECT_EQ(read(R"({"glowColour":null,"glass":null,"showsSlotLabels":null})"), read("{}"));
}

TEST(DuziAppearance, OlderLiquidDesignTurnsTheFrostOn)
{
    EXPECT_TRUE(read(R"({"theme":"liquid"})").liquidGlass);
    EXPECT_EQ(read(R"({"theme":"liquid"})").theme, DuziThemeKind::original);
    EXPECT_FALSE(read(R"({"theme":"liquid","liquidGlass":false})").liquidGlass);
    EXPECT_FALSE(read(R"({"theme":"halo"})").liquidGlass);
}

TEST(DuziAppearance, ChromeHasNoPlainGlow)
{
    EXPECT_EQ(read(R"({"theme":"chrome","hoverLook":"glow"})").hoverLook, DuziHoverLook::gem);
    EXPECT_EQ(read(R"({"theme":"chrome"})").hoverLook, DuziHoverLook::gem);
    EXPECT_EQ(read(R"({"theme":"chrome","hoverLook":"prism"})").hoverLook, DuziHoverLook::prism);
    EXPECT_EQ(read(R"({"theme":"halo"})").hoverLook, DuziHoverLook::glow);
}

TEST(DuziAppearance, WrongTypesAndStrictNamesMakeItUnreadable)
{
    for (const char* text : {
             R"({"theme":3})", R"({"glowColour":true})", R"({"hoverLook":[]})", R"({"palette":{}})",
             R"({"glass":"0.5"})", R"({"liquidGlass":1})", R"({"showsSlotLabels":"yes"})",
             R"({"symbolTint":"mauve"})", R"({"symbolTint":2})", R"({"lookLights":[]})",
             R"({"lookLights":{"gem":4}})", R"({"pointerCustom":12})", "[]", "null"}) {
        EXPECT_TRUE(unreadable(text)) << text;
    }
}

TEST(DuziAppearance, StoredTextsAndLookLightsAreBounded)
{
    Json lights = Json::object();
    for (std::size_t i = 0; i <= DuziAppearance::maximumLookLights; ++i) lights["look" + std::to_string(i)] = "ink";
    EXPECT_FALSE(fromJson<DuziAppearance>(Json{{"lookLights", lights}}).ok());
    lights.erase("look0");
    EXPECT_TRUE(fromJson<DuziAppearance>(Json{{"lookLights", lights}}).ok());

    const std::string huge(kShortTextBytes + 1, 'A');
    EXPECT_FALSE(fromJson<DuziAppearance>(Json{{"glowCustom", huge}}).ok());
    EXPECT_FALSE(fromJson<DuziAppearance>(Json{{"lookLights", {{"gem", huge}}}}).ok());
    EXPECT_FALSE(fromJson<DuziAppearance>(Json{{"lookLights", {{huge, "gem"}}}}).ok());
}

TEST(DuziAppearance, WritesEveryKeyInFieldOrder)
{
    const std::vector<std::string> expected{
        "theme", "palette", "liquidGlass", "trueLiquidGlass", "labelScale", "symbolScale", "glass",
        "frostTransparency", "liquidTransparency", "opacity", "edgeFade", "hoverGloss", "centreSize",
        "centreGlass", "windowGlass", "groupGlass", "groupGap", "pointerLight", "pointerColour", "pointerCustom",
        "consoleLight", "dialMarker", "solarisSun", "solarisLight", "solarisGilded", "pointerSize", "glowSize",
        "glowSpread", "prismHue", "lookLights", "glowColour", "glowCustom", "pointerColourMatchesGlow",
        "groupMatchesDuzi", "symbolTint", "hoverLook"};
    std::vector<std::string> keys;
    const Json standard = toJson(DuziAppearance::standard());
    for (const auto& [key, value] : standard.items()) keys.push_back(key);
    EXPECT_EQ(keys, expected); // showsSlotLabels left out while absent

    DuziAppearance labelled;
    labelled.showsSlotLabels = false;
    const Json json = toJson(labelled);
    ASSERT_EQ(json.size(), 37u);
    EXPECT_EQ(std::next(json.begin()).key(), "showsSlotLabels");
    EXPECT_EQ(json["palette"], "auto");
}

TEST(DuziAppearance, PerDesignDefaults)
{
    struct Row { DuziThemeKind design; double glass, edgeFade, hoverGloss, centreSize, centreGlass; DuziGlowColour lights; DuziHoverLook look; };
    using enum DuziThemeKind;
    using enum DuziGlowColour;
    const Row rows[] = {
        {original, 0.55, 0.0, 0.6, 0.78, 0.45, blue, DuziHoverLook::glow},
        {chrome, 0.82, 0.0, 0.85, 1.3, 1.0, white, DuziHoverLook::gem},
        {obsidian, 0.72, 0.12, 0.8, 0.8, 0.7, blue, DuziHoverLook::glow},
        {ceramic, 0.5, 0.3, 0.35, 1.15, 0.55, blue, DuziHoverLook::glow},
        {halo, 0.1, 0.0, 1.0, 1.3, 0.85, blue, DuziHoverLook::glow},
        {console, 0.88, 0.0, 0.6, 1.2, 1.0, blue, DuziHoverLook::glow},
        {dial, 0.78, 0.0, 0.55, 0.95, 1.0, blue, DuziHoverLook::glow},
        {solaris, 0.55, 0.0, 0.6, 0.5, 0.45, custom, DuziHoverLook::glow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(duziCaseName(row.design));
        const DuziAppearance a = DuziAppearance::standard(row.design);
        EXPECT_EQ(a.theme, row.design);
        EXPECT_EQ(a.glass, row.glass);
        EXPECT_EQ(a.edgeFade, row.edgeFade);
        EXPECT_EQ(a.hoverGloss, row.hoverGloss);
        EXPECT_EQ(a.centreSize, row.centreSize);
        EXPECT_EQ(a.centreGlass, row.centreGlass);
        EXPECT_EQ(a.glowColour, row.lights);
        EXPECT_EQ(a.pointerColour, row.lights);
        EXPECT_EQ(a.hoverLook, row.look);
        EXPECT_EQ(a.solarisGilded, row.design == solaris);
        EXPECT_EQ(a.pointerCustom, row.design == solaris ? "#D9923A" : "#000FFF");
        EXPECT_EQ(a.glowCustom, row.design == solaris ? "#FFC76E" : "#000FFF");
        // The shared values.
        EXPECT_EQ(a.liquidTransparency, 0.85);
        EXPECT_EQ(a.windowGlass, 0.5);
        EXPECT_EQ(a.consoleLight, DuziAppearance::defaultConsoleLight);
        EXPECT_EQ(a.symbolTint, DuziTint::white);
        EXPECT_TRUE(a.lookLights.empty());
    }
    EXPECT_EQ(DuziAppearance::defaultLiquidTransparency(DuziPalette::light), 0.5);
    EXPECT_EQ(DuziAppearance::defaultLiquidTransparency(DuziPalette::metalV2), 0.5);
    EXPECT_EQ(DuziAppearance::defaultLiquidTransparency(DuziPalette::dark), 0.85);
}

TEST(DuziAppearance, SwitchingBetweenOriginalAndChromeTradesBlueForWhite)
{
    const DuziAppearance chrome = DuziAppearance::standard().switchingDesign(DuziThemeKind::chrome);
    EXPECT_EQ(chrome.glowColour, DuziGlowColour::white);
    EXPECT_EQ(chrome.pointerColour, DuziGlowColour::white);
    EXPECT_EQ(chrome.hoverLook, DuziHoverLook::gem);
    EXPECT_EQ(chrome.glass, 0.82);
    EXPECT_EQ(chrome.switchingDesign(DuziThemeKind::original), DuziAppearance::standard());

    DuziAppearance pink = DuziAppearance::standard();
    pink.glowColour = DuziGlowColour::pink;
    EXPECT_EQ(pink.switchingDesign(DuziThemeKind::chrome).glowColour, DuziGlowColour::pink);
    EXPECT_EQ(pink.switchingDesign(DuziThemeKind::chrome).pointerColour, DuziGlowColour::blue);
}

TEST(DuziAppearance, SwitchingKeepsTheUsersChoicesAndTakesTheDesigns)
{
    DuziAppearance mine = DuziAppearance::standard(DuziThemeKind::halo);
    mine.labelScale = 1.7;
    mine.groupGlass = 0.2;
    mine.lookLights["gem"] = "#123456";
    mine.showsSlotLabels = true;
    mine.edgeFade = 0.9;
    mine.windowGlass = 0.1;
    mine.consoleLight = "#000000";
    mine.trueLiquidGlass = true;
    mine.liquidGlass = true;
    const DuziAppearance dial = mine.switchingDesign(DuziThemeKind::dial);
    EXPECT_EQ(dial.labelScale, 1.7);
    EXPECT_EQ(dial.groupGlass, 0.2);
    EXPECT_EQ(dial.lookLights, mine.lookLights);
    EXPECT_EQ(dial.showsSlotLabels, true);
    EXPECT_EQ(dial.edgeFade, 0.0);
    EXPECT_EQ(dial.windowGlass, 0.5);
    EXPECT_EQ(dial.consoleLight, "#FFB545");
    EXPECT_EQ(dial.glass, 0.78);
    EXPECT_TRUE(dial.trueLiquidGlass);
    EXPECT_FALSE(dial.liquidGlass); // the two materials never stay on together
}

TEST(DuziAppearance, SwitchingToAndFromSolaris)
{
    DuziAppearance metal = DuziAppearance::standard();
    metal.palette = DuziPalette::metalV2;
    const DuziAppearance solaris = metal.switchingDesign(DuziThemeKind::solaris);
    EXPECT_EQ(solaris.palette, DuziPalette::automatic);
    EXPECT_TRUE(solaris.solarisGilded); // from a plain design
    EXPECT_EQ(solaris.glowColour, DuziGlowColour::custom);
    EXPECT_EQ(solaris.glowCustom, "#FFC76E");
    EXPECT_EQ(solaris.pointerCustom, "#D9923A");

    DuziAppearance frost = DuziAppearance::standard();
    frost.liquidGlass = true;
    EXPECT_FALSE(frost.switchingDesign(DuziThemeKind::solaris).solarisGilded);
    DuziAppearance liquid = DuziAppearance::standard();
    liquid.trueLiquidGlass = true;
    EXPECT_FALSE(liquid.switchingDesign(DuziThemeKind::solaris).solarisGilded);

    // Leaving solaris with its own colours gives the new design's; changed colours stay.
    EXPECT_EQ(solaris.switchingDesign(DuziThemeKind::obsidian).glowColour, DuziGlowColour::blue);
    EXPECT_FALSE(solaris.switchingDesign(DuziThemeKind::obsidian).solarisGilded);
    DuziAppearance changed = solaris;
    changed.glowCustom = "#00FF00";
    const DuziAppearance obsidian = changed.switchingDesign(DuziThemeKind::obsidian);
    EXPECT_EQ(obsidian.glowColour, DuziGlowColour::custom);
    EXPECT_EQ(obsidian.glowCustom, "#00FF00");

    // Solaris to solaris keeps the gilding and returns to the solaris colours.
    changed.solarisGilded = false;
    const DuziAppearance again = changed.switchingDesign(DuziThemeKind::solaris);
    EXPECT_FALSE(again.solarisGilded);
    EXPECT_EQ(again.glowCustom, "#FFC76E");
}

TEST(DuziAppearance, DerivedValues)
{
    DuziAppearance a;
    for (auto [scale, points] : {std::pair{0.3, 4.44}, {1.0, 7.4}, {3.0, 14.8}}) {
        a.labelScale = scale;
        EXPECT_DOUBLE_EQ(a.labelPointSize(), points) << scale;
    }

    for (DuziGlassKind kind : duziAllCases<DuziGlassKind>()) {
        a.setGlassKind(kind);
        EXPECT_EQ(a.glassKind(), kind);
    }
    a.liquidGlass = true;
    a.trueLiquidGlass = true;
    EXPECT_EQ(a.glassKind(), DuziGlassKind::liquid);
    a.liquidTransparency = 0.3;
    a.frostTransparency = 0.9;
    EXPECT_EQ(a.materialTransparency(), 0.3);
    a.trueLiquidGlass = false;
    EXPECT_EQ(a.materialTransparency(), 0.9);

    DuziAppearance solaris = DuziAppearance::standard(DuziThemeKind::solaris);
    solaris.trueLiquidGlass = true;
    EXPECT_FALSE(solaris.showsCentreGlass());
    EXPECT_TRUE(DuziAppearance::standard(DuziThemeKind::chrome).showsCentreGlass());
    EXPECT_FALSE(DuziAppearance::standard(DuziThemeKind::halo).showsCentreGlass());
    DuziAppearance frostedHalo = DuziAppearance::standard(DuziThemeKind::halo);
    frostedHalo.liquidGlass = true;
    EXPECT_TRUE(frostedHalo.showsCentreGlass());

    EXPECT_TRUE(DuziAppearance::standard(DuziThemeKind::dial).showsEdgeFade());
    EXPECT_FALSE(DuziAppearance::standard(DuziThemeKind::halo).showsEdgeFade());
    EXPECT_FALSE(DuziAppearance::standard(DuziThemeKind::ceramic).showsEdgeFade());
    DuziAppearance metalCeramic = DuziAppearance::standard(DuziThemeKind::ceramic);
    metalCeramic.palette = DuziPalette::metalV2;
    EXPECT_TRUE(metalCeramic.showsEdgeFade());
    metalCeramic.liquidGlass = true;
    EXPECT_FALSE(metalCeramic.showsEdgeFade());

    DuziAppearance names = DuziAppearance::standard(DuziThemeKind::ceramic);
    EXPECT_FALSE(names.namesEverySlot());
    names.showsSlotLabels = true;
    EXPECT_TRUE(names.namesEverySlot());
    names.theme = DuziThemeKind::halo;
    EXPECT_FALSE(names.namesEverySlot());
}

TEST(DuziAppearance, GeneratedLooksRoundTripWithEqualHashes)
{
    std::mt19937_64 rng(105);
    for (int i = 0; i < 300; ++i) {
        const DuziAppearance look = testing::randomAppearance(rng);
        auto text = dumpJson(toJson(look));
        ASSERT_TRUE(text);
        auto json = parseJson(*text);
        ASSERT_TRUE(json.ok());
        auto back = fromJson<DuziAppearance>(*json);
        ASSERT_TRUE(back.ok()) << back.error().message;
        ASSERT_EQ(*back, look) << *text;
        ASSERT_EQ(std::hash<DuziAppearance>{}(*back), std::hash<DuziAppearance>{}(look));
    }
}

} // namespace
} // namespace vorn
