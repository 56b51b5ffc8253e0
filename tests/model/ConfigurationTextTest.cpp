/*
 * Holds the text reader and writer for configurations to the slower path that goes through one
 * complete JSON tree. Generated configurations must give the same text and the same values on both
 * routes, and a list of broken documents must be refused by both. Where the outcome itself is not
 * the point, as with repeated keys, the tests only ask that the two routes agree. A change to
 * either route that the other does not follow should surface here.
 */
#include "model/DuziConfiguration.h"
#include "model/json/DuziConfigurationText.h"

#include "ConfigurationGenerators.h"
#include "ConfigurationPrinters.h"
#include "model/json/DuziConfigurationJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The whole-tree path the ring-by-ring reader and writer must agree with.
Decoded<DuziConfiguration> decodeWhole(std::string_view text)
{
    auto json = parseJson(text);
    // A syntax error and a decoding error leave through the same return type, so callers need not
    // care which step refused the text.
    if (!json) return json.error();
    return fromJson<DuziConfiguration>(*json);
}

TEST(DuziConfigurationText, WritesExactlyWhatTheWholeTreeWrites)
{
    std::mt19937_64 rng(2103);
    for (int i = 0; i < 100; ++i) {
        const DuziConfiguration configuration = testing::randomConfiguration(rng);
        // Compares the finished text, so key order, spacing and the way numbers are written must
        // match, not just the values.
        ASSERT_EQ(encodeConfigurationText(configuration), dumpJson(toJson(configuration)));
    }
    EXPECT_EQ(encodeConfigurationText(DuziConfiguration{}), dumpJson(toJson(DuziConfiguration{})));
    // Indented text takes the whole-tree path.
    EXPECT_EQ(encodeConfigurationText(DuziConfiguration{}, 2), dumpJson(toJson(DuziConfiguration{}), 2));
}

TEST(DuziConfigurationText, ReadsWhatTheWholeTreeReads)
{
    std::mt19937_64 rng(2104);
    for (int i = 0; i < 100; ++i) {
        const DuziConfiguration configuration = testing::randomConfiguration(rng);
        // -1 gives compact text and 1 gives line breaks with one space per level, so the reader
        // also has to cope with white space between rings and members.
        for (int indent : {-1, 1}) {
            const std::string text = *dumpJson(toJson(configuration), indent);
            auto streamed = decodeConfigurationText(text);
            ASSERT_TRUE(streamed.ok()) << streamed.error().message;
            ASSERT_EQ(*streamed, configuration);
        }
    }
}

TEST(DuziConfigurationText, RefusesWhatTheWholeTreeRefuses)
{
    const std::string ring = R"({"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"Main"})";
    // The nesting is tried bare and then inside a ring that has its id and name, so that the
    // refusal is also tested while a ring is being read.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string deepInRing = R"({"groups":[{"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"x","extra":)" +
                                   std::string(300, '[') + std::string(300, ']') + "}]}";
    // The string with a zero byte needs its explicit length of 5; without it the text would end
    // after the first {} and be a valid document. The bytes C3 28 are not valid UTF-8, as 28
    // cannot follow C3. An unknown placement comes both before and after the rings, since an error
    // must count on either side of them.
    const std::string cases[] = {
        "", " ", "{", "}", "{}}", "{} x", "[]", "null", "3", "\"text\"", std::string("{}\0{}", 5),
        R"({"groups":[3]})", R"({"groups":[[]]})", R"({"groups":[null]})", R"({"groups":[{}]})",
        R"({"groups":[)" + ring + "," + R"({"name":"no id"}]})", R"({"groups":{}})", R"({"groups":"none"})",
        R"({"scale":1e999})", R"({"groups":[{"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"x","n":-1e400}]})",
        "{\"groups\":[{\"id\":\"7A3F09C2-1B2C-4D3E-8F40-123456789ABC\",\"name\":\"\xC3\x28\"}]}",
        R"({"placement":"corner","groups":[)" + ring + "]}", R"({"groups":[)" + ring + R"(],"placement":"corner"})",
        R"({"groups":[)" + ring + "]", R"({"groups":[)" + ring + ",]}", deep, deepInRing,
        R"({"groups":[], /* note */ "scale":2})",
    };
    for (const std::string& text : cases) {
        auto whole = decodeWhole(text);
        auto streamed = decodeConfigurationText(text);
        // Each route is checked for refusal by itself; comparing them with each other would also
        // pass if both accepted the text.
        EXPECT_FALSE(whole.ok()) << text.substr(0, 120);
        EXPECT_FALSE(streamed.ok()) << text.substr(0, 120);
        if (!streamed.ok()) {
            EXPECT_FALSE(streamed.error().message.empty());
        }
    }
}

TEST(DuziConfigurationText, RingsOnlyAtTheTopAreReadEarlyAndRepeatedKeysBehaveAlike)
{
    // The two rings differ in id and name, which shows whose list survived when "groups" appears
    // twice.
    const std::string a = R"({"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"A"})";
    const std::string b = R"({"id":"0A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"B"})";
    const std::string cases[] = {
        R"({"groups":[)" + a + "]," + R"("groups":[)" + b + "]}",  // the later key wins
        R"({"groups":[)" + a + R"(],"groups":null})",
        R"({"appearance":{"groups":[1,2]},"groups":[)" + a + "," + b + "]}", // "groups" deeper is not a ring list
        R"({"groups":null})", R"({"groups":[]})", "{}",
    };
    for (const std::string& text : cases) {
        auto whole = decodeWhole(text);
        auto streamed = decodeConfigurationText(text);
        // Just the agreement is tested here. When both routes refuse, there is no value to
        // compare, and the loop moves on.
        ASSERT_EQ(whole.ok(), streamed.ok()) << text;
        if (!whole.ok()) continue;
        // Placeholder layers get fresh identities; compare what the document says.
        ASSERT_EQ(whole->groups.size(), streamed->groups.size()) << text;
        for (std::size_t i = 0; i < whole->groups.size(); ++i) {
            EXPECT_EQ(whole->groups[i].id, streamed->groups[i].id);
            EXPECT_EQ(whole->groups[i].name, streamed->groups[i].name);
        }
        EXPECT_EQ(settingsJson(*whole), settingsJson(*streamed));
    }
}

// The first ring is complete and the second lacks its name, so with counting from 0 the message
// has to say groups[1]. Looking for that part alone leaves the rest of the wording free to change.
TEST(DuziConfigurationText, RingErrorsNameTheRing)
{
    auto streamed = decodeConfigurationText(
        R"({"groups":[{"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC","name":"A"},{"id":"7A3F09C2-1B2C-4D3E-8F40-123456789ABC"}]})");
    ASSERT_FALSE(streamed.ok());
    EXPECT_NE(streamed.error().message.find("groups[1]"), std::string::npos) << streamed.error().message;
}

} // namespace
} // namespace vorn
