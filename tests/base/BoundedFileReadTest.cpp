/*
 * Reads real files through readBoundedFile and checks when it gives the whole content and when it
 * gives nullopt. A fixture makes a scratch folder before each test and removes it with its content
 * afterwards, so the paths a test builds are valid only inside that test. Besides size, the cases
 * cover what the path leads to: nothing, a folder, a FIFO or a link.
 */
#include "base/BoundedFileRead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {
namespace {
namespace fs = std::filesystem;

class BoundedFileReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("vorn-bounded-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder_;
};

TEST_F(BoundedFileReadTest, ReadsWholeFilesUpToTheBoundOnly)
{
    const auto exact = write("exact", std::string(64, 'x'));
    EXPECT_EQ(readBoundedFile(exact, 64), std::string(64, 'x'));
    // The bound is inclusive: 64 bytes fit a bound of 64, while a bound of 63 gives nullopt, not
    // the first 63 bytes.
    EXPECT_EQ(readBoundedFile(exact, 63), std::nullopt);
    // An empty file fits even a bound of 0 and gives an empty string, which differs from nullopt.
    EXPECT_EQ(readBoundedFile(write("empty", ""), 0), std::string());
    EXPECT_EQ(readBoundedFile(folder_ / "missing", 64), std::nullopt);
    EXPECT_EQ(readBoundedFile(folder_, 1 << 20), std::nullopt) << "a folder is not a file";
}

TEST_F(BoundedFileReadTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    // A plain blocking open of a FIFO for reading waits for a writer. None ever comes here, so
    // such an open would hang the test.
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readBoundedFile(fifo, 1024), std::nullopt);
}

TEST_F(BoundedFileReadTest, LinksAreFollowedUnlessRefused)
{
    const auto target = write("target", "entry");
    fs::create_symlink(target, folder_ / "link");
    EXPECT_EQ(readBoundedFile(folder_ / "link", 64), std::string("entry"));
    EXPECT_EQ(readBoundedFile(folder_ / "link", 64, LinkPolicy::refuse), std::nullopt);
    EXPECT_EQ(readBoundedFile(target, 64, LinkPolicy::refuse), std::string("entry"));
}

} // namespace
} // namespace vorn
