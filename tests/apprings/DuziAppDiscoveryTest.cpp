/*
 * Runs the search for installed applications on a real tree of desktop files in a temporary
 * folder. The scan gives shown applications only, one for each id with the earlier root winning,
 * while the catalogue goes by path and also lists hidden entries and second copies. The discovery
 * object keeps the result of a scan and decides by the scheduler's clock when a new one is due.
 * Its scan finishes only while the scheduler is being run, so the tests pump it until loading
 * ends.
 */
#include "apprings/DuziAppDiscovery.h"

#include "TempFolder.h"
#include "apprings/DuziInstalledApps.h"
#include "base/FakeScheduler.h"
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vorn {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::writeWhole;

// The extra lines land at the end and so still belong to the [Desktop Entry] group, the only one
// in the text.
std::string entry(const std::string& name, const std::string& more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + more;
}

void put(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    writeWhole(file, text);
}

// Two roots: the user's (first) and the system's.
struct Roots {
    // Has to stay above the two paths: members are initialised in the order of declaration, and
    // both paths are built from this folder.
    TempFolder temp;
    fs::path user = temp.path() / "home" / "applications";
    fs::path system = temp.path() / "usr" / "applications";
    Roots()
    {
        put(user / "org.editor.desktop", entry("Editor (mine)"));
        // Same id as the user's entry above, so the scan must drop this one.
        put(system / "org.editor.desktop", entry("Editor"));
        put(system / "zeta.desktop", entry("zeta"));
        put(system / "kde" / "okular.desktop", entry("Okular"));                    // depth 2
        put(system / "a" / "b" / "deep.desktop", entry("Deep"));                   // listed at depth 3
        put(system / "a" / "b" / "c" / "deeper.desktop", entry("Deeper"));         // its folder is depth 4
        // The suffix is matched with its case, so this file does not appear in the scan.
        put(system / "LOUD.DESKTOP", entry("Loud"));
        put(system / "odd.DESKTOP" / "inner.desktop", entry("Inner"));             // a folder, walked
        put(system / ".hidden" / "secret.desktop", entry("Secret"));
        put(system / "nodisplay.desktop", entry("Helper", "NoDisplay=true\n"));
        put(system / "gone.desktop", entry("Gone", "Hidden=true\n"));
        put(system / "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
        put(system / "german.desktop", entry("Files", "Name[de]=Dateien\nName[de_AT]=Dateien (AT)\n"));
        put(system / "Äpfel.desktop", entry("äpfel"));
        // Without a Name the scan shows the id instead.
        put(system / "unnamed.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
        // The scan strips one suffix and gets the id "x.desktop", whereas the catalogue strips
        // both and gets "x".
        put(system / "x.desktop.desktop", entry("Doubled"));
        put(user / "nodisplay.desktop", entry("Helper", "NoDisplay=true\n")); // hides the system copy
    }
    // The order matters, because the first root to offer an id wins.
    std::vector<fs::path> both() const { return {user, system}; }
};

TEST(DuziAppDiscovery, ScanFindsShownApplicationEntriesFirstIdWins)
{
    Roots roots;
    // The result is sorted by the shown name, not by id: "german" comes first because it is shown
    // as "Dateien". For de_DE the plain [de] name is taken, not the [de_AT] one. Folders become
    // part of the id, as in "a-b-deep".
    const auto apps = scanInstalledApps(roots.both(), "de_DE.UTF-8");
    std::vector<std::string> seen;
    for (const auto& app : apps) seen.push_back(app.bundleID + "=" + app.name);
    // Case folding puts "äpfel" after the ASCII letters.
    EXPECT_EQ(seen, (std::vector<std::string>{"german=Dateien", "a-b-deep=Deep", "x.desktop=Doubled",
                                              "org.editor=Editor (mine)", "odd.DESKTOP-inner=Inner", "kde-okular=Okular",
                                              "unnamed=unnamed", "zeta=zeta", "Äpfel=äpfel"}));
    EXPECT_EQ(apps[3].path, (roots.user / "org.editor.desktop").string());
}

TEST(DuziAppDiscovery, LocalizedNamesFallBackAsTheDesktopDoes)
{
    const auto parsed = DesktopEntry::parse(entry("Files", "Name[de]=Dateien\nName[de_AT]=Dateien AT\nName[sr@latin]=Datoteke\n"));
    ASSERT_TRUE(parsed);
    // An exact language and country match comes first, then the language alone: de_AT finds its
    // own name and de_DE falls back to [de]. A modifier counts only when the locale has it, so
    // sr_RS does not get the @latin name and ends at the plain one.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "Dateien"}, {"de_AT.UTF-8", "Dateien AT"}, {"de", "Dateien"},    {"sr_RS@latin", "Datoteke"},
        {"sr_RS", "Files"},         {"C", "Files"},               {"", "Files"},        {"fr_FR@euro", "Files"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(parsed->localizedName(locale), name) << locale;
}

TEST(DuziAppDiscovery, CatalogueListsEveryDesktopFileByPath)
{
    Roots roots;
    const auto entries = DuziAppCatalogue::scan(roots.both());
    std::size_t editors = 0;
    for (const auto& e : entries) {
        if (e.name == "org.editor") ++editors;
        EXPECT_EQ(e.name.find(".desktop"), std::string::npos) << e.path;
        EXPECT_NE(e.name, "deeper");
        EXPECT_NE(e.name, "secret");
    }
    EXPECT_EQ(editors, 2u) << "both copies are listed";
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.name == "x"; }));
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.name == "gone"; }));
}

void waitForScan(FakeScheduler& scheduler, const Published<bool>& loading)
{
    // The scan needs real time as well as the scheduler, hence the short sleep between runs. The
    // bound of 5000 rounds turns a scan that never ends into a failure after some seconds instead
    // of a hang.
    for (int i = 0; i < 5000 && loading.value(); ++i) {
        scheduler.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(loading.value());
}

TEST(DuziAppDiscovery, RescansOnlyAfterFiveMinutesUnlessForced)
{
    Roots roots;
    FakeScheduler scheduler(1000);
    DuziAppDiscovery discovery(scheduler, roots.both(), "C");
    int published = 0;
    auto token = discovery.apps.subscribe([&](const auto&) { ++published; });

    discovery.refresh(false);
    EXPECT_TRUE(discovery.isLoading.value());
    discovery.refresh(true); // no second scan while one runs
    waitForScan(scheduler, discovery.isLoading);
    EXPECT_EQ(discovery.apps.value().size(), 9u);
    EXPECT_EQ(discovery.loadedAt(), std::optional<double>(1000));

    put(roots.user / "new.desktop", entry("New"));
    // One second short of the 300 that make a result old, so nothing starts. One more second
    // reaches exactly 300, and that is enough.
    scheduler.advance(299);
    discovery.refresh(false);
    EXPECT_FALSE(discovery.isLoading.value());
    scheduler.advance(1);
    discovery.refresh(false);
    EXPECT_TRUE(discovery.isLoading.value());
    waitForScan(scheduler, discovery.isLoading);
    EXPECT_EQ(discovery.apps.value().size(), 10u);
    // Two finished scans give two notices. Subscribing adds none, nor does the forced refresh made
    // during the first scan or the one that came too early.
    EXPECT_EQ(published, 2);

    discovery.refresh(true);
    EXPECT_TRUE(discovery.isLoading.value());
    // Waits so that the temporary folders are not removed while a scan is still reading them.
    waitForScan(scheduler, discovery.isLoading);
}

TEST(DuziAppDiscovery, CurrentPathPrefersTheStoredFileThenTheId)
{
    Roots roots;
    // Stands in for the lookup by id and knows a single app, at a path other than the stored one,
    // so the result shows which source was used.
    const auto index = [&](const std::string& id) -> std::optional<std::string> {
        if (id == "org.editor") return (roots.user / "org.editor.desktop").string();
        return std::nullopt;
    };
    const std::string stored = (roots.system / "org.editor.desktop").string();
    DuziAppAssignment assignment{"org.editor", "Editor", stored, Uuid::random(), std::nullopt, std::nullopt};
    EXPECT_EQ(currentPath(assignment, index), stored);
    // No such file was written, so the stored path fails and the id decides. With an unknown id as
    // well, the stored path is returned although nothing is there, and without a stored path the
    // result is empty.
    assignment.path = (roots.system / "moved.desktop").string();
    EXPECT_EQ(currentPath(assignment, index), (roots.user / "org.editor.desktop").string());
    assignment.bundleID = "org.gone";
    EXPECT_EQ(currentPath(assignment, index), (roots.system / "moved.desktop").string());
    assignment.path.reset();
    EXPECT_EQ(currentPath(assignment, index), "");
}

} // namespace
} // namespace vorn
