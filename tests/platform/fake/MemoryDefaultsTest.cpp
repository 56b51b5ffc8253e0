/*
 * Exercises the typed settings store on its in-memory form, where every value is kept as JSON
 * under a string key. Setters report whether the value was stored, and getters give nothing when
 * the key is absent or holds another form. The tests also cover the copy kept for unreadable
 * values and the switch that makes writes fail.
 */
#include "platform/fake/MemoryDefaults.h"

#include "base/Json.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

TEST(Defaults, TypedValuesRoundTripAndOtherFormsReadAsNone)
{
    MemoryDefaults defaults;
    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xFF};
    ASSERT_TRUE(defaults.setString("vorn.name", "Vorn"));
    ASSERT_TRUE(defaults.setBool("vorn.hasSeenIntroduction", true));
    ASSERT_TRUE(defaults.setNumber("vorn.volume", 0.25));
    ASSERT_TRUE(defaults.setInteger("vorn.remapButton", 4));
    ASSERT_TRUE(defaults.setData("vorn.blob", bytes));
    ASSERT_TRUE(defaults.setDocument("configuration", Json::object({{"rings", Json::array({1, 2})}})));

    EXPECT_EQ(defaults.string("vorn.name"), "Vorn");
    EXPECT_EQ(defaults.boolean("vorn.hasSeenIntroduction"), true);
    EXPECT_EQ(defaults.number("vorn.volume"), 0.25);
    EXPECT_EQ(defaults.integer("vorn.remapButton"), 4);
    // An integer can be read as a number, but not the reverse: 0.25 read as an integer gives
    // nothing below.
    EXPECT_EQ(defaults.number("vorn.remapButton"), 4.0);
    EXPECT_EQ(defaults.data("vorn.blob"), bytes);
    // Bytes have no JSON form, so they are stored as an object with the single key "$data" in
    // base64: 00 01 02 FF becomes "AAEC/w==".
    EXPECT_EQ(defaults.rawValue("vorn.blob"), Json::object({{"$data", "AAEC/w=="}}));
    EXPECT_EQ((*defaults.document("configuration"))["rings"][1], 2);

    EXPECT_FALSE(defaults.string("vorn.volume"));
    EXPECT_FALSE(defaults.boolean("vorn.name"));
    EXPECT_FALSE(defaults.flag("vorn.name"));
    EXPECT_FALSE(defaults.flag("vorn.absent"));
    EXPECT_FALSE(defaults.integer("vorn.volume"));
    EXPECT_FALSE(defaults.data("configuration"));
    EXPECT_FALSE(defaults.number("vorn.absent"));

    // The object has the shape of stored bytes but its text does not decode, so it is accepted as
    // a document and reads as no data.
    ASSERT_TRUE(defaults.setDocument("bad", Json::object({{"$data", "not base64!"}})));
    EXPECT_FALSE(defaults.data("bad"));
}

TEST(Defaults, RefusesWhatCannotBeStoredAndKeepsUnreadableCopies)
{
    MemoryDefaults defaults;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(defaults.setNumber("n", nan));
    // The infinity sits inside an array: the check must go through nested values, since JSON can
    // write neither NaN nor infinity.
    EXPECT_FALSE(defaults.setDocument("d", Json::array({1.0, std::numeric_limits<double>::infinity()})));
    // The byte 0xFF never occurs in valid UTF-8.
    EXPECT_FALSE(defaults.setString("s", "bad \xFF"));
    EXPECT_FALSE(defaults.contains("n") || defaults.contains("d") || defaults.contains("s"));

    ASSERT_TRUE(defaults.setDocument("configuration", Json::object({{"version", "from the future"}})));
    EXPECT_FALSE(defaults.copyToUnreadable("absent"));
    // The copy goes under the same key with ".unreadable" added, and the original stays until it
    // is removed.
    ASSERT_TRUE(defaults.copyToUnreadable("configuration"));
    EXPECT_EQ(defaults.rawValue("configuration.unreadable"), defaults.rawValue("configuration"));
    ASSERT_TRUE(defaults.remove("configuration"));
    ASSERT_TRUE(defaults.remove("configuration")); // removing an absent key succeeds
    EXPECT_FALSE(defaults.contains("configuration"));
}

TEST(MemoryDefaults, FailingWritesChangeNothing)
{
    MemoryDefaults defaults;
    ASSERT_TRUE(defaults.setString("k", "old"));
    defaults.setWritesFail(true);
    EXPECT_FALSE(defaults.setString("k", "new"));
    EXPECT_FALSE(defaults.remove("k"));
    EXPECT_FALSE(defaults.copyToUnreadable("k"));
    EXPECT_EQ(defaults.string("k"), "old");
    // Only the first write counts; the three refused ones leave the counter alone.
    EXPECT_EQ(defaults.writeCount(), 1);
    defaults.setWritesFail(false);
    EXPECT_TRUE(defaults.setString("k", "new"));
    EXPECT_EQ(defaults.string("k"), "new");
}
