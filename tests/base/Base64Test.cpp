#include "base/Base64.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {
std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(base64Decode(encoded), bytesOf(plain)) << encoded;
    }
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::string text = base64Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(base64Decode(text), all);
}

TEST(Base64, RefusesEverythingTheEncoderWouldNotWrite)
{
    const char* refused[] = {
        "Zg",        // padding missing
        "Zg=",       // short
        "Zm9",       // length not a multiple of 4
        "Zh==",      // bits set under the padding
        "Zm9=",      // (Zm9 -> 'f','o' needs 'Zm8=')
        "Z===",      // three pad characters
        "=Zg=",      // misplaced padding
        "Zg==Zm8=",  // padding in the middle
        "Zm=v",      // padding inside a group
        "Zm9v\n",    // white space
        " Zm9v",
        "Zm9v Zm9v",
        "Zm-v",      // URL-safe alphabet is not this one
        "Zm_v",
        "Zm9\xC3\xA9",
        "====",
    };
    for (const char* text : refused) EXPECT_FALSE(base64Decode(text)) << text;
}
