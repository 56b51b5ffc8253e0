/*
 * Checks the changelog's subtitle and its list of versions. The list is drawn from a notes store
 * that sees one Markdown file per version in a folder plus one note stored through it, and the
 * running version joins even without notes.
 */
#include "menubar/DuziChangelog.h"

#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorn {
namespace {

TEST(DuziChangelog, SubtitleCountsTheVersions)
{
    EXPECT_EQ(DuziChangelog::subtitle(1), "1 version, newest first");
    EXPECT_EQ(DuziChangelog::subtitle(3), "3 versions, newest first");
    EXPECT_EQ(DuziChangelog::subtitle(0), "Every version of " + DuziBrand::name + ", newest first");
}

TEST(DuziChangelog, VersionsNewestFirstWithTheInstalledOneMarked)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorn-changelog-test";
    // A folder left by a run that broke off would add its versions to the list and upset the exact
    // order expected below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "1.2.md") << "## Changes\n- **Faster.** Quicker rings.\n- Smaller\n";
    std::ofstream(folder / "1.10.md") << "- One item\n";
    MemoryDefaults defaults;
    DuziReleaseNotesStore store(defaults, folder, "1.3");
    ASSERT_TRUE(store.store("- Stored notes", "markdown", 1.7e9, "2.0"));

    // Versions compare number by number, not as text: 1.10 comes before 1.3 because 10 is more
    // than 3, while a text sort would put 1.10 last.
    const std::vector<DuziChangelogEntry> entries = DuziChangelog::entries(store, "1.3");
    std::vector<std::string> versions;
    for (const auto& entry : entries) versions.push_back(entry.version);
    EXPECT_EQ(versions, (std::vector<std::string>{"2.0", "1.10", "1.3", "1.2"}));
    EXPECT_TRUE(entries[2].installed);
    EXPECT_TRUE(entries[2].sections.empty()); // the running version without notes still shows
    EXPECT_EQ(entries[0].date, 1.7e9);
    EXPECT_FALSE(entries[3].date);
    ASSERT_FALSE(entries[3].sections.empty());
    EXPECT_EQ(entries[3].sections[0].items.size(), 2u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vorn
