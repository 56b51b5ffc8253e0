/*
 * Covers which shell runs a user's commands and which start files belong to it. A shell from the
 * user database is kept only if it is a path to an executable of a known POSIX-style family;
 * otherwise /bin/sh takes its place. The start files are then listed by the shell's name and the
 * home folder.
 */
#include "actions/DuziLoginShell.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;

TEST(DuziLoginShell, CommandsRunInTheUsersShellOnlyWhenItIsAnInstalledPosixShell)
{
    TempFolder folder;
    // The stubs have the same content, so only the name and the executable bit can decide: ksh is
    // kept, fish fails by name and dash by its missing bit.
    writeFile(folder / "ksh", "#!/bin/sh\n", true);
    writeFile(folder / "fish", "#!/bin/sh\n", true);
    writeFile(folder / "dash", "#!/bin/sh\n", false); // there, but not executable
    const std::pair<std::string, std::string> cases[] = {
        {"/bin/bash", "/bin/bash"},
        {"/bin/sh", "/bin/sh"},
        {folder / "ksh", folder / "ksh"},
        {folder / "fish", "/bin/sh"},        // another family reads commands differently
        {folder / "dash", "/bin/sh"},        // cannot run
        {folder / "gone/zsh", "/bin/sh"},    // zsh named in the database but not installed
        {"bash", "/bin/sh"},                 // not a path
        {"", "/bin/sh"},                     // no entry
        {"/usr/sbin/nologin", "/bin/sh"},
    };
    for (const auto& [database, expected] : cases) EXPECT_EQ(engine::commandShell(database), expected) << database;

    // The expected value goes through commandShell too, so the test holds whatever shell the
    // account running it has.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(engine::userCommandShell(), engine::commandShell(entry->pw_shell));
}

TEST(DuziLoginShell, EachShellsStartFilesAreTheOnesItReads)
{
    // All candidates are listed in reading order, whether or not they exist; bash itself reads
    // just the first of its three personal profiles that it finds.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"/bin/bash", {"/etc/profile", "/h/.bash_profile", "/h/.bash_login", "/h/.profile"}},
        {"/bin/dash", {"/etc/profile", "/h/.profile"}},
        {"/bin/sh", {"/etc/profile", "/h/.profile"}},
    };
    for (const auto& [shell, files] : cases) EXPECT_EQ(engine::loginStartupFiles(shell, "/h"), files) << shell;
    // Pins only the first entry and one personal file, which leaves the rest of zsh's list free to
    // change.
    const auto zsh = engine::loginStartupFiles("/usr/bin/zsh", "/h");
    EXPECT_EQ(zsh.front(), "/etc/zshenv");
    EXPECT_NE(std::find(zsh.begin(), zsh.end(), "/h/.zprofile"), zsh.end());
}
