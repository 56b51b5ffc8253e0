/*
 * Decides, without running anything, whether a command could read the clipboard value.
 * commandMayUseClipboard searches the shell's start files, then hands the text to a
 * DuziClipboardAnalysis, where textMayUseClipboard splits it into commands and passes their words
 * to followWord. That resolves a word to a file, searches the file and calls itself for the
 * commands inside. One file budget runs through the whole analysis, while the set of followed
 * files belongs to a single chain of calls. In the command text an undecided word counts as yes;
 * inside a script only a path-like one does.
 */
#include "actions/DuziClipboardAnalysis.h"

#include "actions/DuziLoginShell.h"

#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziShellWords.h"
#include "actions/DuziTextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vorn {

namespace DuziActionEngine {

const std::vector<std::string> finderVariableNames{"VORN_FOLDER", "VORN_FILE", "VORN_FILES"};
// Skipped at the front of a command so that the program behind them is examined: "nohup ./x" is
// treated as "./x".
const std::vector<std::string> wrapperWords{"sudo", "env", "time", "nohup", "exec", "command",
                                            "nice", "caffeinate", "builtin", "noglob", "stdbuf"};
// Compared with the last piece of the command's path, so "/bin/bash" counts as "bash"; the text
// after a "-c" is then analysed as well.
const std::vector<std::string> interpreterNames{"sh", "bash", "zsh", "dash", "ksh", "source", ".",
                                                "python", "python3", "ruby", "node", "perl", "php",
                                                "osascript", "swift", "deno", "bun", "lua"};
// Consulted only after the search folders gave no match: a name listed here is then clear, while
// another unknown name is undecided.
const std::vector<std::string> shellBuiltins{
    "echo", "printf", "cd", "pwd", "test", "[", "true", "false", "export", "unset", "read", "set", "exit",
    "return", "alias", "type", "which", "whence", "pushd", "popd", "wait", "kill", "sleep", "open", ":",
    "while", "if", "for", "do", "done", "then", "fi", "else", "elif", "case", "esac", "function"};

} // namespace DuziActionEngine

namespace {

bool contains(const std::vector<std::string>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

struct FileKind {
    bool exists = false;
    bool folder = false;
};

// stat follows links, so a link to a folder counts as a folder and a broken link as missing.
FileKind kindOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode)};
}

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Gives a file reached through different links one name, which the check for cycles relies on; the
// path comes back unchanged when it cannot be resolved.
std::string resolvedLinks(const std::string& path)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer)) return buffer;
    return path;
}

// The last "/"-separated piece that is not empty; the whole word when there is none.
std::string_view lastPiece(std::string_view word)
{
    while (!word.empty() && word.back() == '/') word.remove_suffix(1);
    const std::size_t slash = word.rfind('/');
    return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

std::string joinPath(const std::string& folder, std::string_view component)
{
    if (!folder.empty() && folder.back() == '/') return folder + std::string(component);
    return folder + "/" + std::string(component);
}

} // namespace

namespace DuziActionEngine {

// Each "VORN_" name is read to its end before it is compared, so "VORN_FILES_2" is not mistaken
// for "VORN_FILES". In "$VORN_FILE $VORN_CLIPBOARD" the first name passes, the search goes on
// behind it, and the second gives true.
bool mentionsClipboard(std::string_view text)
{
    if (text.find("{clipboard}") != std::string_view::npos) return true;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find("VORN_", from);
        if (at == std::string_view::npos) return false;
        std::size_t end = at + 5;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        if (!contains(finderVariableNames, text.substr(at, end - at))) return true;
        from = end;
    }
}

bool isPathLike(std::string_view word)
{
    for (std::string_view prefix : {"/", "~", "./", "../", "$HOME/", "${HOME}/"})
        if (startsWith(word, prefix)) return true;
    return false;
}

bool isCompiledProgram(const std::string& path)
{
    // Non-blocking, so that a named pipe on the path cannot stall the analysis.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[4] = {};
    struct stat info {};
    bool compiled = false;
    // A file shorter than four bytes fails the length test and is treated as text.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && read(fd, head, 4) == 4)
        compiled = head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    close(fd);
    return compiled;
}

std::optional<std::string> readSmallText(const std::string& path)
{
    // Only regular files: a named pipe or a device (/dev/zero) would block or never end.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // The checks use the open descriptor, so they concern the very file that is read, even if the
    // path is replaced meanwhile. An empty file gives an empty text, not nullopt.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > DuziClipboardAnalysis::largestFile) {
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    bool failed = false;
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            failed = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<long long>(text.size()) > DuziClipboardAnalysis::largestFile) { // grew since fstat
            failed = true;
            break;
        }
    }
    close(fd);
    if (failed) return std::nullopt;
    return text;
}

std::vector<std::string> analysisSearchFolders(const std::string& home)
{
    std::vector<std::string> folders = toolFolders(home);
    folders.push_back(home + "/bin");
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? std::string_view(path) : defaultSearchPath;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) folders.emplace_back(entry);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    // A folder named twice keeps its first place, because the first match decides which file a
    // bare name means.
    std::vector<std::string> unique;
    for (auto& folder : folders)
        if (!contains(unique, folder)) unique.push_back(std::move(folder));
    return unique;
}

bool commandMayUseClipboard(std::string_view text, const std::string& home, const std::string& workingFolder,
                            std::optional<std::vector<std::string>> searchFolders,
                            std::optional<std::vector<std::string>> startupFiles)
{
    // Start files are searched for a mention but the commands in them are not followed. A missing
    // file is passed over; one that exists but cannot be read, or is too large, makes the answer
    // yes.
    for (const auto& file : startupFiles.value_or(loginStartupFiles(userCommandShell(), home))) {
        if (!kindOf(file).exists) continue;
        const auto content = readSmallText(file);
        if (!content || mentionsClipboard(*content)) return true;
    }
    DuziClipboardAnalysis analysis(home, workingFolder, searchFolders.value_or(analysisSearchFolders(home)));
    return analysis.textMayUseClipboard(text, 0, {});
}

} // namespace DuziActionEngine

using namespace DuziActionEngine;

DuziClipboardAnalysis::DuziClipboardAnalysis(std::string home, std::string workingFolder,
                                             std::vector<std::string> searchFolders)
    : home_(std::move(home)), workingFolder_(std::move(workingFolder)), searchFolders_(std::move(searchFolders))
{
}

// Depth counts nested "-c" texts: the command itself is 0, levels up to 4 are analysed, and a
// fifth level is answered yes without looking.
bool DuziClipboardAnalysis::textMayUseClipboard(std::string_view text, int depth, const std::set<std::string>& followed)
{
    if (mentionsClipboard(text) || depth > deepestNesting) return true;
    for (ShellCommand words : shellCommands(text)) {
        auto first = words.begin();
        while (first != words.end()) { // leading assignments such as FOO=1
            const std::size_t eq = first->find('=');
            // An assignment needs a name before the "=" and no "/" in that name: "FOO=1 make"
            // leaves "make", whereas "./a=b" stays as the command.
            if (eq == std::string::npos || eq == 0 || first->substr(0, eq).find('/') != std::string::npos) break;
            ++first;
        }
        while (first != words.end() && (contains(wrapperWords, *first) || startsWith(*first, "-"))) ++first;
        words.erase(words.begin(), first);
        if (words.empty()) continue;

        const std::string& command = words.front();
        // A command name taken from a variable is unknown until it runs. The two home forms are
        // let through because resolveCommandWord expands them; "$HOME/$x" passes here but is found
        // undecided there, as a "$" remains.
        const bool dynamic = command.find('$') != std::string::npos && !startsWith(command, "$HOME/")
            && !startsWith(command, "${HOME}/");
        if (dynamic || command.find('`') != std::string::npos || command == "eval") return true;

        if (contains(interpreterNames, lastPiece(command))) {
            // For "bash -c 'cat x'" the text "cat x" goes through this method one level deeper,
            // with the same budget. The interpreter and its path-like arguments are still followed
            // below.
            const auto dashC = std::find(words.begin(), words.end(), "-c");
            if (dashC != words.end() && dashC + 1 != words.end()
                && textMayUseClipboard(*(dashC + 1), depth + 1, followed))
                return true;
        }

        // Path-like arguments are followed too, since they may be scripts: "python3 ./a.py" yields
        // both "python3" and "./a.py".
        std::vector<std::string> candidates{command};
        for (auto it = words.begin() + 1; it != words.end(); ++it)
            if (isPathLike(*it)) candidates.push_back(*it);
        for (const auto& candidate : candidates)
            if (followWord(candidate, candidate == command, depth, followed) != DuziClipboardVerdict::clear) return true;
    }
    return false;
}

// There are three outcomes: a path to look into, no path but undecided (which leads towards yes),
// and no path and not undecided, which followWord takes as clear.
DuziResolvedWord DuziClipboardAnalysis::resolveCommandWord(const std::string& original, bool isCommandWord) const
{
    std::string word = original;
    if (startsWith(word, "~/"))
        word = home_ + word.substr(1);
    else if (word == "~")
        word = home_;
    // The offsets keep the slash: with home "/home/a", "$HOME/bin/x" loses its first five
    // characters and becomes "/home/a/bin/x".
    if (startsWith(word, "$HOME/"))
        word = home_ + word.substr(5);
    else if (startsWith(word, "${HOME}/"))
        word = home_ + word.substr(7);

    if (word.find('$') != std::string::npos || word.find('`') != std::string::npos) return {std::nullopt, true};
    if (startsWith(word, "/")) {
        if (kindOf(word).exists) return {word, false};
        return {std::nullopt, false};
    }
    if (startsWith(word, "./") || startsWith(word, "../")) {
        // Relative to the folder the command runs in; unknown when that is not known yet.
        if (workingFolder_.empty()) return {std::nullopt, true};
        const std::string path = joinPath(workingFolder_, word);
        // A relative path that is not found is undecided, unlike a missing absolute one, since a
        // "cd" earlier in the command would make it point to another folder.
        if (kindOf(path).exists) return {path, false};
        return {std::nullopt, true};
    }
    if (!isCommandWord || word.find('/') != std::string::npos) return {std::nullopt, false};
    // The first executable file in folder order wins, as in a shell's own search.
    for (const auto& folder : searchFolders_) {
        const std::string path = joinPath(folder, word);
        if (isExecutableFile(path)) return {path, false};
    }
    // An unknown name could still be an alias or a function of the shell, so only the listed
    // builtins are clear.
    return {std::nullopt, !contains(shellBuiltins, word)};
}

// Recursion here is bounded by budget_ and by the files already followed; depth is passed along
// but not compared in this method.
DuziClipboardVerdict DuziClipboardAnalysis::followWord(const std::string& word, bool isCommandWord, int depth,
                                                       const std::set<std::string>& followed)
{
    const DuziResolvedWord resolved = resolveCommandWord(word, isCommandWord);
    if (resolved.undecided) return DuziClipboardVerdict::undecided;
    if (!resolved.path) return DuziClipboardVerdict::clear;
    const FileKind kind = kindOf(*resolved.path);
    if (!kind.exists || kind.folder) return DuziClipboardVerdict::clear;

    const std::string real = resolvedLinks(*resolved.path);
    // A file already on this chain is being examined further up, so meeting it again adds nothing
    // and ends the cycle.
    if (followed.count(real) || isCompiledProgram(real)) return DuziClipboardVerdict::clear;
    // The budget is spent before reading, so an unreadable file costs one as well. With 24 to
    // start, the 24th file brings it to 0 and is still read, and the 25th is undecided. A script
    // reached along two separate chains is paid for twice.
    if (--budget_ < 0) return DuziClipboardVerdict::undecided;
    const auto text = readSmallText(real);
    if (!text) return DuziClipboardVerdict::undecided;
    // The whole text is searched before it is split, so a mention in a comment line counts too,
    // although such lines are skipped below.
    if (mentionsClipboard(*text)) return DuziClipboardVerdict::uses;

    std::set<std::string> along = followed; // this line of following only: it stops cycles
    along.insert(real);
    for (std::string_view rawLine : splitLines(*text)) {
        const std::string_view line = trimmedBlanks(rawLine);
        if (line.empty() || line.front() == '#') continue;
        for (ShellCommand words : shellCommands(line)) {
            auto first = words.begin();
            while (first != words.end() && contains(wrapperWords, *first)) ++first;
            words.erase(words.begin(), first);
            if (words.empty()) continue;
            const std::string command = words.front();
            if (command == "eval" || command.find('`') != std::string::npos) return DuziClipboardVerdict::undecided;

            std::vector<std::string> candidates;
            if (command == "source" || command == ".")
                candidates.assign(words.begin() + 1, words.end());
            else
                candidates.push_back(command);
            for (auto it = words.begin() + 1; it != words.end(); ++it)
                if (isPathLike(*it)) candidates.push_back(*it);

            for (const auto& candidate : candidates) {
                const bool pathLike = isPathLike(candidate);
                if (!pathLike && candidate != command) continue;
                // Each candidate gets the same set, so what one of them followed is not hidden
                // from the next. A use found at any level is returned at once through all callers.
                switch (followWord(candidate, candidate == command, depth + 1, along)) {
                case DuziClipboardVerdict::clear:
                    break;
                case DuziClipboardVerdict::uses:
                    return DuziClipboardVerdict::uses;
                case DuziClipboardVerdict::undecided:
                    // A script named by its path but not decidable settles the result for the
                    // whole file, and the remaining lines are not looked at.
                    if (pathLike) return DuziClipboardVerdict::undecided;
                    break; // a bare name that cannot be followed is passed over inside a script
                }
            }
        }
    }
    return DuziClipboardVerdict::clear;
}

} // namespace vorn
