/*
 * Checks the JSON layer from text to typed values and back. parseJson and dumpJson return either a
 * value or an error and hold to the same limits on depth, finite numbers and valid UTF-8, so what
 * is written can be read again. The typed readers take a key from a parsed object and differ in
 * how they treat a missing, null or wrong value. Decoded carries the result or a DecodeError whose
 * message names the problem.
 */
#include "base/Json.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace vorn;

namespace {

// Builds that many opening brackets and as many closing ones, so nested(3) is "[[[]]]", three
// levels deep.
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

} // namespace

TEST(ParseJson, AcceptsNestingUpToTheLimitAndRefusesOneMore)
{
    // The limit is inclusive: 256 levels pass by default and 257 fail. A second argument sets
    // another limit.
    EXPECT_TRUE(parseJson(nested(256)));
    auto tooDeep = parseJson(nested(257));
    ASSERT_FALSE(tooDeep);
    EXPECT_NE(tooDeep.error().message.find("too deep"), std::string::npos) << tooDeep.error().message;
    EXPECT_TRUE(parseJson(nested(3), 3));
    EXPECT_FALSE(parseJson(nested(4), 3));
    // Brackets inside strings, including after an escaped quote, are not nesting.
    EXPECT_TRUE(parseJson(R"(["\"[[[[", "{{{{"])", 1));
    // Hostile depth far beyond the stack is refused without building anything.
    EXPECT_FALSE(parseJson(std::string(1'000'000, '[')));
}

TEST(ParseJson, RefusesWhatIsNotOneValidJsonValue)
{
    // The case with the trailing NUL needs the explicit length 4, because a string built from the
    // bare literal would end before the NUL and be the valid "[1]".
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "{} {}",
        "[1] x",
        "{\"a\":1,}",
        "// comment\n{}",
        "nul",
        "\"\xC3\x28\"",        // invalid continuation byte
        "\"\xED\xA0\x80\"",    // an encoded surrogate
        "\"\xC0\xAF\"",        // overlong encoding
        "\"\\ud800\"",         // lone surrogate escape
        std::string("[1]\0", 4), // trailing NUL
        "1e400",               // overflows a double
        "[-1e999]",
        "NaN",
    };
    for (const auto& text : cases) {
        auto parsed = parseJson(text);
        EXPECT_FALSE(parsed) << "accepted: " << text;
        // The error may be read only when parsing failed, so a wrongly accepted text is reported
        // above without touching it.
        if (!parsed) {
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }
}

TEST(ParseJson, KeepsKeyOrderAndValues)
{
    auto parsed = parseJson(R"({"z":1,"a":[true,null,"\u00e9"],"m":{"x":1.5}})");
    ASSERT_TRUE(parsed);
    std::vector<std::string> keys;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) keys.push_back(it.key());
    // The keys come back in the order of the text; sorted by name they would be a, m, z.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ((*parsed)["a"][2], "\u00e9");
    // The escape was decoded on reading and is written back as plain UTF-8, not as an escape.
    EXPECT_EQ(dumpJson(*parsed), R"({"z":1,"a":[true,null,"é"],"m":{"x":1.5}})");
}

TEST(DumpJson, RefusesNonFiniteNumbersAnywhereAndInvalidUtf8)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(dumpJson(Json(nan)));
    // The infinity sits in an array in an object in an array, so a check of the top level alone
    // would miss it.
    EXPECT_FALSE(dumpJson(Json::array({1, Json::object({{"deep", Json::array({-inf})}})})));
    EXPECT_FALSE(dumpJson(Json::object({{"a", "ok"}, {"b", inf}})));
    EXPECT_FALSE(dumpJson(Json("bad \xFF byte")));
    // Keys are held to valid UTF-8 as well as values.
    EXPECT_FALSE(dumpJson(Json::object({{"key \xC3", 1}})));
    // Negative zero is finite and keeps its sign.
    EXPECT_EQ(dumpJson(Json::object({{"a", 0.1}, {"b", -0.0}})), R"({"a":0.1,"b":-0.0})");
    // The second argument is the indent; without it the text is written on one line.
    EXPECT_EQ(dumpJson(Json::array({1, 2}), 2), "[\n  1,\n  2\n]");
}

TEST(DumpJson, WritesOnlyWhatParseJsonReadsBack)
{
    Json deep = Json::array();
    // The empty array is already one level deep, so counting from 1 adds kJsonMaxDepth - 1 levels
    // and ends exactly at the limit.
    for (int i = 1; i < kJsonMaxDepth; ++i) deep = Json::array({std::move(deep)});
    auto text = dumpJson(deep);
    ASSERT_TRUE(text);
    EXPECT_TRUE(parseJson(*text));
    // One level more would produce text that parseJson refuses, so the dump has to fail instead.
    Json deeper = Json::array({deep});
    EXPECT_FALSE(dumpJson(deeper));
}

TEST(ReadJson, TypedReadersReportKeyAndProblem)
{
    auto object = *parseJson(R"({"s":"text","b":true,"i":42,"f":3.0,"h":3.5,"big":4294967296,
        "neg":-2147483648,"huge":1e20,"u":18446744073709551615,"n":null,"o":{"k":1}})");

    EXPECT_EQ(*readRequired<std::string>(object, "s"), "text");
    EXPECT_EQ(*readRequired<bool>(object, "b"), true);
    EXPECT_EQ(*readRequired<int>(object, "i"), 42);
    // A number written with a fraction still reads as an integer when its value is whole: 3.0
    // gives 3, while 3.5 is refused below.
    EXPECT_EQ(*readRequired<int>(object, "f"), 3);
    EXPECT_EQ(*readRequired<int>(object, "neg"), std::numeric_limits<int>::min());
    EXPECT_EQ(*readRequired<std::int64_t>(object, "big"), 4294967296);
    // The other way round, an integer is accepted where a double is asked for.
    EXPECT_EQ(*readRequired<double>(object, "i"), 42.0);
    EXPECT_EQ(*readRequired<Json>(object, "o"), Json::object({{"k", 1}}));

    EXPECT_EQ(readRequired<int>(object, "missing").error().message, R"(missing key "missing")");
    EXPECT_EQ(readRequired<int>(object, "s").error().message, R"(key "s": expected a 32-bit integer, found string)");
    EXPECT_EQ(readRequired<int>(object, "h").error().message, R"(key "h": expected a 32-bit integer, found number)");
    // 4294967296 is 2^32, beyond a 32-bit int, and must not wrap to 0. The 64-bit read above takes
    // it.
    EXPECT_FALSE(readRequired<int>(object, "big"));
    EXPECT_FALSE(readRequired<std::int64_t>(object, "huge"));
    // This is 2^64 - 1, which does not fit a signed 64-bit integer; a bare cast would turn it into
    // -1.
    EXPECT_FALSE(readRequired<std::int64_t>(object, "u"));
    EXPECT_FALSE(readRequired<bool>(object, "i"));
    // For a required key, null is an error and not an empty string.
    EXPECT_FALSE(readRequired<std::string>(object, "n"));
    EXPECT_FALSE(readRequired<double>(object, "s"));
    EXPECT_EQ(readRequired<int>(Json::array(), "x").error().message, "expected an object, found array");
}

TEST(ReadJson, OptionalAndLenientReaders)
{
    auto object = *parseJson(R"({"s":"text","n":null,"wrong":"7"})");
    // Missing and null give the fallback; a present value of the wrong type is an error.
    EXPECT_EQ(*readOptional<int>(object, "absent", 5), 5);
    EXPECT_EQ(*readOptional<int>(object, "n", 5), 5);
    EXPECT_EQ(*readOptional<std::string>(object, "s", "x"), "text");
    // The string "7" is not converted to a number.
    EXPECT_FALSE(readOptional<int>(object, "wrong", 5));
    // Lenient never fails.
    EXPECT_EQ(readLenient<int>(object, "wrong", 5), 5);
    // readLenient returns the bare value, not a Decoded, so a caller cannot tell a fallback from a
    // value that was really there.
    EXPECT_EQ(readLenient<int>(object, "absent", 5), 5);
    EXPECT_EQ(readLenient<int>(Json("not an object"), "x", 5), 5);
    EXPECT_EQ(readLenient<std::string>(object, "s", "x"), "text");
}

namespace {
enum class Fruit { apple, pear, plum };
// The table serves both directions: the readers look up a value by its name, and enumName finds
// the name of a value.
constexpr EnumCase<Fruit> kFruitNames[] = {{"apple", Fruit::apple}, {"pear", Fruit::pear}, {"plum", Fruit::plum}};
} // namespace

TEST(ReadJson, EnumerationsByCaseName)
{
    auto object = *parseJson(R"({"a":"pear","b":"kiwi","c":3,"d":"Pear"})");
    EXPECT_EQ(*readEnum(object, "a", kFruitNames), Fruit::pear);
    EXPECT_EQ(readEnum(object, "b", kFruitNames).error().message, R"(unknown enumeration name "kiwi" for key "b")");
    EXPECT_FALSE(readEnum(object, "d", kFruitNames)); // names are case-sensitive
    EXPECT_FALSE(readEnum(object, "c", kFruitNames));
    EXPECT_FALSE(readEnum(object, "z", kFruitNames));

    EXPECT_EQ(*readEnumOptional(object, "z", kFruitNames, Fruit::plum), Fruit::plum);
    // The fallback covers a missing key only; an unknown name is still an error here.
    EXPECT_FALSE(readEnumOptional(object, "b", kFruitNames, Fruit::plum));

    // The lenient reader also takes the fallback for an unknown name, such as one that is not in
    // the table.
    EXPECT_EQ(*readEnumLenient(object, "b", kFruitNames, Fruit::apple), Fruit::apple);
    EXPECT_EQ(*readEnumLenient(object, "z", kFruitNames, Fruit::apple), Fruit::apple);
    EXPECT_EQ(*readEnumLenient(object, "a", kFruitNames, Fruit::apple), Fruit::pear);
    // Leniency ends at the type: the number 3 is not a name at all, so this still fails. That is
    // why the function returns a result that has to be checked.
    EXPECT_FALSE(readEnumLenient(object, "c", kFruitNames, Fruit::apple));

    EXPECT_EQ(enumName(kFruitNames, Fruit::plum), "plum");
    EXPECT_EQ(enumFromName(kFruitNames, "apple"), Fruit::apple);
}

TEST(Result, HoldsValueOrErrorAndAddsContext)
{
    // A plain value or a DecodeError converts implicitly, so a function can return either one
    // directly.
    Decoded<std::string> good = "abc";
    Decoded<std::string> bad = DecodeError{"missing key \"id\""};
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good->size(), 3u);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.valueOr("fallback"), "fallback");
    // within puts the place in front of the message, so a caller that knows the position can add
    // it as the error passes through.
    EXPECT_EQ(bad.error().within("rings[2]").message, "rings[2]: missing key \"id\"");
    // Taking the value of a failed result throws. The cast to void marks the unused result as
    // intended.
    EXPECT_THROW((void)bad.value(), std::bad_variant_access);
    EXPECT_EQ(Decoded<int>(3), Decoded<int>(3));
}
