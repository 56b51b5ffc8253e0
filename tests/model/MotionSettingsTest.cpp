/*
 * Pins the numbers, names and stored form of the motion settings, from single arrival styles up to
 * the whole settings object. The tests build on each other's ideas: a style gives poses and a
 * timing curve, an animation adds a switch and a duration, a preset picks style and duration for a
 * role, and the settings hold one animation per role plus tunings per design. Reading is checked
 * on short JSON texts for filled defaults, older keys and refused types. The last test sends
 * random settings through text and back.
 */
#include "model/DuziActivation.h"
#include "model/DuziMotionSettings.h"
#include "model/DuziPlacement.h"

#include "ConfigurationGenerators.h"
#include "ConfigurationPrinters.h"
#include "model/json/DuziAnimationJson.h"
#include "model/json/DuziDesignTuningJson.h"
#include "model/json/DuziMotionSettingsJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The texts given here are valid JSON, and the faults under test lie in their fields. If a text
// does fail to parse, the check reports it and a null value is decoded in its place, so the error
// result is not dereferenced.
Decoded<DuziMotionSettings> readMotion(const std::string& text)
{
    auto json = parseJson(text);
    EXPECT_TRUE(json.ok()) << text;
    return fromJson<DuziMotionSettings>(json.ok() ? *json : Json());
}

TEST(DuziPlacementAndActivation, TitlesSymbolsAndNames)
{
    EXPECT_EQ(title(DuziPlacement::center), "Centre");
    EXPECT_EQ(symbol(DuziPlacement::notch), "macbook");
    // The title is for display and may be spelled differently ("Centre"); the case name is the
    // identifier and must stay as it is.
    EXPECT_EQ(duziCaseName(DuziPlacement::center), "center");
    EXPECT_EQ(title(DuziActivation::holdAndRelease), "Release");
    EXPECT_EQ(symbol(DuziActivation::clickToRun), "cursorarrow.click");
    EXPECT_EQ(duziCaseNamed<DuziActivation>("clickToRun"), DuziActivation::clickToRun);
    // A name is looked up exactly as written, and an unknown one gives nullopt instead of a
    // default.
    EXPECT_EQ(duziCaseNamed<DuziPlacement>("Pointer"), std::nullopt);
}

TEST(DuziArrival, PosesAndTimingCurves)
{
    EXPECT_EQ(duziAllCases<DuziArrival>().size(), 9u);
    EXPECT_EQ(startScale(DuziArrival::bloom), 0.82);
    EXPECT_EQ(startRotation(DuziArrival::bloom), 2);
    EXPECT_EQ(startBlur(DuziArrival::bloom), 7);
    EXPECT_EQ(startOffset(DuziArrival::rise), 10);
    EXPECT_EQ(startRotation(DuziArrival::turn), -8);
    EXPECT_EQ(startOffset(DuziArrival::drift), 4);
    EXPECT_EQ(startBlur(DuziArrival::drift), 3);
    EXPECT_EQ(title(DuziArrival::pop), "Pop");

    using C = DuziTiming::Curve;
    // Instant ignores the requested 0.2 seconds and takes no time at all.
    EXPECT_EQ(timing(DuziArrival::instant, 0.2), DuziTiming::linear(0));
    EXPECT_EQ(timing(DuziArrival::fade, 0.2), DuziTiming::easeOut(0.2));
    EXPECT_EQ(timing(DuziArrival::scale, 0.2).curve, C::easeOut);
    // Most styles stretch the requested time by their own factor: drift by 1.8, so 0.2 becomes
    // 0.36, bloom by 1.25 and spring by 1.6.
    EXPECT_DOUBLE_EQ(timing(DuziArrival::drift, 0.2).duration, 0.36);
    EXPECT_EQ(timing(DuziArrival::drift, 0.2).curve, C::easeInOut);
    EXPECT_DOUBLE_EQ(timing(DuziArrival::bloom, 0.2).duration, 0.25);
    // The whole timing is compared exactly here, so the duration is written as a product; a
    // rounded literal could differ in the last bit.
    EXPECT_EQ(timing(DuziArrival::bloom, 0.2), DuziTiming::cubicBezier(0.16, 0.9, 0.24, 1.0, 1.25 * 0.2));
    EXPECT_EQ(timing(DuziArrival::rise, 0.2), DuziTiming::cubicBezier(0.22, 1.0, 0.3, 1.0, 1.1 * 0.2));
    EXPECT_EQ(timing(DuziArrival::turn, 0.2), DuziTiming::cubicBezier(0.3, 0.9, 0.2, 1.0, 1.15 * 0.2));
    const DuziTiming spring = timing(DuziArrival::spring, 0.2);
    EXPECT_EQ(spring.curve, C::spring);
    EXPECT_DOUBLE_EQ(spring.duration, 0.32);
    EXPECT_EQ(spring.dampingFraction, 0.78);
    EXPECT_EQ(spring.blendDuration, 0);
    // Pop has less damping than spring (0.58 against 0.78), so it swings further past its end
    // before it settles.
    EXPECT_EQ(timing(DuziArrival::pop, 0.2), DuziTiming::spring(1.25 * 0.2, 0.58));
}

TEST(DuziAnimation, WhenItAnimatesAndWhenItScales)
{
    // The duration has to be greater than 0.001; this value itself is still too short and 0.0011
    // is enough. That rule also stops zero and negative durations.
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::fade, 0.001}.animation(true)));
    EXPECT_EQ((DuziAnimation{true, DuziArrival::fade, 0.0011}.animation(true)), DuziTiming::easeOut(0.0011));
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::instant, 1.0}.animation(true)));
    EXPECT_FALSE((DuziAnimation{false, DuziArrival::fade, 1.0}.animation(true)));
    // The caller's argument and the animation's own switch must both be on; either one alone gives
    // no animation.
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::fade, 1.0}.animation(false)));
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::fade, -4.0}.animation(true)));

    // Scaling depends on the style as well as on the switches: a fade leaves the size alone, while
    // pop and rise change it.
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::fade, 0.2}.scales(true)));
    EXPECT_TRUE((DuziAnimation{true, DuziArrival::pop, 0.2}.scales(true)));
    EXPECT_TRUE((DuziAnimation{true, DuziArrival::rise, 0.2}.scales(true)));
    EXPECT_FALSE((DuziAnimation{true, DuziArrival::pop, 0.2}.scales(false)));
    EXPECT_FALSE((DuziAnimation{false, DuziArrival::pop, 0.2}.scales(true)));
    EXPECT_EQ(DuziAnimation::off(), (DuziAnimation{false, DuziArrival::instant, 0}));
}

TEST(DuziAnimation, ReadingFillsAndRefuses)
{
    // The parse result is dereferenced without a check, so each text passed in has to be valid
    // JSON.
    auto read = [](const char* text) { return fromJson<DuziAnimation>(*parseJson(text)); };
    ASSERT_TRUE(read(R"({"style":"pop"})").ok());
    // Missing fields are filled with on, fade and 0.12 seconds, whatever the other fields say.
    EXPECT_EQ(*read(R"({"style":"pop"})"), (DuziAnimation{true, DuziArrival::pop, 0.12}));
    EXPECT_EQ(*read("{}"), (DuziAnimation{true, DuziArrival::fade, 0.12}));
    // A negative duration is kept as read. It does no harm later, since animation() gives nothing
    // for it.
    EXPECT_EQ(*read(R"({"duration":-3,"isOn":false})"), (DuziAnimation{false, DuziArrival::fade, -3}));
    // Style names are matched by exact case, and a value of the wrong type fails the whole
    // animation instead of falling back to its default.
    for (const char* bad : {R"({"style":"Fade"})", R"({"style":"wobble"})", R"({"style":1})",
                            R"({"isOn":"true"})", R"({"duration":"0.2"})", "[]"})
        EXPECT_FALSE(read(bad).ok()) << bad;
    // The text is compared as a whole, so the order of the keys is fixed as well as their values.
    EXPECT_EQ(toJson(DuziAnimation{}).dump(), R"({"isOn":true,"style":"fade","duration":0.12})");
}

TEST(DuziMotionPreset, StylesAndDurationsPerRole)
{
    using enum DuziArrival;
    using enum DuziMotionRole;
    // Rows are roles and columns are presets, both in the order of their declarations. Row 0,
    // column 2 is bloom, the style the ring takes under the lively preset. A new or moved case
    // needs a matching change here, because the loop uses the enum values as indexes.
    const DuziArrival expected[7][4] = {
        {fade, scale, bloom, drift}, {fade, spring, pop, rise}, {fade, fade, fade, drift}, {fade, spring, pop, drift},
        {fade, fade, fade, drift},   {fade, fade, fade, drift}, {fade, fade, fade, drift}};
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>())
        for (DuziMotionPreset preset : duziAllCases<DuziMotionPreset>())
            EXPECT_EQ(style(preset, role), expected[static_cast<int>(role)][static_cast<int>(preset)])
                << duziCaseName(preset) << " " << duziCaseName(role);

    // The group's 0.2 seconds times the calm factor of 1.7 gives 0.34.
    EXPECT_DOUBLE_EQ(duration(DuziMotionPreset::calm, group), 0.34);
    EXPECT_DOUBLE_EQ(duration(DuziMotionPreset::subtle, highlight), 0.1105);
    EXPECT_DOUBLE_EQ(duration(DuziMotionPreset::smooth, windowPages), 0.08);
    EXPECT_EQ(title(DuziMotionPreset::lively), "Lively");
    EXPECT_EQ(summary(DuziMotionPreset::calm), "Slow, wide and unhurried.");
    EXPECT_EQ(title(duzi), "The ring");
    // The namespace is needed because the using enum above brings in a role called caption, which
    // hides the function of that name.
    EXPECT_EQ(vorn::caption(windowPages), "This window moving between pages.");
}

TEST(DuziMotionSettings, StandardAndNone)
{
    const DuziMotionSettings standard = DuziMotionSettings::standard();
    EXPECT_EQ(standard.duzi, (DuziAnimation{true, DuziArrival::scale, 0.16}));
    EXPECT_EQ(standard.group, (DuziAnimation{true, DuziArrival::spring, 0.2}));
    // Page moves of the window are the one role checked here that starts switched off, though it
    // still carries a style and a duration.
    EXPECT_EQ(standard.windowPages, (DuziAnimation{false, DuziArrival::fade, 0.18}));
    EXPECT_TRUE(standard.fanStaggers);
    const DuziMotionSettings none = DuziMotionSettings::none();
    EXPECT_FALSE(none.enabled);
    EXPECT_FALSE(none.fanStaggers);
    EXPECT_EQ(none.preset, DuziMotionPreset::smooth);
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>()) EXPECT_EQ(none.animation(role), DuziAnimation::off());
    // keyPath gives a pointer to a member. Comparing addresses shows that it leads to the field
    // itself, so writing through it changes the settings and not a copy.
    EXPECT_EQ(&(standard.*keyPath(DuziMotionRole::iconLift)), &standard.iconLift);
}

TEST(DuziMotionSettings, ApplyingPresetAndSpeedHoldsTheSpeed)
{
    DuziMotionSettings lively = DuziMotionSettings::standard();
    lively.preset = DuziMotionPreset::lively;
    lively.speed = 3.0;
    // Returns a changed copy, whereas applyPresetAndSpeed further down changes the object in
    // place.
    const DuziMotionSettings applied = lively.appliedPresetAndSpeed();
    EXPECT_EQ(lively.duzi.style, DuziArrival::scale); // the copy changed, not the original
    EXPECT_EQ(applied.duzi.style, DuziArrival::bloom);
    // The ring's 0.16 times 1.1 for lively times a speed held at 2.5 gives 0.44. The speed field
    // itself keeps its 3.0, as the next check shows.
    EXPECT_DOUBLE_EQ(applied.duzi.duration, 0.44);
    EXPECT_EQ(applied.speed, 3.0);
    EXPECT_FALSE(applied.windowPages.isOn); // switches stay as they were
    EXPECT_EQ(applied.group.style, DuziArrival::pop);

    lively.speed = 0.1;
    lively.applyPresetAndSpeed();
    // At the lower end the speed of 0.1 is held at 0.4 for the calculation, and again the stored
    // value is left alone.
    EXPECT_DOUBLE_EQ(lively.duzi.duration, 0.16 * 1.1 * 0.4);
    EXPECT_EQ(lively.speed, 0.1);

    DuziMotionSettings none = DuziMotionSettings::none();
    none.preset = DuziMotionPreset::calm;
    // Applying a preset fills in styles and durations but touches no switch, so settings that were
    // fully off stay off for every role.
    none.applyPresetAndSpeed();
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.caption.style, DuziArrival::drift);
    EXPECT_DOUBLE_EQ(none.caption.duration, 0.12 * 1.7);
    for (DuziMotionRole role : duziAllCases<DuziMotionRole>()) EXPECT_FALSE(none.animation(role).isOn);
}

TEST(DuziMotionSettings, TuningsPerDesign)
{
    DuziMotionSettings motion;
    // A design without an entry gives the standard tuning, so callers need not check whether it
    // was ever tuned.
    EXPECT_EQ(motion.tuning(DuziThemeKind::halo), DuziDesignTuning::standard());
    const DuziDesignTuning slow{true, 2.0, 1.0, 0.5};
    motion.setTuning(slow, DuziThemeKind::halo);
    EXPECT_EQ(motion.tuning(DuziThemeKind::halo), slow);
    // Entries are kept under the design's case name, the same key that appears in the document.
    EXPECT_EQ(motion.designs.count("halo"), 1u);
    EXPECT_EQ(motion.tuning(DuziThemeKind::dial), DuziDesignTuning::standard());
    // Values outside the ranges set in memory are stored and returned as they are.
    const DuziDesignTuning wild{false, 9.0, -1.0, 5.0};
    motion.setTuning(wild, DuziThemeKind::dial);
    EXPECT_EQ(motion.tuning(DuziThemeKind::dial), wild);
    // Setting the standard tuning removes the entry instead of storing it, so the map holds only
    // designs that differ.
    motion.setTuning(DuziDesignTuning::standard(), DuziThemeKind::halo);
    EXPECT_EQ(motion.designs.count("halo"), 0u);
    motion.setTuning(DuziDesignTuning::standard(), DuziThemeKind::solaris); // nothing to remove
    // The one entry left is dial, which still holds its out-of-range tuning.
    EXPECT_EQ(motion.designs.size(), 1u);
}

TEST(DuziDesignTuning, ReadingFillsAndClamps)
{
    auto read = [](const char* text) { return fromJson<DuziDesignTuning>(*parseJson(text)); };
    EXPECT_EQ(*read("{}"), DuziDesignTuning::standard());
    // Reading holds length to 0.3 to 2.5, stagger to 0 to 2 and overshoot to 0 to 1.6. Here 9
    // becomes 2.5, -1 becomes 0 and 1.7 becomes 1.6; the next text meets the opposite ends. Values
    // set in memory do not pass through this step.
    EXPECT_EQ(*read(R"({"isOn":false,"length":9,"stagger":-1,"overshoot":1.7})"),
              (DuziDesignTuning{false, 2.5, 0, 1.6}));
    EXPECT_EQ(*read(R"({"length":0.1,"stagger":3,"overshoot":-2})"), (DuziDesignTuning{true, 0.3, 2, 0}));
    // Only numbers are clamped; a text in place of one is refused.
    EXPECT_FALSE(read(R"({"length":"long"})").ok());
    EXPECT_EQ(toJson(DuziDesignTuning{}).dump(), R"({"isOn":true,"length":1.0,"stagger":1.0,"overshoot":1.0})");
}

TEST(DuziMotionSettings, EmptyObjectIsStandard)
{
    ASSERT_TRUE(readMotion("{}").ok());
    EXPECT_EQ(*readMotion("{}"), DuziMotionSettings::standard());
    // For these keys null means the same as absent, and the role keeps its own standard.
    EXPECT_EQ(*readMotion(R"({"duzi":null,"preset":null})"), DuziMotionSettings::standard());
}

TEST(DuziMotionSettings, OlderKeysAreReadAndNeverWritten)
{
    auto old = readMotion(R"({"duziOpen":{"style":"pop","duration":0.3},"fanOpen":{"isOn":false}})");
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(old->duzi, (DuziAnimation{true, DuziArrival::pop, 0.3}));
    // A role that is present but incomplete is filled from the plain animation defaults, not from
    // its own standard: the group gets fade and 0.12 here, although its standard is spring and
    // 0.2.
    EXPECT_EQ(old->group, (DuziAnimation{false, DuziArrival::fade, 0.12}));
    EXPECT_EQ(old->highlight, DuziMotionSettings::standard().highlight);
    const Json written = toJson(*old);
    EXPECT_FALSE(written.contains("duziOpen"));
    EXPECT_FALSE(written.contains("fanOpen"));
    // The value moves to the present key on writing, so one load and save brings an old document
    // up to date.
    EXPECT_EQ(written["duzi"]["style"], "pop");

    // The present key wins over the older one, although the older one comes first in the text.
    auto both = readMotion(R"({"duziOpen":{"style":"pop"},"duzi":{"style":"bloom"}})");
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(both->duzi.style, DuziArrival::bloom);
    // An older key is checked as strictly as a present one; a bad style in it fails the read.
    EXPECT_FALSE(readMotion(R"({"duziOpen":{"style":"wobble"}})").ok());
}

TEST(DuziMotionSettings, RefusesWrongTypesAndUnknownNames)
{
    for (const char* bad : {R"({"preset":"brisk"})", R"({"preset":"Smooth"})", R"({"enabled":1})",
                            R"({"speed":"fast"})", R"({"caption":{"style":"Fade"}})", R"({"caption":[]})",
                            R"({"designs":[]})", R"({"designs":{"halo":{"length":"x"}}})", R"({"fanStaggers":null,"windowPages":3})"})
        EXPECT_FALSE(readMotion(bad).ok()) << bad;
    // Out-of-range numbers are kept.
    auto odd = readMotion(R"({"speed":-7,"caption":{"duration":1e9}})");
    ASSERT_TRUE(odd.ok());
    // The speed is held to its range only when preset and speed are applied, so the odd value
    // survives a load and save.
    EXPECT_EQ(odd->speed, -7);
    EXPECT_EQ(odd->caption.duration, 1e9);
}

TEST(DuziMotionSettings, DesignsAreWrittenOnlyWhenTunedAndAreBounded)
{
    DuziMotionSettings motion;
    // Without tuned designs the key is left out altogether, not written as an empty object.
    EXPECT_FALSE(toJson(motion).contains("designs"));
    std::vector<std::string> keys;
    const Json written = toJson(motion);
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    // The list is compared in order, so the sequence of the written keys is part of what is fixed
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "preset", "speed", "duzi", "group", "fanStaggers", "highlight",
                                              "iconLift", "caption", "pointerLight", "windowPages"}));
    motion.setTuning({false, 1, 1, 1}, DuziThemeKind::console);
    EXPECT_EQ(toJson(motion)["designs"].dump(), R"({"console":{"isOn":false,"length":1.0,"stagger":1.0,"overshoot":1.0}})");

    Json many = Json::object();
    // The <= is intended: it makes one entry more than the maximum, the smallest number that has
    // to be refused.
    for (std::size_t i = 0; i <= DuziMotionSettings::maximumDesignEntries; ++i) many["d" + std::to_string(i)] = Json::object();
    EXPECT_FALSE(fromJson<DuziMotionSettings>(Json{{"designs", many}}).ok());
}

TEST(DuziMotionSettings, GeneratedSettingsRoundTripWithEqualHashes)
{
    std::mt19937_64 rng(106);
    for (int i = 0; i < 300; ++i) {
        const DuziMotionSettings motion = testing::randomMotionSettings(rng);
        auto text = dumpJson(toJson(motion));
        // ASSERT stops the test at the first bad round, which also keeps the optional and the
        // result from being dereferenced when empty.
        ASSERT_TRUE(text);
        auto back = fromJson<DuziMotionSettings>(*parseJson(*text));
        ASSERT_TRUE(back.ok()) << back.error().message;
        // Equality is exact, so the random doubles must come back from their text form without
        // losing a bit.
        ASSERT_EQ(*back, motion) << *text;
        ASSERT_EQ(std::hash<DuziMotionSettings>{}(*back), std::hash<DuziMotionSettings>{}(motion));
    }
}

} // namespace
} // namespace vorn
