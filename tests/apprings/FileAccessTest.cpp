// Reading and writing exchanged files on the real file system.

#include "apprings/DuziFileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;
using ReadFailure = DuziFileReadFailure::Kind;

class FileAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("vorn-file-access-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(FileAccess, WritesAtomicallyAndReadsBack)
{
    const std::string target = path("setup.json");
    ASSERT_FALSE(writeFileAtomically(target, "first"));
    ASSERT_FALSE(writeFileAtomically(target, "second"));
    const auto read = readFileBounded(target, 100);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, "second");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(FileAccess, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    EXPECT_TRUE(writeFileAtomically(path("missing/folder/setup.json"), "x"));
    const std::string target = path("kept.json");
    ASSERT_FALSE(writeFileAtomically(target, "old"));
    if (::geteuid() != 0) { // root writes anywhere
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        const auto reason = writeFileAtomically(target, "new");
        ASSERT_TRUE(reason);
        EXPECT_FALSE(reason->empty());
        fs::permissions(folder_, fs::perms::owner_all);
        EXPECT_EQ(*readFileBounded(target, 100), "old");
    }
}

TEST_F(FileAccess, SizeIsCheckedBeforeReading)
{
    const std::string exact = path("exact.json");
    const std::string over = path("over.json");
    { std::ofstream(exact) << ""; }
    { std::ofstream(over) << ""; }
    // Sparse files: the size is what counts, and only a file within the limit is read at all.
    fs::resize_file(exact, 67108864);
    fs::resize_file(over, 67108865);
    const auto tooLarge = readFileBounded(over, 67108864);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().kind, ReadFailure::tooLarge);
    const auto read = readFileBounded(exact, 67108864);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->size(), 67108864u);
}

TEST_F(FileAccess, OnlyRegularFilesAreRead)
{
    const auto missing = readFileBounded(path("none.json"), 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ReadFailure::cannotOpen);
    EXPECT_FALSE(missing.error().description.empty());
    EXPECT_EQ(readFileBounded(folder_.string(), 100).error().kind, ReadFailure::cannotOpen);
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(readFileBounded(pipe, 100).error().kind, ReadFailure::cannotOpen) << "and it does not block";
    // A file that reports no size is still read, and still bounded.
    const auto status = readFileBounded("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.ok());
    EXPECT_FALSE(status->empty());
    const auto bounded = readFileBounded("/proc/self/status", 10);
    ASSERT_FALSE(bounded.ok());
    EXPECT_EQ(bounded.error().kind, ReadFailure::tooLarge);
}

} // namespace
} // namespace vorn
