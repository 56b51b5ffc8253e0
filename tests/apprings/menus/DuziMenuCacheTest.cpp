// The menu cache as one table of rules: memory first, the wanted version only, oversized and odd files
// refused, identifiers that are no safe file names kept in memory only.

#include "apprings/menus/DuziMenuCache.h"
#include "base/Json.h"
#include "model/json/DuziMenuSnapshotJson.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;

namespace {

// Builds small menu snapshots and checks which of them a cache hands back, whether they arrived
// through save or as a file placed in its folder. The helpers make a snapshot, encode it and write
// it to disk, so a test can plant a file as an earlier run would have left it. The first test runs
// a table of cases, each on a new cache over a removed folder; the second looks at what a later
// cache finds on disk and which identifiers get a file. With items at 0 the snapshot is still
// marked complete, so its refusal comes from the emptiness alone.
DuziMenuSnapshot snapshotOf(std::string bundleID, std::optional<std::string> version, std::size_t items = 1)
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = bundleID;
    snapshot.appVersion = version;
    for (std::size_t i = 0; i < items; ++i)
        snapshot.items.push_back({DuziMenuCommandDescriptor{.bundleID = bundleID, .path = {"File", "Item " + std::to_string(i)}}, true, true});
    snapshot.complete = true;
    // A fixed time rather than the clock: two calls with the same arguments must give equal
    // snapshots, as the comparison after a reload needs.
    snapshot.capturedAt = 1700000000.25;
    return snapshot;
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // The table test removes the cache folder before each case, so it has to be made again before
    // a file can be opened in it.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the cache reads it. Binary mode keeps the byte count exact for the size cases.
    std::ofstream(path, std::ios::binary) << text;
}

std::string textOf(const DuziMenuSnapshot& snapshot) { return *dumpJson(toJson(snapshot)); }

TEST(MenuCache, Rules)
{
    test::TempFolder temp;
    const auto folder = temp.path() / "vorn" / "MenuCache";
    struct Case {
        const char* name;
        // Holds lambdas with and without captures alike, since the cases that plant a file need
        // the folder.
        std::function<void(DuziMenuCache&)> before; // on a fresh cache over a fresh folder
        std::string bundleID;
        std::optional<std::string> wanted;
        bool answers;
    };
    const Case cases[] = {
        {"a saved snapshot, same version", [](DuziMenuCache& c) { c.save(snapshotOf("org.a", "1")); }, "org.a", "1", true},
        {"another version", [](DuziMenuCache& c) { c.save(snapshotOf("org.a", "1")); }, "org.a", "2", false},
        {"both versions absent", [](DuziMenuCache& c) { c.save(snapshotOf("org.a", std::nullopt)); }, "org.a", std::nullopt, true},
        {"an incomplete snapshot is not kept",
         [](DuziMenuCache& c) { auto s = snapshotOf("org.a", "1"); s.complete = false; c.save(s); }, "org.a", "1", false},
        {"an empty snapshot is not kept", [](DuziMenuCache& c) { c.save(snapshotOf("org.a", "1", 0)); }, "org.a", "1", false},
        {"a file from an earlier run",
         [&](DuziMenuCache&) { writeText(folder / "org.a.json", textOf(snapshotOf("org.a", "1"))); }, "org.a", "1", true},
        {"memory answers before the file",
         [&](DuziMenuCache& c) {
             c.save(snapshotOf("org.a", "1"));
             // The file now holds the wanted version 2 while memory holds version 1. No answer is
             // expected, so a version mismatch in memory must not fall through to the file.
             writeText(folder / "org.a.json", textOf(snapshotOf("org.a", "2")));
         },
         "org.a", "2", false},
        {"a file of exactly 8,000,000 bytes",
         [&](DuziMenuCache&) {
             std::string text = textOf(snapshotOf("org.a", "1"));
             // Spaces after a JSON value are still valid JSON, so the padding changes nothing but
             // the size: 8,000,000 bytes are refused here, and one byte less is accepted in the
             // next case.
             text += std::string(8'000'000 - text.size(), ' ');
             writeText(folder / "org.a.json", text);
         },
         "org.a", "1", false},
        {"a file of 7,999,999 bytes",
         [&](DuziMenuCache&) {
             std::string text = textOf(snapshotOf("org.a", "1"));
             text += std::string(7'999'999 - text.size(), ' ');
             writeText(folder / "org.a.json", text);
         },
         "org.a", "1", true},
        {"a file that does not decode", [&](DuziMenuCache&) { writeText(folder / "org.a.json", "{\"bundleID\":"); }, "org.a", "1", false},
        {"a file of 4001 items", [&](DuziMenuCache&) { writeText(folder / "org.a.json", textOf(snapshotOf("org.a", "1", 4001))); },
         "org.a", "1", false},
        {"a file with a path of 13 titles",
         [&](DuziMenuCache&) {
             auto s = snapshotOf("org.a", "1");
             // Only the path's length is out of bounds; the item is otherwise the one that loads
             // in the other cases.
             s.items[0].descriptor.path.assign(13, "Deeper");
             writeText(folder / "org.a.json", textOf(s));
         },
         "org.a", "1", false},
        {"an identifier that is no file name is kept in memory",
         [](DuziMenuCache& c) { c.save(snapshotOf("-bad/id", "1")); }, "-bad/id", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would answer for this one, as nearly all cases use the
        // same identifier.
        std::filesystem::remove_all(folder);
        DuziMenuCache cache(folder);
        c.before(cache);
        EXPECT_EQ(cache.load(c.bundleID, c.wanted).has_value(), c.answers);
    }
}

TEST(MenuCache, FilesOutliveTheProcessAndOnlySafeNamesGetOne)
{
    test::TempFolder temp;
    const auto folder = temp.path() / "MenuCache";
    {
        DuziMenuCache cache(folder);
        cache.save(snapshotOf("org.a", "1"));
        cache.save(snapshotOf("-bad/id", "1"));
        cache.save(snapshotOf("org.a", "2")); // a newer capture replaces the file
    }
    // The first cache is gone with its memory, so whatever this one returns has come from the
    // folder.
    DuziMenuCache later(folder);
    EXPECT_EQ(later.load("org.a", "2"), snapshotOf("org.a", "2"));
    EXPECT_EQ(later.load("-bad/id", "1"), std::nullopt);
    // Three saves leave one file: both versions of org.a share a name, and the unusable identifier
    // wrote none.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    const std::pair<std::string, bool> names[] = {
        {"org.example.Writer", true}, {"a", true}, {"9lives_app-2", true}, {"", false}, {"-x", false}, {".hidden", false},
        {"a/b", false}, {"caf\u00e9", false}, {std::string(255, 'a'), true}, {std::string(256, 'a'), false},
    };
    // Asks for the name alone; no file has to exist for it. The length limit falls between 255 and
    // 256 characters of the identifier.
    for (const auto& [name, usable] : names) EXPECT_EQ(later.fileFor(name).has_value(), usable) << name;
    // Without a folder even a well-formed identifier gets no file.
    EXPECT_EQ(DuziMenuCache(std::nullopt).fileFor("org.a"), std::nullopt);
}

} // namespace
