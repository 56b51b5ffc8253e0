#include "actions/DuziClipboardAnalysis.h"
#include "actions/DuziLoginShell.h"
#include "actions/DuziShellWords.h"
#include "actions/DuziSubstitution.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;

TEST(DuziShellWords, SplitsCommandsAndWordsLikeASmallShell)
{
    using Commands = std::vector<engine::ShellCommand>;
    const std::pair<std::string, Commands> cases[] = {
        {"echo a  b\tc", {{"echo", "a", "b", "c"}}},
        {"a; b | c & d\ne (f) g", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}}},
        {"a && b || c", {{"a"}, {"b"}, {"c"}}},
        {"echo 'a b' \"c d\" e\\ f", {{"echo", "a b", "c d", "e f"}}},
        {"echo '' \"\"", {{"echo", "", ""}}},
        {"echo 'a\\b' \"a\\\"b\"", {{"echo", "a\\b", "a\"b"}}},
        {"echo 'it'\\''s'", {{"echo", "it's"}}},
        {"x=$HOME/`y` {z}", {{"x=$HOME/`y`", "{z}"}}},
        {"ls 2>&1", {{"ls", "2>"}, {"1"}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(engine::shellCommands(text), expected) << text;
}

TEST(DuziClipboardAnalysis, KnowsWhichTextsMentionTheClipboard)
{
    const std::pair<const char*, bool> cases[] = {
        {"echo {clipboard}", true},       {"printf %s $VORN_CLIPBOARD", true},
        {"echo $VORN_FILESX", true},      {"echo $VORN_FOLDER_2", true},
        {"echo VORN_", true},             {"echo $VORN_FOLDERs", false},
        {"cd $VORN_FOLDER/x", false},     {"ls $VORN_FILES $VORN_FILE", false},
        {"echo {Clipboard} vorn_clipboard", false},
    };
    for (const auto& [text, mentions] : cases) EXPECT_EQ(engine::mentionsClipboard(text), mentions) << text;
}

class ClipboardAnalysisFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(home.path() + "/tools");
        std::filesystem::create_directories(work.path());
        writeFile(home / "tools/clean.sh", "#!/bin/sh\n# copies nothing\necho hello\nls /\n", true);
        writeFile(home / "tools/grabs.sh", "#!/bin/sh\nprintf %s \"$VORN_CLIPBOARD\"\n", true);
        writeFile(home / "tools/commented.sh", "#!/bin/sh\n# VORN_CLIPBOARD is not used any more\nexit 0\n", true);
        writeFile(home / "tools/self.sh", "#!/bin/sh\n" + home / "tools/self.sh" + "\n", true);
        writeFile(home / "tools/ping.sh", "#!/bin/sh\n" + home / "tools/pong.sh" + "\n", true);
        writeFile(home / "tools/pong.sh", "#!/bin/sh\n" + home / "tools/ping.sh" + "\n", true);
        writeFile(home / "tools/unknown-inside.sh", "#!/bin/sh\nnosuchprogram --flag\n", true);
        writeFile(home / "tools/sources.sh", "#!/bin/sh\nsource ./lib.sh\n", true);
        writeFile(home / "tools/evals.sh", "#!/bin/sh\neval \"$1\"\n", true);
        writeFile(home / "bin/tool", "#!/bin/sh\necho tool\n", true);
        writeFile(work / "lib.sh", "echo $VORN_CLIPBOARD\n");
        writeFile(work / "run.sh", "#!/bin/sh\necho ran\n", true);
    }

    bool mayUse(const std::string& text, std::vector<std::string> startup = {})
    {
        return engine::commandMayUseClipboard(text, home.path(), work.path(),
                                              std::vector<std::string>{home / "tools", "/usr/bin", "/bin"}, startup);
    }

    TempFolder home;
    TempFolder work;
};

TEST_F(ClipboardAnalysisFixture, AnswersForCommandTexts)
{
    const std::pair<std::string, bool> cases[] = {
        {"echo {clipboard}", true},
        {"printf %s $VORN_CLIPBOARD", true},
        {"echo $VORN_FOLDERs", false},
        // Compiled programs found in the search folders are not read.
        {"ls -l \"$VORN_FOLDER\" | wc -l", false},
        {"cd ~ && pwd", false},
        // Dynamic command words and eval cannot be told.
        {"eval $X", true},
        {"$EDITOR file", true},
        {"`which ls` /", true},
        {"\"$HOME/bin/tool\"", false},
        {"${HOME}/bin/tool", false},
        {"~/bin/tool", false},
        // Interpreters with "-c" are followed into their text.
        {"sh -c 'eval $CMD'", true},
        {"zsh -c 'echo ok'", false},
        {"bash -c 'echo $VORN_CLIPBOARD'", true},
        // Wrappers, options and assignments are dropped before the command word.
        {"sudo -u admin tool", true},
        {"nohup nice ls", false},
        {"nice -n 5 ls", true}, // "5" is taken for the command word
        {"FOO=1 BAR=2 ls", false},
        // Scripts are followed.
        {"clean.sh", false},
        {"grabs.sh", true},
        {"commented.sh", true},
        {"self.sh", false},
        {"ping.sh", false},
        {"unknown-inside.sh", false},
        {"evals.sh", true},
        {"nosuchprogram", true},
        // Relative paths are looked up in the folder the command runs in.
        {"FOO=1 ./run.sh", false},
        {"./missing.sh", true},
        {"/opt/nowhere/run.sh", false},
        {"cat ./lib.sh", true},
        {"cat /etc/hostname", false},
        // "source" is no program of its own at the top, but it is followed inside a script.
        {"source ./lib.sh", true},
        {"sources.sh", true},
        // The redirection splits at "&", leaving "1" as a command word that names nothing.
        {"ls 2>&1", true},
        {"echo ok", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(mayUse(text), expected) << text;
}

TEST_F(ClipboardAnalysisFixture, RelativePathsAreUndecidedWithoutAWorkingFolder)
{
    EXPECT_TRUE(engine::commandMayUseClipboard("./run.sh", home.path(), "",
                                               std::vector<std::string>{"/usr/bin"}, std::vector<std::string>{}));
}

TEST_F(ClipboardAnalysisFixture, StartFilesOfTheLoginShellCount)
{
    writeFile(home / ".zshenv", "export PATH=$HOME/bin:$PATH\n");
    EXPECT_FALSE(mayUse("echo ok", {home / ".zshenv", home / ".zprofile"}));
    writeFile(home / ".zprofile", "alias paste='echo $VORN_CLIPBOARD'\n");
    EXPECT_TRUE(mayUse("echo ok", {home / ".zshenv", home / ".zprofile"}));
    // A start file that cannot be read as a file makes every command count.
    std::filesystem::create_directories(home / "unreadable");
    EXPECT_TRUE(mayUse("echo ok", {home / "unreadable"}));
    // The defaults cover the system files and the ones in the home folder.
    const auto files = engine::loginStartupFiles("/usr/bin/zsh", home.path());
    EXPECT_NE(std::find(files.begin(), files.end(), home / ".zshenv"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), home / ".zlogin"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "/etc/zsh/zshenv"), files.end());
}

TEST_F(ClipboardAnalysisFixture, EveryReadIsBounded)
{
    // A chain of scripts longer than the file budget cannot be followed to its end.
    const int length = DuziClipboardAnalysis::fileBudget + 2;
    for (int k = 0; k < length; ++k) {
        const std::string next = k + 1 < length ? home / ("tools/chain" + std::to_string(k + 1) + ".sh") : "true";
        writeFile(home / ("tools/chain" + std::to_string(k) + ".sh"), "#!/bin/sh\n" + next + "\n", true);
    }
    EXPECT_TRUE(mayUse("chain0.sh"));
    EXPECT_FALSE(mayUse("chain" + std::to_string(length - DuziClipboardAnalysis::fileBudget + 1) + ".sh"));

    // Nested "-c" texts are followed four levels deep, no further.
    std::string text = "echo ok";
    for (int level = 1; level <= 4; ++level) text = "sh -c " + engine::shellQuoted(text);
    EXPECT_FALSE(mayUse(text));
    EXPECT_TRUE(mayUse("sh -c " + engine::shellQuoted(text)));

    // A file over 1 MiB is not read.
    writeFile(home / "tools/huge.sh", "#!/bin/sh\n" + std::string(DuziClipboardAnalysis::largestFile, '#') + "\n", true);
    EXPECT_TRUE(mayUse("huge.sh"));

    // A named pipe is neither read nor waited for.
    ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0600), 0);
    EXPECT_TRUE(mayUse("cat " + work / "pipe"));
}

TEST_F(ClipboardAnalysisFixture, ResolvesCommandWords)
{
    DuziClipboardAnalysis analysis(home.path(), work.path(), {home / "tools", "/usr/bin"});
    const auto resolved = [&](const std::string& word, bool command) { return analysis.resolveCommandWord(word, command); };
    EXPECT_EQ(resolved("~/bin/tool", false), (DuziResolvedWord{home / "bin/tool", false}));
    EXPECT_EQ(resolved("$HOME/bin/tool", false), (DuziResolvedWord{home / "bin/tool", false}));
    EXPECT_EQ(resolved("~", false), (DuziResolvedWord{home.path(), false}));
    EXPECT_EQ(resolved("$X/tool", true), (DuziResolvedWord{std::nullopt, true}));
    EXPECT_EQ(resolved("/no/such", true), (DuziResolvedWord{std::nullopt, false}));
    EXPECT_EQ(resolved("./run.sh", true), (DuziResolvedWord{work / "./run.sh", false}));
    EXPECT_EQ(resolved("../nothing", true), (DuziResolvedWord{std::nullopt, true}));
    EXPECT_EQ(resolved("clean.sh", true), (DuziResolvedWord{home / "tools/clean.sh", false}));
    EXPECT_EQ(resolved("clean.sh", false), (DuziResolvedWord{std::nullopt, false}));
    EXPECT_EQ(resolved("sub/clean.sh", true), (DuziResolvedWord{std::nullopt, false}));
    EXPECT_EQ(resolved("cd", true), (DuziResolvedWord{std::nullopt, false}));
    EXPECT_EQ(resolved("nosuch", true), (DuziResolvedWord{std::nullopt, true}));
}

TEST(DuziClipboardAnalysisFiles, RecognisesCompiledProgramsAndReadsOnlySmallFiles)
{
    TempFolder folder;
    writeFile(folder / "short", "\x7F" "EL");
    writeFile(folder / "script", "#!/bin/sh\n");
    EXPECT_TRUE(engine::isCompiledProgram("/bin/sh"));
    EXPECT_FALSE(engine::isCompiledProgram(folder / "short"));
    EXPECT_FALSE(engine::isCompiledProgram(folder / "script"));
    EXPECT_FALSE(engine::isCompiledProgram(folder / "missing"));
    EXPECT_EQ(engine::readSmallText(folder / "script"), "#!/bin/sh\n");
    EXPECT_EQ(engine::readSmallText(folder / "missing"), std::nullopt);
    EXPECT_EQ(engine::readSmallText(folder.path()), std::nullopt);
    EXPECT_EQ(engine::readSmallText("/dev/zero"), std::nullopt);
}

TEST(DuziClipboardAnalysisFiles, SearchFoldersStartWithTheToolFoldersWithoutRepeats)
{
    const auto folders = engine::analysisSearchFolders("/home/u");
    ASSERT_GE(folders.size(), 5u);
    EXPECT_EQ(folders[0], "/home/linuxbrew/.linuxbrew/bin");
    EXPECT_EQ(folders[2], "/usr/local/bin");
    EXPECT_EQ(folders[3], "/home/u/.local/bin");
    EXPECT_EQ(folders[4], "/home/u/bin");
    for (std::size_t k = 0; k < folders.size(); ++k)
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folders[k]), 1) << folders[k];
}
