/*
 * Checks when the note about a large main ring is shown and what it says. The tests build a main
 * configuration with given seat counts and a set of app rings with recorded wanted and filled
 * counts, then pass both to appRingsFillNote. The main configuration decides whether there is a
 * note at all, and the set decides whether it speaks of short rings. The last test checks the rule
 * for a short ring by itself.
 */
#include "settings/apprings/DuziAppRingsFillNote.h"

#include "AppRingTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziConfiguration mainWithSeats(std::vector<std::size_t> layers)
{
    DuziConfiguration configuration;
    DuziGroup ring = testing::simpleRing("Main", 2);
    // The layers that come with the simple ring are cleared so that the seat total is made up of
    // the requested ones alone.
    ring.layers.clear();
    for (std::size_t seats : layers) ring.layers.push_back(DuziLayer::empty(seats));
    configuration.groups.push_back(ring);
    return configuration;
}

DuziAppProfile shortRing(std::string name, std::optional<std::int64_t> wanted, std::optional<std::int64_t> filled,
                         bool automatic = true)
{
    DuziAppProfile profile = testing::simpleAppRing(std::move(name));
    profile.isAutomatic = automatic;
    // The record has to exist before its counts can be set; either count may stay empty, which the
    // tests for missing values use.
    profile.generated = DuziGeneratedButtons{};
    profile.generated->wanted = wanted;
    profile.generated->filled = filled;
    return profile;
}

TEST(AppRingsFillNote, ShownForLargeRingsOnly)
{
    DuziAppProfileSet set;
    set.profiles = {shortRing("Photos", 9, 5)};
    EXPECT_FALSE(appRingsFillNote(set, mainWithSeats({8})));       // eight seats: no note
    EXPECT_FALSE(appRingsFillNote(set, DuziConfiguration{}));      // no ring counts as eight
    set.isEnabled = false;
    // The seats would be 12, enough for a note, so the switch alone holds it back.
    EXPECT_FALSE(appRingsFillNote(set, mainWithSeats({6, 6})));    // app rings off

    DuziAppProfileSet none;
    // Seats are added up over the layers: 5 + 4 = 9, one more than the eight that give no note. A
    // set without app rings still gets the note, in its general wording.
    const auto note = appRingsFillNote(none, mainWithSeats({5, 4}));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->someShort);
    EXPECT_EQ(note->title, "Your ring has 9 seats");
    EXPECT_TRUE(note->explanation.starts_with("Each app’s ring is filled from its own commands first"));
}

TEST(AppRingsFillNote, NamesTheShortRings)
{
    const DuziConfiguration main = mainWithSeats({12});
    // One short ring is named in a singular sentence, three are counted and all named, and with
    // five the names stop after the third and "and more" stands for the rest.
    struct Case {
        std::size_t count;
        std::string explanation;
    } cases[] = {
        {1, "A has fewer commands than your ring has seats, so its ring has fewer seats. Fill the rest yourself in the "
            "app’s ring, or use a smaller ring."},
        {3, "3 apps have fewer commands than your ring has seats, so their rings have fewer seats (A, B, C). Fill the "
            "rest yourself in the app’s ring, or use a smaller ring."},
        {5, "5 apps have fewer commands than your ring has seats, so their rings have fewer seats (A, B, C and more). "
            "Fill the rest yourself in the app’s ring, or use a smaller ring."},
    };
    for (const Case& c : cases) {
        DuziAppProfileSet set;
        // The names run A, B, C and on; 7 of 12 wanted buttons filled makes each of these rings
        // short.
        for (std::size_t i = 0; i < c.count; ++i) set.profiles.push_back(shortRing(std::string(1, char('A' + i)), 12, 7));
        const auto note = appRingsFillNote(set, main);
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->someShort);
        EXPECT_EQ(note->title, "Some apps can’t fill all 12 seats");
        EXPECT_EQ(note->explanation, c.explanation) << c.count;
    }
}

TEST(AppRingsFillNote, WhatCountsAsShort)
{
    EXPECT_TRUE(isShortAppRing(shortRing("a", 9, 8)));
    EXPECT_FALSE(isShortAppRing(shortRing("a", 9, 9)));
    EXPECT_FALSE(isShortAppRing(shortRing("a", std::nullopt, 3))); // missing wanted counts as 0
    EXPECT_FALSE(isShortAppRing(shortRing("a", 9, std::nullopt))); // missing filled counts as wanted
    EXPECT_FALSE(isShortAppRing(shortRing("a", 9, 2, false)));     // only automatic rings
    DuziAppProfile customised = shortRing("a", 9, 2);
    customised.isCustomised = true;
    // Changes by the user do not take a ring out of the count as long as it is still automatic.
    EXPECT_TRUE(isShortAppRing(customised));
    EXPECT_FALSE(isShortAppRing(testing::simpleAppRing("no record")));
}

} // namespace
} // namespace vorn
