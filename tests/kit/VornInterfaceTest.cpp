/*
 * Checks how VornInterface loads a look from a defaults store, migrates or replaces it, and saves
 * later changes. The constructor does the loading, so each case fills an in-memory store first,
 * then builds the object and compares both the look in memory and the document left in the store.
 * The other tests drive the setters, counting the writes or making them fail.
 */
#include "kit/VornInterface.h"

#include "base/Json.h"
#include "model/json/DuziConfigurationJson.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// Only the window glass differs from a default configuration, and toJson gives the document the
// form the model itself writes.
Json storedConfigurationWithGlass(double glass)
{
    DuziConfiguration configuration;
    configuration.appearance.windowGlass = glass;
    return toJson(configuration);
}

struct LoadCase {
    const char* name;
    std::optional<Json> look;          // under "vorn.interface.v1"
    std::optional<Json> configuration; // under "configuration"
    bool migrated;                     // the migration flag before loading
    // In the order scheme, glass, material, frost transparency, liquid transparency.
    VornLook expected;
    bool writesLook; // loading writes the look
};

TEST(VornInterfaceTest, LoadingClampsMigratesAndFallsBack)
{
    using enum VornMaterial;
    const VornScheme dark = VornScheme::dark, light = VornScheme::light;
    // This exact look turns into plain while the migration flag is unset. With the flag set it is
    // kept as frost.
    const Json earlierFrost = {{"scheme", "dark"}, {"glass", 1}, {"material", "frost"},
                               {"frostTransparency", 1}, {"liquidTransparency", 0.5}};
    // One missing key is enough to escape the migration: the look stays frost, and the liquid
    // transparency takes the value of the glass, 1.
    Json frostWithoutLiquid = earlierFrost;
    frostWithoutLiquid.erase("liquidTransparency");
    // A missing transparency ends up equal to the clamped glass: glass 1.5 with frost -0.2 and no
    // liquid value loads as glass 1, frost 0, liquid 1. An unknown scheme or material, a missing
    // glass or a document that is not an object discards the whole look, so a stored glass of 0.3
    // comes back as 1. Clamping alone does not cause a write once the flag is set.
    const LoadCase cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false, {dark, 1, plain, 1, 0.5}, true},
        {"older configuration", std::nullopt, storedConfigurationWithGlass(0.7), false, {dark, 0.7, plain, 0.7, 0.7}, true},
        {"older configuration out of range", std::nullopt, storedConfigurationWithGlass(1.8), false, {dark, 1, plain, 1, 1}, true},
        {"unreadable configuration", std::nullopt, Json("not a configuration"), false, {dark, 1, plain, 1, 0.5}, true},
        {"glass only", Json{{"scheme", "light"}, {"glass", 0.4}}, std::nullopt, true, {light, 0.4, plain, 0.4, 0.4}, false},
        {"out of range", Json{{"scheme", "dark"}, {"glass", 1.5}, {"frostTransparency", -0.2}}, std::nullopt, true,
         {dark, 1, plain, 0, 1}, false},
        {"earlier frost default migrates", earlierFrost, std::nullopt, false, {dark, 1, plain, 1, 0.5}, true},
        {"earlier frost default after the migration", earlierFrost, std::nullopt, true, {dark, 1, frost, 1, 0.5}, false},
        {"frost without a liquid transparency stays", frostWithoutLiquid, std::nullopt, false, {dark, 1, frost, 1, 1}, true},
        {"unknown scheme is replaced", Json{{"scheme", "sepia"}, {"glass", 0.3}}, std::nullopt, true, {dark, 1, plain, 1, 0.5}, true},
        {"unknown material is replaced", Json{{"scheme", "light"}, {"glass", 0.3}, {"material", "glass"}}, std::nullopt, true,
         {dark, 1, plain, 1, 0.5}, true},
        {"glass missing", Json{{"scheme", "light"}}, std::nullopt, true, {dark, 1, plain, 1, 0.5}, true},
        {"not an object", Json::array({1, 2}), std::nullopt, true, {dark, 1, plain, 1, 0.5}, true},
        {"unknown keys are ignored", Json{{"scheme", "auto"}, {"glass", 0}, {"material", "liquid"}, {"extra", true}},
         std::nullopt, true, {VornScheme::automatic, 0, liquid, 0, 0}, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDefaults defaults;
        if (c.look) ASSERT_TRUE(defaults.setDocument(VornInterface::kKey, *c.look));
        if (c.configuration) ASSERT_TRUE(defaults.setDocument("configuration", *c.configuration));
        if (c.migrated) ASSERT_TRUE(defaults.setBool(VornInterface::kMigratedKey, true));
        // A missing document becomes a null Json, so the comparison after loading also works for a
        // store that began empty.
        const Json before = defaults.document(VornInterface::kKey).value_or(Json());

        VornInterface look(defaults);
        EXPECT_EQ(look.look(), c.expected);
        // The flag is set after loading in each case, so the migration cannot run again on a frost
        // look chosen later.
        EXPECT_TRUE(defaults.flag(VornInterface::kMigratedKey));
        const Json after = defaults.document(VornInterface::kKey).value_or(Json());
        if (c.writesLook) {
            // Whole documents are compared, so an extra or missing key fails as well as a wrong
            // value.
            EXPECT_EQ(after, (Json{{"scheme", enumName(kVornSchemeNames, c.expected.scheme)},
                                   {"glass", c.expected.glass},
                                   {"material", enumName(kVornMaterialNames, c.expected.material)},
                                   {"frostTransparency", c.expected.frostTransparency},
                                   {"liquidTransparency", c.expected.liquidTransparency}}));
        } else {
            // Without a write the store keeps what it held, including the unknown key and the
            // glass of 1.5 that was clamped in memory.
            EXPECT_EQ(after, before);
        }
        EXPECT_FALSE(defaults.contains(std::string(VornInterface::kKey) + ".unreadable"));
    }
}

TEST(VornInterfaceTest, ASetterWritesOnlyWhenTheValueChanges)
{
    MemoryDefaults defaults;
    VornInterface look(defaults);
    // Loading from an empty store already writes the look, so the count starts from here and not
    // from zero.
    const int afterLoad = defaults.writeCount();
    std::vector<VornMaterial> seen;
    auto token = look.material().subscribe([&seen](VornMaterial m) { seen.push_back(m); });

    // Plain is already the material after loading from an empty store, so this must neither write
    // nor notify.
    look.setMaterial(VornMaterial::plain);
    EXPECT_EQ(defaults.writeCount(), afterLoad);
    look.setMaterial(VornMaterial::liquid);
    EXPECT_EQ(defaults.writeCount(), afterLoad + 1);
    EXPECT_EQ(defaults.document(VornInterface::kKey)->at("material"), "liquid");
    // A single entry also shows that subscribing does not deliver the current value and that the
    // repeated plain was not announced.
    EXPECT_EQ(seen, std::vector{VornMaterial::liquid});

    look.setLiquidTransparency(0.8);
    // The reading follows the current material, here liquid, so it gives the liquid transparency
    // just set.
    EXPECT_DOUBLE_EQ(look.transparency(), 0.8);
    look.setMaterial(VornMaterial::plain);
    EXPECT_EQ(look.transparency(), 0); // plain ignores both transparencies

    // The reset of everything saves each changed property.
    look.setScheme(VornScheme::light);
    // The scheme is now light and the liquid transparency 0.8, so the reset has two values to
    // bring back.
    look.resetToDefaults();
    EXPECT_EQ(look.look(), VornLook{});
    EXPECT_EQ(defaults.document(VornInterface::kKey)->at("scheme"), "dark");
}

TEST(VornInterfaceTest, AFailedSaveLeavesTheStoredLookAsItWas)
{
    MemoryDefaults defaults;
    VornInterface look(defaults);
    // Taken after loading has written the first look, which is why the document can be
    // dereferenced without a check.
    const Json stored = *defaults.document(VornInterface::kKey);
    defaults.setWritesFail(true);
    look.setScheme(VornScheme::light);
    // The new scheme holds in memory although the save failed, so the object and the store differ
    // from here on.
    EXPECT_EQ(look.scheme().value(), VornScheme::light);
    EXPECT_EQ(*defaults.document(VornInterface::kKey), stored);
}

} // namespace
} // namespace vorn
