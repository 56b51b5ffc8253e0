/*
 * Picks the shell that commands run through and lists the start files such a shell would read. The
 * user's entry in the password database supplies the path. commandShell accepts it only if its
 * name and its file both pass, and otherwise falls back to a fixed shell, while userLoginShell
 * skips the name test. loginStartupFiles works from the shell's name alone and does not check that
 * the files exist.
 */
#include "actions/DuziLoginShell.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace vorn::DuziActionEngine {

namespace {

constexpr std::array<std::string_view, 8> posixShells{"sh", "dash", "bash", "zsh", "ksh", "mksh", "ksh93", "posh"};

// stat follows symbolic links, so a link to a shell counts. The regular-file test is needed
// because a folder can pass the X_OK test too.
bool isShellFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string startFile(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // An empty folder gives a path at the root, and a folder already ending in a slash gets no
    // second one.
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

} // namespace

std::string shellName(std::string_view path)
{
    // "/usr/bin/zsh" gives "zsh", a bare "zsh" is returned unchanged, and a path ending in a slash
    // gives an empty name.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isPosixShell(std::string_view path)
{
    const std::string name = shellName(path);
    for (std::string_view shell : posixShells)
        if (name == shell) return true;
    return false;
}

std::string commandShell(std::string_view databaseShell)
{
    // Only an absolute path: a relative one would depend on the folder the program started in.
    const std::string shell(databaseShell);
    if (!shell.empty() && shell.front() == '/' && isPosixShell(shell) && isShellFile(shell)) return shell;
    return std::string(fallbackShell);
}

std::string userCommandShell()
{
    // getpwuid returns null when the user has no entry. Its result lives in storage that later
    // calls may overwrite, so the shell is copied into a string before returning.
    const passwd* entry = getpwuid(getuid());
    return commandShell(entry && entry->pw_shell ? std::string_view(entry->pw_shell) : std::string_view());
}

std::string userLoginShell()
{
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_shell || entry->pw_shell[0] != '/' || !isShellFile(entry->pw_shell)) return {};
    return entry->pw_shell;
}

std::vector<std::string> loginStartupFiles(std::string_view shellPath, const std::string& home)
{
    const std::string name = shellName(shellPath);
    std::vector<std::string> files;
    if (name == "zsh") {
        // Debian's zsh reads /etc/zsh/...; other builds read /etc/... directly. Both are searched.
        files = {"/etc/zshenv", "/etc/zsh/zshenv", "/etc/zprofile", "/etc/zsh/zprofile", "/etc/zlogin", "/etc/zsh/zlogin"};
        std::vector<std::string> userFolders{home};
        // ZDOTDIR adds a folder and does not replace home. An empty value counts as unset, and one
        // equal to home is skipped so that no file is listed twice.
        if (const char* zdotdir = std::getenv("ZDOTDIR"); zdotdir && *zdotdir && home != zdotdir)
            userFolders.emplace_back(zdotdir);
        for (const auto& folder : userFolders)
            for (const char* file : {".zshenv", ".zprofile", ".zlogin"}) files.push_back(startFile(folder, file));
        return files;
    }
    files = {"/etc/profile"};
    if (name == "bash") {
        // bash reads the first of these three that exists; all are scanned, which only errs on caution.
        for (const char* file : {".bash_profile", ".bash_login", ".profile"}) files.push_back(startFile(home, file));
        return files;
    }
    // Any other name ends here, so "/bin/sh" with home "/home/u" gives "/etc/profile" and
    // "/home/u/.profile".
    files.push_back(startFile(home, ".profile"));
    return files;
}

} // namespace vorn::DuziActionEngine
