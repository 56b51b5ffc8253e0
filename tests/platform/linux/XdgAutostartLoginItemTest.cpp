// The login item as an XDG autostart entry, on a real folder.
#include "TemporaryFolder.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace vorn {
namespace {

// A file that cannot be opened gives an empty string, so a missing entry fails the text checks
// that follow.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(XdgAutostartLoginItem, RegisteringWritesAnEntryThatStartsAtLoginAndUnregisteringRemovesIt)
{
    testing::TemporaryFolder folder;
    // The autostart folder does not exist yet, so registering has to create it.
    const auto entry = folder.path() / "autostart" / "vorn.desktop";
    XdgAutostartLoginItem item(entry, "/opt/My Apps/vorn", "Vorn");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    const std::string text = readAll(entry);
    // The path contains a space and therefore has to be quoted. The newline in the searched text
    // pins --login as the last argument.
    EXPECT_NE(text.find("Exec=\"/opt/My Apps/vorn\" --login\n"), std::string::npos);
    EXPECT_NE(text.find("Name=Vorn\n"), std::string::npos);
    // No temporary file may be left beside the finished entry.
    EXPECT_FALSE(std::filesystem::exists(entry.string() + ".tmp"));
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    // nullopt means no error, so removing an entry that is not there counts as success.
    EXPECT_EQ(item.unregisterItem(), std::nullopt); // already gone
}

TEST(XdgAutostartLoginItem, AnEntryUnderTheEarlierNameStillCountsUntilItIsReplaced)
{
    // Entries were once named vorn.desktop; a user who chose to open at login keeps that choice.
    testing::TemporaryFolder folder;
    const auto earlier = folder.path() / "autostart" / "vorn.desktop";
    std::filesystem::create_directories(earlier.parent_path());
    std::ofstream(earlier) << XdgAutostartLoginItem::entryText("/usr/bin/vorn", "Vorn");
    // The item is given only the new path and has to find the earlier entry in the same folder by
    // itself.
    XdgAutostartLoginItem item(folder.path() / "autostart" / "org.vorn.Vorn.desktop", "/usr/bin/vorn", "Vorn");
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(earlier)); // one entry, not two starts at login
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    // The earlier entry is put back beside the new one, so unregistering has two files to remove;
    // either one left behind would still start the program at login.
    std::ofstream(earlier) << XdgAutostartLoginItem::entryText("/usr/bin/vorn", "Vorn");
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(std::filesystem::exists(earlier));
}

TEST(XdgAutostartLoginItem, AHiddenEntryDoesNotCountAsEnabled)
{
    testing::TemporaryFolder folder;
    const auto entry = folder.path() / "vorn.desktop";
    // In an autostart entry Hidden=true means the same as a deleted file. Registering has to
    // replace the text, since the file already exists.
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nExec=vorn --login\nHidden=true\n";
    XdgAutostartLoginItem item(entry, "/usr/bin/vorn", "Vorn");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

TEST(XdgAutostartLoginItem, ProgramPathsAreQuotedForTheExecKey)
{
    EXPECT_EQ(XdgAutostartLoginItem::quotedExecArgument("/usr/bin/vorn"), "\"/usr/bin/vorn\"");
    // Quotes, the dollar sign, the backtick and the backslash each gain a backslash. The percent
    // sign is doubled instead, because a single one starts a field code such as %u.
    EXPECT_EQ(XdgAutostartLoginItem::quotedExecArgument("/a \"b\"/$c`d\\e%f"), "\"/a \\\"b\\\"/\\$c\\`d\\\\e%%f\"");
    // A newline is dropped, as it would end the Exec line early.
    EXPECT_EQ(XdgAutostartLoginItem::quotedExecArgument("/a\nb"), "\"/ab\"");
}

TEST(XdgAutostartLoginItem, AFolderThatCannotBeWrittenIsReported)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    testing::TemporaryFolder folder;
    // Without write permission the autostart subfolder cannot be created. TemporaryFolder restores
    // the owner's permissions before it deletes the folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    XdgAutostartLoginItem item(folder.path() / "autostart" / "vorn.desktop", "/usr/bin/vorn", "Vorn");
    EXPECT_TRUE(item.registerItem().has_value());
    // After the failed attempt the status still follows what is on disk.
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
}

} // namespace
} // namespace vorn
