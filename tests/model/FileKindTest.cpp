// Recognising a chosen file by kind, and the sentence each wrong kind gets in each import.

#include "model/DuziBrand.h"
#include "model/DuziFileKind.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using KindCase = DuziFileKind::Case;

TEST(FileKind, SniffingTable)
{
    const std::vector<std::pair<std::string, DuziFileKind>> cases{
        {"", {KindCase::empty, {}}},
        {" \t\r\n", {KindCase::empty, {}}},
        {"[]", {KindCase::jsonNotObject, {}}},
        {"\"text\"", {KindCase::jsonNotObject, {}}},
        {"{\"format\": \"vorn.setup\"}", {KindCase::setup, {}}},
        {"{\"format\": \"vorn.setup\", \"profile\": {}, \"apps\": []}", {KindCase::setup, {}}},
        {"{\"profile\": {}, \"apps\": []}", {KindCase::appDuzi, {}}},
        {"{\"profile\": {}, \"apps\": [], \"groups\": []}", {KindCase::bareConfiguration, {}}},
        {"{\"groups\": []}", {KindCase::bareConfiguration, {}}},
        {"{\"groups\": {}, \"b\": 1}", {KindCase::otherJSON, {"b", "groups"}}},
        {"{\"profile\": [], \"apps\": []}", {KindCase::otherJSON, {"apps", "profile"}}},
        {"{\"i\":1,\"h\":1,\"g\":1,\"f\":1,\"e\":1,\"d\":1,\"c\":1,\"b\":1,\"a\":1}",
         {KindCase::otherJSON, {"a", "b", "c", "d", "e", "f", "g", "h"}}},
        {"{\"a\": [1, 2", {KindCase::cutOff, {}}},
        {"{\"a\": \"unfinished", {KindCase::cutOff, {}}},
        {"hello", {KindCase::notJSON, {}}},
        {"{\"a\": 1} trailing", {KindCase::notJSON, {}}},
        {std::string("{\"a\":\0}", 7), {KindCase::notJSON, {}}},
    };
    for (const auto& [bytes, kind] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DuziFileImport::sniffFile(bytes), kind);
    }
}

TEST(FileKind, SentencesForEachKindAndExpectation)
{
    using DuziFileImport::sniffMessage;
    // The rings page is titled with the brand in the window, so the sentence names it so.
    const std::string brand = DuziBrand::name;
    DuziBrand::name = "Vorn";
    EXPECT_EQ(sniffMessage({KindCase::appDuzi, {}}, true),
              "That file is a single app ring, not a whole setup. Add it under Vorn, Apps, Import instead. Nothing was "
              "changed.");
    DuziBrand::name = brand;
    EXPECT_FALSE(sniffMessage({KindCase::appDuzi, {}}, false));
    for (KindCase kind : {KindCase::setup, KindCase::bareConfiguration}) {
        EXPECT_FALSE(sniffMessage({kind, {}}, true));
        EXPECT_EQ(sniffMessage({kind, {}}, false),
                  "That file is a whole Vorn setup, not a single app ring. Open it under General, Your setup, Import "
                  "instead. Nothing was changed.");
    }
    const DuziFileKind other{KindCase::otherJSON, {"a", "b", "c", "d", "e"}};
    for (bool setup : {true, false}) {
        EXPECT_EQ(sniffMessage(other, setup),
                  "That file is JSON, but not one Vorn made (it starts with \u201Ca\u201D, \u201Cb\u201D, \u201Cc\u201D, "
                  "\u201Cd\u201D). Nothing was changed.");
        EXPECT_EQ(sniffMessage({KindCase::jsonNotObject, {}}, setup), "That file is JSON, but not a Vorn export. Nothing was changed.");
        EXPECT_EQ(sniffMessage({KindCase::cutOff, {}}, setup),
                  "That file looks cut off: it ends before the JSON is finished. Export it again, or ask for the whole "
                  "file. Nothing was changed.");
        EXPECT_EQ(sniffMessage({KindCase::notJSON, {}}, setup),
                  "That is not a JSON file, so it cannot be a Vorn export. Nothing was changed.");
        EXPECT_EQ(sniffMessage({KindCase::empty, {}}, setup), "That file is empty. Nothing was changed.");
    }
}

TEST(FileKind, QuotedKeysAreCleanedAndCut)
{
    const std::string hostile = "{\"" + std::string(100, 'k') + "\\n\\u0007x\": 1}";
    const auto kind = DuziFileImport::sniffFile(hostile);
    ASSERT_EQ(kind.kind, KindCase::otherJSON);
    EXPECT_EQ(DuziFileImport::sniffMessage(kind, true),
              "That file is JSON, but not one Vorn made (it starts with \u201C" + std::string(40, 'k') +
                  "\u201D). Nothing was changed.");
}

} // namespace
} // namespace vorn
