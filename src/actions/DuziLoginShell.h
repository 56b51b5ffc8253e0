#pragma once
// The shell a command runs through: the user's login shell from the password database when it is a
// POSIX shell that is installed (sh, dash, bash, zsh, ksh and their kin), else /bin/sh. Commands are
// written in POSIX shell, and the placeholders' quoting holds in all of these; a shell of another
// family (fish, csh, nushell) would read the same text differently, so it is never used for commands.

#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziActionEngine {

inline constexpr std::string_view fallbackShell = "/bin/sh";

// Whether the file name of `path` names a POSIX shell.
bool isPosixShell(std::string_view path);

// The shell for commands, given the password database's shell for the user (possibly empty).
std::string commandShell(std::string_view databaseShell);

// The shell for commands of the user running the program.
std::string userCommandShell();

// The user's own login shell from the password database, whatever its family, when it is installed;
// empty otherwise. A terminal window stays open in it once a command has ended.
std::string userLoginShell();

// The file name of a shell's path: what messages call it.
std::string shellName(std::string_view path);

// The start files a login shell reads before "-c", in its reading order: the ones the command's
// clipboard check scans too.
std::vector<std::string> loginStartupFiles(std::string_view shellPath, const std::string& home);

} // namespace vorn::DuziActionEngine
