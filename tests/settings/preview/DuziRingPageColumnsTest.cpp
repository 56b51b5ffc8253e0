// The rings page by sub-tab: what stands beside the preview, its captions, the side the slot card
// takes (kept near 12 and 6 o'clock), and where a slot sits as a clock time.

#include <gtest/gtest.h>

#include "model/DuziBrand.h"

#include "SettingsTestServices.h"
#include "settings/preview/DuziRingPageColumns.h"

#include <cmath>
#include <numbers>

namespace vorn {
namespace {

using test::ringNamed;
using Whole = DuziRingPageLayout::Whole;

// The layout takes the sine of a slot's clock angle, not the angle: 90° (3 o'clock) gives 1 and
// 270° gives -1. At 180° floating point leaves a tiny positive number instead of 0, so the sign
// alone cannot decide a side near 12 and 6 o'clock.
double sineOf(double degrees) { return std::sin(degrees * std::numbers::pi / 180); }

// One columns object answers the whole table and selectionChanged is not called here, so the side
// of the slot card follows from the sine handed to layout.
TEST(DuziRingPageColumnsTest, EachSubTabShowsItsColumnsAndCaptions)
{
    DuziRingPageColumns columns;
    const std::vector<std::string> titles{"Work", "Design"};
    struct Case {
        const char* what;
        int tab;
        // Two separate conditions: a selected slot that has nothing to edit keeps the card
        // centred, yet it already drops the caption that invites a click.
        bool selected, edited;
        double sine;
        Whole whole;
        // At most one of these four is true in a row. In the rows where a whole page replaces the
        // preview, all four are false.
        bool left, right, centred, look;
        // An absent caption is nullopt, while an absent second caption is the empty string, so the
        // two are compared in different forms.
        std::optional<std::string> caption;
        std::string second;
    } cases[] = {
        {"nothing selected", 0, false, false, 0, Whole::none, false, false, true, false,
         "Click a slot to set it up, drag to swap", ""},
        {"a slot on the right", 0, true, true, 1, Whole::none, false, true, false, false, std::nullopt, ""},
        {"a slot on the left", 0, true, true, -1, Whole::none, true, false, false, false, std::nullopt, ""},
        {"a selected slot with no action left", 0, true, false, 1, Whole::none, false, false, true, false,
         std::nullopt, ""},
        {"design", 1, true, true, 1, Whole::none, false, false, false, true,
         "Slots are edited on the Work tab. Theme, opacity, size and edge fade respond live.",
         "A preview of the look\nHover the group to open its fan"},
        {"animation", 5, false, false, 0, Whole::none, false, false, false, true,
         "Play the opening, the closing and the fan.\nThis ring's own, whatever its layers.", ""},
        {"shortcut", 6, false, false, 0, Whole::shortcut, false, false, false, false, std::nullopt, ""},
        {"mouse", 7, false, false, 0, Whole::mouse, false, false, false, false, std::nullopt, ""},
        {"apps", 8, false, false, 0, Whole::apps, false, false, false, false, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const DuziRingPageLayout got = columns.layout(c.tab, c.selected, c.edited, c.sine, titles);
        EXPECT_EQ(got.whole, c.whole) << c.what;
        EXPECT_EQ(got.cardLeft, c.left) << c.what;
        EXPECT_EQ(got.cardRight, c.right) << c.what;
        EXPECT_EQ(got.centred, c.centred) << c.what;
        EXPECT_EQ(got.lookControls, c.look) << c.what;
        EXPECT_EQ(got.caption, c.caption) << c.what;
        EXPECT_EQ(got.secondCaption, c.second) << c.what;
    }
    // Without tab titles the brand names the tab (other tests of this program set the brand).
    EXPECT_EQ(*columns.layout(2, false, false, 0, {}).caption,
              "Slots are edited on the " + DuziBrand::name + " tab. Theme, opacity, size and edge fade respond live.");
}

// The layout hands over a caption and a longer second text; previewCaptions cuts them down to what
// fits in the card. A second layer removes both, and a selected slot removes the second.
TEST(DuziRingPageColumnsTest, TheCardsCaptionsDependOnTheSelectionAndTheLayers)
{
    // Two lines on purpose: beside a caption just the last line may remain, and without a caption
    // both do.
    const std::string two = "A preview of the look\nHover the group to open its fan";
    struct Case {
        const char* what;
        std::optional<std::string> caption;
        std::string second;
        bool slotSelected;
        std::size_t layers;
        DuziPreviewCaptions expected;
    } cases[] = {
        {"a caption and the second's last line", "Top", two, false, 1, {"Top", "Hover the group to open its fan"}},
        {"no caption: the whole second caption", std::nullopt, two, false, 1, {std::nullopt, two}},
        {"no caption and a slot selected: nothing", std::nullopt, two, true, 1, {}},
        {"a slot selected keeps the caption alone", "Top", two, true, 1, {"Top", std::nullopt}},
        {"two layers: none", "Top", two, false, 2, {}},
        {"a blank last line is passed over", "Top", "First\n\n", false, 1, {"Top", "First"}},
        {"no line says anything: the whole text", "Top", "\n", false, 1, {"Top", "\n"}},
    };
    for (const Case& c : cases) {
        // "First\n\n" ends in two blank lines, so the search goes back to "First". For "\n" it
        // finds no line with words and falls back to the text unchanged.
        EXPECT_EQ(DuziRingPageColumns::previewCaptions(c.caption, c.second, c.slotSelected, c.layers), c.expected) << c.what;
    }
}

// The steps form one sequence on one object, so their order is part of the test. 270° puts the
// card on the left, and 0° and 180° then keep it there; after 90° has moved it to the right, the
// same 180° keeps it on the right.
TEST(DuziRingPageColumnsTest, TheCardKeepsItsSideForSlotsNearTwelveAndSix)
{
    DuziRingPageColumns columns;
    // One layer of 8: slot 2 is at 90°, slot 6 at 270°, slots 0 and 4 at 0° and 180°.
    struct Step {
        std::optional<double> degrees;
        bool left;
    } steps[] = {{90, false}, {270, true}, {0, true}, {180, true}, {90, false}, {180, false},
                 {std::nullopt, false}, {0, false}};
    for (const Step& s : steps) {
        const std::optional<double> sine = s.degrees ? std::optional(sineOf(*s.degrees)) : std::nullopt;
        // The new selection is reported before the layout is asked for, also when nothing is
        // selected.
        columns.selectionChanged(sine);
        // Without a slot there is no sine to lay out. The step still counts: the 0° after it
        // expects the card on the right, where it last stood.
        if (!sine) continue;
        const DuziRingPageLayout got = columns.layout(0, true, true, *sine, {});
        EXPECT_EQ(got.cardLeft, s.left) << *s.degrees;
        EXPECT_EQ(got.cardRight, !s.left) << *s.degrees;
    }
}

// Each row goes through both helpers, slotAngle and then clockPosition. An hour is 30° and eight
// slots stand 45° apart, so slot 5 is at 225°, which is 7.5 hours and reads 7:30.
TEST(DuziRingPageColumnsTest, ClockTextsNameTheHourHalfHoursAndTheLayer)
{
    DuziConfiguration configuration;
    const DuziAppearance look = configuration.appearance;
    const DuziGroup eight = ringNamed("Eight", 8);
    const DuziGroup twelve = ringNamed("Twelve", 12);
    DuziGroup two = ringNamed("Two", 8);
    // A second layer makes the text name the layer, for the first layer too, and counts it from 1.
    two.layers.push_back(DuziLayer::empty(8));
    struct Case {
        const DuziGroup* ring;
        // Layer first, then the seat in it. The last two rows name layers the ring does not have
        // (1 and -1); slotAngle must bear them too, since it runs before clockPosition answers
        // with the plain "Slot".
        DuziSlotIndex slot;
        std::string text;
    } cases[] = {
        {&eight, {0, 0}, "12 o’clock"},      {&eight, {0, 1}, "1:30 o’clock"},
        {&eight, {0, 2}, "3 o’clock"},       {&eight, {0, 5}, "7:30 o’clock"},
        {&eight, {0, 7}, "10:30 o’clock"},   {&twelve, {0, 3}, "3 o’clock"},
        {&two, {1, 2}, "layer 2, 3 o’clock"}, {&two, {0, 0}, "layer 1, 12 o’clock"},
        {&eight, {1, 0}, "Slot"},            {&eight, {-1, 0}, "Slot"},
    };
    for (const Case& c : cases) {
        const double angle = DuziRingPageColumns::slotAngle(*c.ring, configuration, look, c.slot);
        EXPECT_EQ(DuziRingPageColumns::clockPosition(*c.ring, angle, c.slot), c.text);
    }
    // Negative angles (the solaris moons) read as the same clock, not a negative hour.
    EXPECT_EQ(DuziRingPageColumns::clockPosition(eight, -45, {0, 0}), "10:30 o’clock");
    // A full turn back is hour 0, which a clock reads as 12.
    EXPECT_EQ(DuziRingPageColumns::clockPosition(eight, -360, {0, 0}), "12 o’clock");
    // 719° is 359° after one turn, just short of 12 hours. Rounding to the half hour brings it to
    // 12, which must not come out as 0.
    EXPECT_EQ(DuziRingPageColumns::clockPosition(eight, 719, {0, 0}), "12 o’clock");
}

// With this theme the angle comes from the moons and not from the seat's number, so the test asks
// for a repeatable, finite angle with a clock text instead of a fixed value.
TEST(DuziRingPageColumnsTest, SolarisPlacesFollowTheMoonsAtTheClocksStart)
{
    DuziConfiguration configuration;
    DuziAppearance look = configuration.appearance;
    // The theme is set on the look alone; the configuration keeps its own appearance, so the angle
    // has to follow the look that is passed in.
    look.theme = DuziThemeKind::solaris;
    const DuziGroup ring = ringNamed("Sun", 6);
    // Not the slot order's even spacing, and the same answer every time (a fresh clock).
    const double first = DuziRingPageColumns::slotAngle(ring, configuration, look, {0, 1});
    // Exact equality of doubles is right here: both calls must start from the same moment and do
    // the same arithmetic.
    EXPECT_EQ(DuziRingPageColumns::slotAngle(ring, configuration, look, {0, 1}), first);
    EXPECT_TRUE(std::isfinite(first));
    EXPECT_NE(DuziRingPageColumns::clockPosition(ring, first, {0, 1}), "Slot");
}

} // namespace
} // namespace vorn
