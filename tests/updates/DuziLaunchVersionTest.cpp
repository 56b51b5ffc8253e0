/*
 * Checks how recording a launch compares the running version and build with what the defaults
 * hold, and how it rewrites those records. The fixture tests seed an in-memory defaults store, run
 * one or more launches against it and compare six keys in one go. Where a launch should leave
 * records alone, the number of writes is checked too. The last test calls the version ordering
 * directly, without any stored state.
 */
#include "updates/DuziLaunchVersion.h"

#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

namespace Keys = DuziLaunchKeys;

// Snapshot of six keys, compared as a whole so that an unexpected change to a key the test did not
// aim at fails it too. The tests fill it by position, so reordering the fields silently changes
// what they expect. An empty optional means the key is absent or holds no string.
struct Stored {
    std::optional<std::string> lastVersion, lastBuild, previous, pendingVersion, pendingFrom, installedBuild;
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this through the namespace of Stored and prints named values when a comparison
// fails, rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    auto show = [&](const char* name, const std::optional<std::string>& v) {
        out << name << "=" << (v ? *v : "<none>") << " ";
    };
    show("last", s.lastVersion);
    show("lastBuild", s.lastBuild);
    show("previous", s.previous);
    show("pending", s.pendingVersion);
    show("from", s.pendingFrom);
    show("installed", s.installedBuild);
    return out;
}

class DuziLaunchVersionTest : public ::testing::Test {
protected:
    MemoryDefaults defaults;
    bool downloadMark = false;
    std::filesystem::path checkedPath;

    // Builds a new bookkeeping object for each call, as a restarted program would, so that two
    // launches in a test share nothing but the defaults.
    void launch(const std::string& version, const std::string& build)
    {
        DuziBundleInfo bundle;
        bundle.shortVersion = version;
        bundle.version = build;
        bundle.path = "/opt/vorn/vorn";
        // Answers from downloadMark when the check runs and keeps the path it was asked about for
        // a later assertion.
        DuziLaunchVersion bookkeeping(defaults, bundle,
                                      [this](const std::filesystem::path& path) {
                                          checkedPath = path;
                                          return downloadMark;
                                      });
        bookkeeping.recordLaunchVersion();
    }

    // A failed assertion here leaves only this helper: the test is marked as failed but carries on
    // with the value unset.
    void store(const char* key, const std::string& value) { ASSERT_TRUE(defaults.setString(key, value)); }

    Stored stored() const
    {
        // The order here must follow the fields of Stored.
        return {defaults.string(Keys::lastLaunchedVersion), defaults.string(Keys::lastLaunchedBuild),
                defaults.string(Keys::previousVersion), defaults.string(Keys::pendingWhatsNewVersion),
                defaults.string(Keys::pendingWhatsNewFrom), defaults.string(Keys::updaterInstalledBuild)};
    }
};

TEST_F(DuziLaunchVersionTest, FreshInstallationRecordsOnlyTheLaunch)
{
    // This key matches the build about to run, yet it stays and no sheet becomes due, because
    // there is neither a recorded version nor a seen introduction to upgrade from.
    store(Keys::updaterInstalledBuild, "7");
    launch("1.4", "7");
    EXPECT_EQ(stored(), (Stored{"1.4", "7", {}, {}, {}, "7"}));
    // One of the three writes is the seeding above; the launch itself adds the version and the
    // build.
    EXPECT_EQ(defaults.writeCount(), 3);
}

TEST_F(DuziLaunchVersionTest, UpgradeFromAVersionWithoutRecordsCountsFromOnePointZero)
{
    // A seen introduction without a recorded version is what tells an upgrade from a fresh
    // installation, so 1.0.0 stands in as the version left.
    ASSERT_TRUE(defaults.setBool(Keys::hasSeenIntroduction, true));
    store(Keys::updaterInstalledBuild, "12");
    launch("1.2", "12");
    EXPECT_EQ(stored(), (Stored{"1.2", "12", "1.0.0", "1.2", "1.0.0", {}}));
}

TEST_F(DuziLaunchVersionTest, BuildNumbersDecideUnderTheSameVersion)
{
    store(Keys::lastLaunchedVersion, "2.0");
    store(Keys::lastLaunchedBuild, "41");
    store(Keys::pendingWhatsNewVersion, "1.9");
    store(Keys::pendingWhatsNewFrom, "1.8");
    launch("2.0", "42");
    // Build 42 is above 41, so this is an upgrade and 2.0 becomes its own previous version.
    // Nothing points to the updater, so the old pending pair 1.8 to 1.9 is cleared rather than
    // kept.
    EXPECT_EQ(stored(), (Stored{"2.0", "42", "2.0", {}, {}, {}}));
}

TEST_F(DuziLaunchVersionTest, UpdaterInstalledBuildMakesTheSheetDue)
{
    // The sheet is due when the installed key equals the running build, even with a download mark,
    // or when the found build equals it and there is no mark.
    struct Case {
        const char* what;
        std::optional<std::string> installedKey;
        std::optional<std::string> pendingBuild;
        bool downloadMark;
        bool due;
    };
    const Case cases[] = {
        {"the updater's own key", "42", {}, true, true},
        {"the found build, no download mark", {}, "42", false, true},
        {"the found build but downloaded by hand", {}, "42", true, false},
        {"another found build", {}, "43", false, false},
        {"another installed build", "40", {}, false, false},
        {"nothing from the updater", {}, {}, false, false},
    };
    for (const Case& c : cases) {
        // The rows share one fixture, so a found build stored for one row could make the sheet due
        // in the next unless the defaults are emptied first.
        for (const auto& [key, value] : defaults.snapshot())
            ASSERT_TRUE(defaults.remove(key));
        store(Keys::lastLaunchedVersion, "1.9");
        store(Keys::lastLaunchedBuild, "41");
        store(Keys::pendingWhatsNewVersion, "1.8");
        store(Keys::pendingWhatsNewFrom, "1.7");
        if (c.installedKey)
            store(Keys::updaterInstalledBuild, *c.installedKey);
        if (c.pendingBuild)
            store(Keys::updatePendingBuild, *c.pendingBuild);
        downloadMark = c.downloadMark;
        launch("1.10", "42");
        const Stored expected = c.due ? Stored{"1.10", "42", "1.9", "1.10", "1.9", {}}
                                      : Stored{"1.10", "42", "1.9", {}, {}, {}};
        EXPECT_EQ(stored(), expected) << c.what;
    }
    // Shows that the mark was looked up at the bundle's own path in at least one row.
    EXPECT_EQ(checkedPath, std::filesystem::path("/opt/vorn/vorn"));
}

TEST_F(DuziLaunchVersionTest, SameBuildAgainOnlyDropsTheInstalledKey)
{
    store(Keys::lastLaunchedVersion, "1.4");
    store(Keys::lastLaunchedBuild, "7");
    store(Keys::pendingWhatsNewVersion, "1.4");
    store(Keys::pendingWhatsNewFrom, "1.3");
    store(Keys::updaterInstalledBuild, "7");
    const int before = defaults.writeCount();
    launch("1.4", "7");
    // The single write is the removal of the installed key; the pending pair survives, so a sheet
    // not yet shown stays due.
    EXPECT_EQ(defaults.writeCount(), before + 1);
    EXPECT_EQ(stored(), (Stored{"1.4", "7", {}, "1.4", "1.3", {}}));
}

TEST_F(DuziLaunchVersionTest, RecordedVersionWithoutBuildStaysAsItIs)
{
    store(Keys::lastLaunchedVersion, "1.4");
    const int before = defaults.writeCount();
    launch("1.4", "7");
    launch("1.4", "7");
    // The missing build is not filled in, even after two launches under the same version.
    EXPECT_EQ(stored(), (Stored{"1.4", {}, {}, {}, {}, {}}));
    EXPECT_EQ(defaults.writeCount(), before + 2); // the removal of the (absent) installed key
}

TEST_F(DuziLaunchVersionTest, GoingBackRecordsTheVersionLeft)
{
    store(Keys::lastLaunchedVersion, "2.1");
    store(Keys::lastLaunchedBuild, "60");
    store(Keys::pendingWhatsNewVersion, "2.1");
    store(Keys::pendingWhatsNewFrom, "2.0");
    launch("2.0", "55");
    // Going from build 60 to 55 still records 2.1 as the version left, but drops the pending
    // sheet.
    EXPECT_EQ(stored(), (Stored{"2.0", "55", "2.1", {}, {}, {}}));

    // A rebuild under the same version that is not newer counts the same way.
    store(Keys::lastLaunchedBuild, "beta");
    launch("2.0", "alpha");
    // Neither build is a number, so the equal versions decide and the launch is not newer. The
    // changed build still moves previous from 2.1 to 2.0.
    EXPECT_EQ(stored(), (Stored{"2.0", "alpha", "2.0", {}, {}, {}}));
}

TEST_F(DuziLaunchVersionTest, ValuesOfTheWrongTypeCountAsAbsent)
{
    ASSERT_TRUE(defaults.setNumber(Keys::lastLaunchedVersion, 1.2));
    ASSERT_TRUE(defaults.setInteger(Keys::lastLaunchedBuild, 5));
    launch("1.4", "7");
    // With both records unreadable as strings the launch counts as the first one: previous stays
    // empty and proper strings replace the numbers.
    EXPECT_EQ(stored(), (Stored{"1.4", "7", {}, {}, {}, {}}));
}

// Two builds that are both whole signed 64-bit numbers decide alone; otherwise the versions are
// compared part by part, so 1.10 is above 1.9 although it sorts lower as text. The row with the
// lowest 64-bit value also rules out comparing by subtraction, since 0 minus that value overflows.
TEST(DuziLaunchVersionOrder, IsNewer)
{
    struct Case {
        std::string version, build, lastVersion;
        std::optional<std::string> lastBuild;
        bool newer;
    };
    const Case cases[] = {
        {"1.0", "42", "1.0", "41", true},
        {"1.0", "41", "1.0", "41", false},
        {"9.0", "3", "1.0", "41", false},           // whole builds decide even against the versions
        {"1.0", "+5", "1.0", "-1", true},
        {"1.0", "0", "1.0", "-9223372036854775808", true},
        {"1.10", "9223372036854775808", "1.9", "1", true}, // out of range: versions decide
        {"1.10", "b", "1.9", "a", true},
        {"1.9", "7", "1.10", {}, false},            // no recorded build: versions decide
        {"1.10", "", "1.9", "3", true},
        {"1.0", "4 ", "1.0", "3", false},           // not a whole number; same version
        {"1.0", "++4", "0.9", "3", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuziLaunchVersion::isNewer(c.version, c.build, c.lastVersion, c.lastBuild), c.newer)
            << c.version << " " << c.build << " vs " << c.lastVersion << " " << c.lastBuild.value_or("<none>");
}

} // namespace
} // namespace vorn
