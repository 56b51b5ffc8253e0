#include "kit/KeepWordsTogether.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

#define NBSP "\xC2\xA0"

TEST(KeepWordsTogether, JoinsTheLastWordsOfALine)
{
    struct Case {
        const char* text;
        std::size_t tail;
        const char* expected;
    };
    const Case cases[] = {
        {"Turn it on", 12, "Turn" NBSP "it" NBSP "on"},                     // tail "it on" is 5
        {"Open the settings now", 12, "Open the settings" NBSP "now"},       // tail of exactly 12 stays
        {"Open the settings now", 13, "Open the" NBSP "settings" NBSP "now"},
        {"Already joined" NBSP "here", 12, "Already joined" NBSP "here"},    // joined before: unchanged
        {"a b c d" NBSP "e", 12, "a b c d" NBSP "e"},
        {"Word", 12, "Word"},
        {"", 12, ""},
        {"two words", 0, "two" NBSP "words"},                                 // one space: exactly it
        {"tab\tseparated line\nbreak", 40, "tab\tseparated" NBSP "line\nbreak"}, // tabs and breaks are text
        {"caf\xC3\xA9 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok", 6, "caf\xC3\xA9" NBSP "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" NBSP "ok"},
        {"emoji \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok", 4, "emoji \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" NBSP "ok"}, // 4 characters, not 10 bytes
        {"a \xCC\x81z end", 12, "a \xCC\x81z" NBSP "end"},                    // a space carrying a mark is no space
    };
    for (const Case& c : cases) EXPECT_EQ(keepWordsTogether(c.text, c.tail), c.expected) << c.text;
}

} // namespace
