/*
 * Checks counting, cutting and shortening of UTF-8 text by user-perceived characters, not by bytes
 * or code points. The three functions must agree on where a character ends: a cut never splits a
 * flag, a joined emoji or a letter with its marks. Bytes that are not valid UTF-8 count one by
 * one, and both the prefix and the display text replace each with U+FFFD.
 */
#include "base/Graphemes.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Graphemes, CountsUserPerceivedCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
    };
    // Regional indicators pair up from the left, so three of them make one flag and one leftover,
    // 2 in all. A bad byte stands alone: the two bytes of a truncated sequence count 2, the three
    // of an encoded surrogate 3, and a combining mark after a bad byte does not join it.
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "Vuda", 4},
        {"crlf is one", "a\r\nb", 3},
        {"combining marks", "e\u0301\u0323x", 2},
        {"precomposed", "\u00e9", 1},
        {"hangul jamo", "\u1100\u1161\u11A8\u1100\u1161", 2},
        {"hangul syllables", "\uD55C\uAE00", 2},
        {"flags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
        {"odd regional indicator", "\U0001F1E9\U0001F1EA\U0001F1EB", 2},
        {"family zwj", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1},
        {"skin tone", "\U0001F44D\U0001F3FD!", 2},
        {"keycap", "1\uFE0F\u20E3", 1},
        {"rainbow flag", "\U0001F3F3\uFE0F\u200D\U0001F308", 1},
        {"devanagari", "\u0928\u093F", 1},
        {"stray continuation byte", "a\x80" "b", 3},
        {"truncated sequence", "\xE2\x82", 2},
        {"invalid byte then combining mark", "\xFF\u0301", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(graphemeCount(c.text), c.count) << c.name;
}

TEST(Graphemes, PrefixKeepsWholeCharactersAndRepairsBadBytes)
{
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    EXPECT_EQ(graphemePrefix(family + "ab", 1), family);
    EXPECT_EQ(graphemePrefix("e\u0301f", 1), "e\u0301");
    EXPECT_EQ(graphemePrefix("abc", 10), "abc");
    EXPECT_EQ(graphemePrefix("abc", 0), "");
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(graphemePrefix("a\xFF" "b", 2), "a\uFFFD");
    EXPECT_EQ(graphemePrefix("a\xE2\x82", 5), "a\uFFFD\uFFFD");
}

TEST(Graphemes, LimitedForDisplay)
{
    const std::string flag = "\U0001F1E9\U0001F1EA";
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    // The ellipsis counts towards the limit. "Launchers" has 9 characters, so a limit of 8 keeps 7
    // and adds the ellipsis; a limit of 1 leaves the ellipsis alone, and 0 leaves nothing. Text
    // that just fits is not shortened.
    const Case cases[] = {
        {"Launcher", 8, "Launcher"},
        {"Launchers", 8, "Launche\u2026"},
        {flag + flag + flag, 3, flag + flag + flag},
        {flag + flag + flag + flag, 3, flag + flag + "\u2026"},
        {"ab", 1, "\u2026"},
        {"a", 1, "a"},
        {"abc", 0, ""},
        {"", 0, ""},
        {"ok\xFF", 5, "ok\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(limitedForDisplay(c.text, c.limit), c.shown) << c.text << " / " << c.limit;
        // Counts the result again, so the ellipsis and the repaired bytes are held to the limit as
        // well.
        EXPECT_LE(graphemeCount(limitedForDisplay(c.text, c.limit)), c.limit);
    }
}
