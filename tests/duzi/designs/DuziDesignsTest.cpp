/*
 * Checks that the design table and the list of stored design names agree, and pins the motion and
 * geometry of each design. The first two tests compare records by address, so an equal copy would
 * not pass for the record itself. The last test goes from stored name to kind to record and
 * compares the result with a table of expected values.
 */
#include "duzi/designs/DuziDesigns.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

using namespace vorn;

TEST(DuziDesigns, HoldsExactlyOneRecordPerDesign)
{
    std::set<const DuziDesign*> seen;
    for (const std::string_view name : DuziCaseNames<DuziThemeKind>::names) {
        const auto design = duziCaseNamed<DuziThemeKind>(name);
        // Stops the test on an unknown name, since the next line dereferences the result.
        ASSERT_TRUE(design) << name;
        const DuziDesign& record = DuziDesigns::of(*design);
        EXPECT_EQ(record.kind, *design) << name;
        // The insert reports false when the address is already in the set, which means two names
        // led to one record.
        EXPECT_TRUE(seen.insert(&record).second) << name << " shares its record with another design";
    }
    EXPECT_EQ(seen.size(), DuziCaseNames<DuziThemeKind>::names.size());

    const auto& all = DuziDesigns::all();
    EXPECT_EQ(std::set<const DuziDesign*>(all.begin(), all.end()), seen);
    for (const DuziDesign* record : all) EXPECT_EQ(DuziDesigns::of(record->kind).kind, record->kind);
}

TEST(DuziDesigns, UnknownValueFallsBackToTheOriginalDesign)
{
    // Covers a negative value, 8 and one far outside the eight designs.
    for (const int raw : {-1, 8, 42})
        EXPECT_EQ(&DuziDesigns::of(static_cast<DuziThemeKind>(raw)), &DuziDesigns::of(DuziThemeKind::original)) << raw;
}

// Looked up by the stored design name, not by the enumeration's order: if the enumeration were
// reordered, each name must still find its own design's motion and geometry.
TEST(DuziDesigns, EachNameFindsItsOwnMotionAndGeometry)
{
    struct Case {
        std::string_view name;
        std::string_view motion;
        DuziSignature signature;
        double openDuration;
        DuziDesignGeometry geometry;
    };
    // Geometry fields that a row leaves out keep their defaults, so {} expects a wholly default
    // geometry.
    const Case cases[] = {
        {"original", "Awaken", DuziSignature::awaken, 0.17, {}},
        {"chrome", "Trace", DuziSignature::trace, 0.17, {.hubHitBoost = 1.4}},
        {"obsidian", "Guide trace", DuziSignature::none, 0.16, {.staggersLayers = true}},
        {"ceramic", "Glint", DuziSignature::glint, 0.28, {}},
        {"halo", "Unzip", DuziSignature::none, 0.363, {}},
        {"console", "Boot", DuziSignature::boot, 0.17, {.hubFillsGap = true, .fansTouchRing = true}},
        {"dial", "Bezel click", DuziSignature::none, 0.2,
         {.layerGap = 0, .fansTouchRing = true, .hasTickRing = true}},
        {"solaris", "Alignment", DuziSignature::none, 0.63, {.layerThickness = 96, .layerGap = 3, .orbits = true}},
    };
    // A design added without a row here fails at this point.
    ASSERT_EQ(std::size(cases), DuziCaseNames<DuziThemeKind>::names.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DuziDesign& record = DuziDesigns::of(duziThemeKindLenient(c.name));
        EXPECT_EQ(record.motionText.name, c.motion);
        EXPECT_EQ(record.motion.signature, c.signature);
        // Compared exactly, with no tolerance.
        EXPECT_EQ(record.motion.openDuration, c.openDuration);
        EXPECT_EQ(record.geometry, c.geometry);
    }
}
