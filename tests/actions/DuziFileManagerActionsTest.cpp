// The file manager's own actions from a temporary home: each of the four places is listed by its
// names, and each action runs for real, once per selected item, as its definition asks.
#include "actions/DuziFileManagerActions.h"
#include "actions/DuziQuickActions.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;

namespace {

// Each action appends one line per start to `log`: the arguments it got, and Nautilus's variable.
void installActions(const TempFolder& home, const std::string& log)
{
    // The order of these four folders carries meaning throughout the file: index 0 takes
    // executable scripts, 1 takes .nemo_action files, 2 takes .desktop service files and 3 takes
    // uca.xml. The last test maps desktops to the same indexes, so a reordering has to be followed
    // in both places.
    const auto folders = engine::fileManagerActionFolders(home.path());
    // Writes each argument followed by "|", then the first line of the variable. With argument /a
    // and the variable set to /a the log gains "/a|/a"; with the variable empty it gains "/a|" and
    // a line end, which is how the expected texts tell a script start from the others.
    const std::string record = "printf '%s|' \"$@\" >> '" + log + "'; printf '%s\\n' \"$NAUTILUS_SCRIPT_SELECTED_FILE_PATHS\" | head -1 >> '" + log + "'";
    writeFile(folders[0] + "/Shrink images", "#!/bin/sh\nprintf 'script:' >> '" + log + "'\n" + record + "\n", true);
    // Lacks the executable bit, so it must be missing from the list of names.
    writeFile(folders[0] + "/not runnable", "#!/bin/sh\n", false);
    // Exec names its program without a folder, and compress.sh is written beside this definition,
    // so the action runs only if the name is looked up there.
    writeFile(folders[1] + "/compress.nemo_action",
              "[Nemo Action]\nName=Compress here\nExec=<compress.sh %F>\nSelection=any\n");
    writeFile(folders[1] + "/compress.sh", "#!/bin/sh\nprintf 'nemo:' >> '" + log + "'\n" + record + "\n", true);
    // Active=false has to keep this one out of the list although its definition is otherwise
    // complete.
    writeFile(folders[1] + "/off.nemo_action", "[Nemo Action]\nName=Switched off\nExec=true\nActive=false\n");
    // One file that yields two actions, named by their own groups. The word sh after the quoted
    // script fills $0, so what replaces %U starts at $1 and is seen by "$@".
    writeFile(folders[2] + "/tools.desktop",
              "[Desktop Entry]\nType=Service\nMimeType=all/allfiles;\nActions=checksum;open\n\n"
              "[Desktop Action checksum]\nName=Checksum\nExec=sh -c \"printf 'dolphin:' >> '" + log + "'; " + record +
                  "\" sh %U\n\n[Desktop Action open]\nName=Open with care\nExec=true %f\n");
    // The command writes its own line end instead of using `record`. Its %f stands without quotes,
    // so a path holding a space or an apostrophe must be quoted when it is put in, or the shell
    // would split or misread it.
    writeFile(folders[3] + "/uca.xml",
              "<?xml version=\"1.0\"?><actions><action><name>Show size</name><command>printf 'thunar:%s|\\n' %f >> '" + log +
                  "'</command></action></actions>");
}

} // namespace

TEST(FileManagerActions, EachPlaceIsListedByItsNames)
{
    TempFolder home;
    installActions(home, home / "log");
    std::vector<std::string> names;
    for (const auto& action : engine::fileManagerActions(engine::fileManagerActionFolders(home.path())))
        names.push_back(action.name);
    // Sorted by name across the places, not grouped by folder: the two actions of tools.desktop
    // end up first and third. "not runnable" and "Switched off" are absent.
    EXPECT_EQ(names, (std::vector<std::string>{"Checksum", "Compress here", "Open with care", "Show size", "Shrink images"}));
    // They are what the run editor lists and a run slot names.
    EXPECT_EQ(engine::quickActionNames(engine::quickActionFolders(home.path())), names);
    EXPECT_EQ(engine::quickActionInfo("Checksum", engine::quickActionFolders(home.path())).accepts, "Folders and files");
}

TEST(FileManagerActions, EachKindRunsOncePerSelectedItemAsItsDefinitionAsks)
{
    TempFolder home;
    const std::string log = home / "log";
    installActions(home, log);
    // A space and an apostrophe are the characters that break a command line when a path is pasted
    // into it unquoted.
    const std::string a = home / "two words.png";
    const std::string b = home / "it's.png";
    writeFile(a, "");
    writeFile(b, "");
    struct Case {
        std::string name;
        std::string expected;
    };
    // Two lines per action prove two starts, in the order of the selection. The script sees the
    // path both as argument and in the variable, so it appears twice; Checksum asks for %U and
    // gets file URIs, while the others get plain paths.
    const Case cases[] = {
        {"Shrink images", "script:" + a + "|" + a + "\nscript:" + b + "|" + b + "\n"},
        {"Compress here", "nemo:" + a + "|\nnemo:" + b + "|\n"},
        {"Checksum", "dolphin:" + engine::fileURI(a) + "|\ndolphin:" + engine::fileURI(b) + "|\n"},
        {"Show size", "thunar:" + a + "|\nthunar:" + b + "|\n"},
    };
    DuziQuickActionSettings settings;
    settings.folders = engine::quickActionFolders(home.path());
    settings.environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", home.path()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The actions append, so without this a case would also read the lines of the one before
        // it.
        std::filesystem::remove(log);
        FakeScheduler main;
        Reported reported;
        engine::runQuickAction(main, settings, c.name, {a, b}, home.path(), true, [&] { ++reported.successes; },
                               [&](const std::string& message) { reported.failures.push_back(message); });
        ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }, 20));
        // Two items are run, yet success is reported once, for the selection as a whole.
        EXPECT_EQ(reported.successes, 1) << (reported.failures.empty() ? "" : reported.failures[0]);
        EXPECT_EQ(readFile(log), c.expected);
    }
}

TEST(FileManagerActions, TheFirstFailureStopsAndTheFolderShownIsTheDesktopsOwn)
{
    TempFolder home;
    const auto folders = engine::fileManagerActionFolders(home.path());
    // Leaves a trace of its argument before failing, so the log shows which items were started;
    // the line on standard error is what the user should be told.
    writeFile(folders[0] + "/Fails", "#!/bin/sh\necho \"$1\" >> '" + home / "ran" + "'\necho 'no space left' >&2\nexit 2\n", true);
    DuziQuickActionSettings settings;
    settings.folders = folders;
    settings.environment = {{"PATH", "/usr/bin:/bin"}};
    FakeScheduler main;
    Reported reported;
    // The two paths need not exist, because the script only echoes its argument.
    engine::runQuickAction(main, settings, "Fails", {"/x/one", "/x/two"}, "/x", true, [&] { ++reported.successes; },
                           [&](const std::string& message) { reported.failures.push_back(message); });
    ASSERT_TRUE(pumpUntil(main, [&] { return reported.total() > 0; }, 20));
    EXPECT_EQ(reported.failures, std::vector<std::string>{"\u201cFails\u201d: no space left"});
    EXPECT_EQ(readFile(home / "ran"), "/x/one\n") << "the second item never ran";

    // The folder the editor shows: the first that exists, else the running desktop's own.
    TempFolder empty;
    const auto none = engine::fileManagerActionFolders(empty.path());
    // With none of the four folders present, the desktop's name picks one. An empty name falls
    // back to the first.
    const std::pair<std::string, std::string> desktops[] = {
        {"GNOME", none[0]}, {"X-Cinnamon", none[1]}, {"KDE", none[2]}, {"XFCE", none[3]}, {"", none[0]}};
    for (const auto& [desktop, folder] : desktops) EXPECT_EQ(engine::actionFolderToShow(none, desktop), folder) << desktop;
    // Once a folder exists it wins over the desktop's own: GNOME would pick index 0, but only
    // index 2 is there.
    std::filesystem::create_directories(none[2]);
    EXPECT_EQ(engine::actionFolderToShow(none, "GNOME"), none[2]);
}
