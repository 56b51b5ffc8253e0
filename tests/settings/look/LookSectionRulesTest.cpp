#include "FakeSettingsController.h"

#include "model/DuziMotionSettings.h"
#include "settings/look/DuziDesignColourRow.h"
#include "settings/look/DuziEffectsRules.h"
#include "settings/look/DuziHoverLookRules.h"
#include "settings/look/DuziLayoutRules.h"
#include "settings/look/DuziMaterialChoice.h"
#include "settings/look/DuziOpeningTuning.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziAppearance lookOf(DuziThemeKind design) { return DuziAppearance::standard().switchingDesign(design); }

TEST(Material, ReadTable)
{
    struct Case {
        DuziThemeKind design;
        bool gilded, frost, liquid;
        DuziMaterialChoice reads;
    };
    const Case cases[] = {
        {DuziThemeKind::solaris, true, false, false, DuziMaterialChoice::gilded},
        {DuziThemeKind::solaris, true, true, false, DuziMaterialChoice::frost}, // glass wins over sunlit
        {DuziThemeKind::solaris, true, false, true, DuziMaterialChoice::liquid},
        {DuziThemeKind::original, true, false, false, DuziMaterialChoice::plain}, // sunlit is Solaris's alone
        {DuziThemeKind::chrome, false, true, true, DuziMaterialChoice::liquid},
        {DuziThemeKind::chrome, false, false, false, DuziMaterialChoice::plain},
    };
    for (const Case& c : cases) {
        DuziAppearance look = lookOf(c.design);
        look.solarisGilded = c.gilded;
        look.liquidGlass = c.frost;
        look.trueLiquidGlass = c.liquid;
        EXPECT_EQ(readMaterial(look), c.reads);
    }
    EXPECT_EQ(materialOptions(lookOf(DuziThemeKind::solaris)).size(), 4u);
    EXPECT_EQ(materialOptions(lookOf(DuziThemeKind::solaris)).front(), DuziMaterialChoice::gilded);
    EXPECT_EQ(materialOptions(lookOf(DuziThemeKind::dial)).size(), 3u);
}

TEST(Material, WriteTableAndTransparencySlider)
{
    for (DuziMaterialChoice choice : {DuziMaterialChoice::gilded, DuziMaterialChoice::plain, DuziMaterialChoice::frost,
                                      DuziMaterialChoice::liquid}) {
        DuziAppearance look = lookOf(DuziThemeKind::solaris);
        look.solarisGilded = choice != DuziMaterialChoice::gilded;
        writeMaterial(look, choice);
        EXPECT_EQ(readMaterial(look), choice);
        EXPECT_EQ(look.solarisGilded, choice == DuziMaterialChoice::gilded);
    }
    DuziAppearance look = lookOf(DuziThemeKind::original);
    writeMaterial(look, DuziMaterialChoice::liquid);
    look.liquidTransparency = 0.33;
    EXPECT_EQ(materialTransparency(look).title, "Liquid transparency");
    writeMaterial(look, DuziMaterialChoice::frost);
    const DuziMaterialTransparency frost = materialTransparency(look);
    EXPECT_EQ(frost.title, "Frost transparency");
    EXPECT_EQ(frost.upper, 2);
    EXPECT_EQ(frost.field, &DuziAppearance::frostTransparency);
    EXPECT_EQ(look.liquidTransparency, 0.33);
    writeMaterial(look, DuziMaterialChoice::plain);
    EXPECT_FALSE(materialTransparency(look).shown);
}

TEST(Layout, VisibilityTable)
{
    struct Case {
        DuziThemeKind design;
        std::optional<bool> names;
        bool glass;
        bool showsNameEverySlot, nameOn, showsNameSize, showsMiddleGlass;
    };
    const Case cases[] = {
        {DuziThemeKind::original, true, false, true, true, true, false},
        {DuziThemeKind::original, std::nullopt, false, true, false, false, false},
        {DuziThemeKind::original, std::nullopt, true, true, false, false, true},
        {DuziThemeKind::obsidian, true, false, false, false, false, false},
        {DuziThemeKind::halo, true, false, false, false, false, false},
        {DuziThemeKind::solaris, true, true, false, false, false, false},
        {DuziThemeKind::chrome, false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        DuziAppearance look = lookOf(c.design);
        look.showsSlotLabels = c.names;
        look.liquidGlass = c.glass;
        SCOPED_TRACE(std::string(title(c.design)));
        EXPECT_EQ(DuziLayoutRules::showsNameEverySlot(look), c.showsNameEverySlot);
        EXPECT_EQ(DuziLayoutRules::nameEverySlotOn(look), c.nameOn);
        EXPECT_EQ(DuziLayoutRules::showsNameSize(look), c.showsNameSize);
        EXPECT_EQ(DuziLayoutRules::showsMiddleGlass(look), c.showsMiddleGlass);
    }
    DuziAppearance look;
    look.groupMatchesDuzi = true;
    EXPECT_FALSE(DuziLayoutRules::groupGlassEnabled(look));
    look.groupMatchesDuzi = false;
    EXPECT_TRUE(DuziLayoutRules::groupGlassEnabled(look));
}

TEST(Hover, SelectHoverLookRoundTripThroughLookLights)
{
    DuziAppearance look = lookOf(DuziThemeKind::original);
    look.hoverLook = DuziHoverLook::prism;
    for (const auto& change : DuziHoverLookRules::customChosen(look, "#123ABC")) change(look);
    DuziHoverLookRules::selectHoverLook(look, DuziHoverLook::focus);
    EXPECT_EQ(look.glowColour, DuziGlowColour::blue); // no entry yet
    EXPECT_EQ(look.lookLights.at("prism"), "#123ABC");
    look.glowColour = DuziGlowColour::teal;
    DuziHoverLookRules::selectHoverLook(look, DuziHoverLook::prism);
    EXPECT_EQ(look.glowColour, DuziGlowColour::custom);
    EXPECT_EQ(look.pointerColour, DuziGlowColour::custom);
    EXPECT_EQ(look.glowCustom, "#123ABC");
    EXPECT_EQ(look.pointerCustom, "#123ABC");
    DuziHoverLookRules::selectHoverLook(look, DuziHoverLook::focus);
    EXPECT_EQ(look.glowColour, DuziGlowColour::teal);
    // The same look again changes nothing, not even the remembered colours.
    const DuziAppearance before = look;
    DuziHoverLookRules::selectHoverLook(look, DuziHoverLook::focus);
    EXPECT_EQ(look, before);
    // A remembered text that is neither a code nor a colour's name brings back blue.
    look.lookLights["magnet"] = "mauve";
    DuziHoverLookRules::selectHoverLook(look, DuziHoverLook::magnet);
    EXPECT_EQ(look.glowColour, DuziGlowColour::blue);

    EXPECT_EQ(DuziHoverLookRules::options(DuziThemeKind::chrome).size(), 4u);
    DuziAppearance chrome = lookOf(DuziThemeKind::chrome);
    chrome.hoverLook = DuziHoverLook::glow;
    EXPECT_EQ(DuziHoverLookRules::shown(chrome), DuziHoverLook::gem);
}

TEST(Hover, LightSizeAndColourActions)
{
    DuziAppearance look;
    look.pointerLight = 0.8;
    look.hoverGloss = 0.2;
    EXPECT_EQ(DuziHoverLookRules::light(look), 0.8);
    DuziHoverLookRules::setLight(look, 0.3);
    EXPECT_EQ(look.pointerLight, 0.3);
    EXPECT_EQ(look.hoverGloss, 0.3);
    DuziHoverLookRules::setLightSize(look, 0.2);
    EXPECT_EQ(look.glowSize, 0.2);
    EXPECT_EQ(look.pointerSize, 0.3);

    look.glowColour = DuziGlowColour::custom;
    EXPECT_EQ(DuziHoverLookRules::customChosen(look, "#FF8800").size(), 1u);
    look.glowColour = DuziGlowColour::red;
    EXPECT_EQ(DuziHoverLookRules::customChosen(look, "#FF8800").size(), 2u);

    look.hoverLook = DuziHoverLook::prism;
    look.prismHue = 0.9;
    for (const auto& change : DuziHoverLookRules::defaultChosen(look)) change(look);
    EXPECT_EQ(look.glowColour, DuziGlowColour::blue);
    EXPECT_TRUE(look.pointerColourMatchesGlow);
    EXPECT_EQ(look.prismHue, 0.55);
    look.hoverLook = DuziHoverLook::gem;
    look.prismHue = 0.9;
    for (const auto& change : DuziHoverLookRules::defaultChosen(look)) change(look);
    EXPECT_EQ(look.prismHue, 0.9);
}

TEST(DesignColours, RowsAndResetVisibility)
{
    EXPECT_EQ(DuziDesignColourRow::rowsFor(DuziThemeKind::solaris).size(), 2u);
    EXPECT_EQ(DuziDesignColourRow::rowsFor(DuziThemeKind::original).size(), 0u);
    const DuziDesignColourRow console = DuziDesignColourRow::rowsFor(DuziThemeKind::console).at(0);
    DuziAppearance look = lookOf(DuziThemeKind::console);
    look.consoleLight = "#ffb545";
    EXPECT_TRUE(console.atDesignColour(look));
    look.consoleLight = "#FFB546";
    EXPECT_FALSE(console.atDesignColour(look));
    look.consoleLight = "#FFB54";
    EXPECT_FALSE(console.atDesignColour(look));
}

TEST(AnimationSection, SpeedEnablingAndCaption)
{
    EXPECT_NEAR(DuziOpeningTuning::lengthOf(3.0), 1.0 / 3, 1e-12);
    EXPECT_NEAR(DuziOpeningTuning::lengthOf(0.4), 2.5, 1e-12);
    EXPECT_NEAR(DuziOpeningTuning::speedOf(0.01), 10, 1e-12);
    EXPECT_NEAR(DuziOpeningTuning::speedOf(DuziOpeningTuning::lengthOf(1.7)), 1.7, 1e-12);
    struct Case {
        bool motion, design, switchOn, controls;
    };
    for (const Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false},
                         Case{false, false, false, false}}) {
        EXPECT_EQ(DuziOpeningTuning::switchEnabled(c.motion), c.switchOn);
        EXPECT_EQ(DuziOpeningTuning::controlsEnabled(c.motion, c.design), c.controls);
    }
    EXPECT_EQ(DuziOpeningTuning::switchCaption(true, DuziThemeKind::solaris), "Off, and Solaris is simply there.");
    EXPECT_EQ(DuziOpeningTuning::switchCaption(false, DuziThemeKind::solaris),
              "Animation is off for everything, under Effects.");
}

TEST(Effects, RolesMasterSwitchAndResets)
{
    const std::vector<DuziMotionRole> roles = DuziEffectsRules::roles();
    EXPECT_EQ(roles, (std::vector<DuziMotionRole>{DuziMotionRole::highlight, DuziMotionRole::iconLift, DuziMotionRole::caption,
                                                  DuziMotionRole::pointerLight, DuziMotionRole::windowPages}));
    EXPECT_EQ(DuziEffectsRules::roleCaption(DuziMotionRole::iconLift), "Icons rising under the pointer.");

    test::FakeSettingsController controller;
    DuziConfiguration c;
    c.motion.animation(DuziMotionRole::caption).isOn = false;
    controller.live.set(c);
    DuziEffectsRules::setMotionEnabled(controller, false);
    DuziEffectsRules::setMotionEnabled(controller, true);
    EXPECT_FALSE(controller.live.value().motion.animation(DuziMotionRole::caption).isOn); // roles keep their values
    EXPECT_TRUE(controller.live.value().motion.animation(DuziMotionRole::highlight).isOn);
    DuziEffectsRules::setMotionRole(controller, DuziMotionRole::caption, true);
    EXPECT_TRUE(controller.live.value().motion.animation(DuziMotionRole::caption).isOn);

    DuziEffectsRules::turnAllMotionsOff(controller);
    EXPECT_EQ(controller.live.value().motion, DuziMotionSettings::none());
    DuziEffectsRules::restoreStandardMotion(controller);
    EXPECT_EQ(controller.live.value().motion, DuziMotionSettings::standard());
    EXPECT_FALSE(controller.live.value().motion.animation(DuziMotionRole::windowPages).isOn);
}

} // namespace
} // namespace vorn
