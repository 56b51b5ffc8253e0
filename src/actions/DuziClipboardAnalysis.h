#pragma once
// Whether a command may refer to the clipboard value that the system passes in ("{clipboard}" or
// "VORN_CLIPBOARD"), decided from the text alone before it runs: the text, the scripts and programs
// it starts (followed into their files where possible) and the login shell's start files. Whenever
// the answer cannot be told, it is yes. Every read is bounded: at most 24 files of at most 1 MiB,
// nested "-c" texts to depth 4.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class DuziClipboardVerdict { uses, clear, undecided };

// Where a path is found: its resolution of "~", "$HOME", relative paths and bare command names.
struct DuziResolvedWord {
    std::optional<std::string> path;
    bool undecided = false;
    friend bool operator==(const DuziResolvedWord&, const DuziResolvedWord&) = default;
};

class DuziClipboardAnalysis {
public:
    static constexpr int fileBudget = 24;
    static constexpr int deepestNesting = 4;
    static constexpr long long largestFile = 1048576;

    // `workingFolder` is where the command runs: "./x" and "../x" are looked up there. Empty when
    // not known yet, which leaves such paths undecided.
    DuziClipboardAnalysis(std::string home, std::string workingFolder, std::vector<std::string> searchFolders);

    bool textMayUseClipboard(std::string_view text, int depth, const std::set<std::string>& followed);
    DuziClipboardVerdict followWord(const std::string& word, bool isCommandWord, int depth,
                                    const std::set<std::string>& followed);
    DuziResolvedWord resolveCommandWord(const std::string& word, bool isCommandWord) const;

    int filesLeft() const { return budget_; }

private:
    std::string home_;
    std::string workingFolder_;
    std::vector<std::string> searchFolders_;
    int budget_ = fileBudget; // shared by the whole analysis
};

namespace DuziActionEngine {

extern const std::vector<std::string> finderVariableNames;
extern const std::vector<std::string> wrapperWords;
extern const std::vector<std::string> interpreterNames;
extern const std::vector<std::string> shellBuiltins;

// The answer for a command text that will run in `workingFolder` (the run's folder, or
// `currentFolder()` for a command without one; empty when not known yet). Without the two lists, the
// search folders and the login shell's start files below are used.
bool commandMayUseClipboard(std::string_view text, const std::string& home, const std::string& workingFolder,
                            std::optional<std::vector<std::string>> searchFolders = std::nullopt,
                            std::optional<std::vector<std::string>> startupFiles = std::nullopt);

// "{clipboard}", or any "VORN_" name other than the three selection variables.
bool mentionsClipboard(std::string_view text);
// Begins with "/", "~", "./", "../", "$HOME/" or "${HOME}/".
bool isPathLike(std::string_view word);
// A compiled program, known from its first four bytes (ELF); such files are not read further.
bool isCompiledProgram(const std::string& path);
// The whole file as text when it is at most 1 MiB and can be read.
std::optional<std::string> readSmallText(const std::string& path);
// Where a bare command name is looked up: the tool folders, ~/bin, then the program's PATH.
std::vector<std::string> analysisSearchFolders(const std::string& home);

} // namespace DuziActionEngine
} // namespace vorn
