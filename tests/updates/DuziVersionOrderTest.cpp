#include "updates/DuziAppVersion.h"
#include "updates/DuziDownloadMark.h"
#include "updates/DuziVersionOrder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/xattr.h>
#include <unistd.h>

namespace vorn {
namespace {

TEST(DuziVersionOrder, DigitRunsCompareAsNumbers)
{
    struct Case {
        std::string a, b;
        int order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1},  {"1.9", "1.10", -1}, {"2.0", "2.0", 0},   {"1.0", "1.0.1", -1},
        {"10", "9", 1},      {"1.01", "1.1", 0},  {"a", "b", -1},      {"B", "a", -1},
        {"1.0b2", "1.0b10", -1}, {"", "", 0},    {"", "1", -1},
        {"123456789012345678901234567890", "123456789012345678901234567889", 1},
    };
    for (const Case& c : cases) {
        const int order = compareVersionsNumerically(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}

TEST(DuziAppVersion, MissingEntriesFallBack)
{
    EXPECT_EQ(appVersionString(DuziBundleInfo{}), "1.0");
    EXPECT_EQ(appBuildString(DuziBundleInfo{}), "1");
    const auto bundle = [](std::string shortVersion, std::string version) {
        DuziBundleInfo info;
        info.shortVersion = std::move(shortVersion);
        info.version = std::move(version);
        return info;
    };
    EXPECT_EQ(appVersionString(bundle("", "")), "1.0");
    EXPECT_EQ(appVersionString(bundle("2.3", "77")), "2.3");
    EXPECT_EQ(appBuildString(bundle("2.3", "77")), "77");
    const DuziBundleInfo main = DuziBundleInfo::main();
    EXPECT_FALSE(appVersionString(main).empty());
    EXPECT_FALSE(main.path.empty());
}

TEST(DuziDownloadMark, ReadsTheBrowsersOriginAttribute)
{
    char pattern[] = "/tmp/vorn-mark-XXXXXX";
    const int descriptor = ::mkstemp(pattern);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    EXPECT_FALSE(hasDownloadMark(pattern));
    EXPECT_FALSE(hasDownloadMark("/nonexistent/vorn"));
    EXPECT_FALSE(hasDownloadMark(""));
    const char url[] = "https://example.invalid/vorn.AppImage";
    const bool marked = ::setxattr(pattern, downloadMarkAttribute, url, sizeof url - 1, 0) == 0;
    if (marked) {
        EXPECT_TRUE(hasDownloadMark(pattern));
    }
    ::unlink(pattern);
    if (!marked)
        GTEST_SKIP() << "this file system keeps no user attributes";
}

} // namespace
} // namespace vorn
