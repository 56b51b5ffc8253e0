/*
 * Checks the way from colour text to Rgba and back. Parsing takes exactly six hex digits, with an
 * optional hash and surrounding space, and gives an alpha of 1; writing gives upper case with a
 * hash and leaves alpha out. Both directions must agree on all 256 levels of a channel.
 */
#include "base/HexColour.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <unordered_set>

using namespace vorn;

TEST(HexColour, ReadsSixDigitsWithOptionalHashAndSurroundingSpace)
{
    struct Case {
        const char* text;
        std::optional<Rgba> colour;
    };
    const Rgba teal{0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 1};
    // The space around the text may be Unicode space such as U+00A0, U+2028 or U+3000, but not
    // another non-ASCII character. "+12345" and "0x1234" are six characters long and a general
    // number parser such as strtol would take them, so each character has to be checked as a
    // digit.
    const Case cases[] = {
        {"#1A2B3C", teal},
        {"1a2b3c", teal},
        {"  #1a2B3c\n", teal},
        {"\u00A0#1A2B3C\u2028", teal},
        {"#1A2B3C\u3000", teal},
        {"\t1A2B3C", teal},
        {"#1A2B3C\u00E9", std::nullopt},
        {"\u00E9#1A2B3C", std::nullopt},
        {"#000000", Rgba{0, 0, 0, 1}},
        {"#FFFFFF", Rgba{1, 1, 1, 1}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FF8000FF", std::nullopt},
        {"##FF8000", std::nullopt},
        {"#12345G", std::nullopt},
        {"+12345", std::nullopt},
        {"#12 345", std::nullopt},
        {"0x1234", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHexColour(c.text), c.colour) << c.text;
    // Unreadable text gives the fixed fallback here, while hexColourOr gives the one the caller
    // passes.
    EXPECT_EQ(colourFromHex("nonsense"), kHexColourFallback);
    EXPECT_EQ(hexColour(kHexColourFallback), "#7AA3FF");
    EXPECT_EQ(hexColourOr("", Rgba{1, 0, 0, 1}), (Rgba{1, 0, 0, 1}));
}

TEST(HexColour, WritesUpperCaseRoundedAndClamped)
{
    EXPECT_EQ(hexColour(*parseHexColour("#1a2b3c")), "#1A2B3C");
    EXPECT_EQ(hexColour(Rgba{1.0, 0.5, 0.0, 1}), "#FF8000"); // 127.5 rounds up
    EXPECT_EQ(hexColour(Rgba{0, 0, 0, 0}), "#000000");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and negative values become 00 and infinity becomes FF.
    EXPECT_EQ(hexColour(Rgba{nan, -3, inf, 1}), "#0000FF");
    // 0.999 * 255 is 254.745, which rounds up to FF.
    EXPECT_EQ(hexColour(Rgba{1.7, -inf, 0.999, 1}), "#FF00FF");
    for (int v = 0; v < 256; ++v) {
        Rgba grey{v / 255.0, v / 255.0, v / 255.0, 1};
        EXPECT_EQ(parseHexColour(hexColour(grey)), grey);
    }
}

TEST(Rgba, HashAgreesWithEquality)
{
    // 0.0 and -0.0 compare equal but differ in their bits. A hash over the raw bits could keep
    // both in the set and give 3.
    std::unordered_set<Rgba> set{Rgba{0, 0, 0, 1}, Rgba{-0.0, 0, 0, 1}, Rgba{0.5, 0, 0, 1}};
    EXPECT_EQ(set.size(), 2u);
}
