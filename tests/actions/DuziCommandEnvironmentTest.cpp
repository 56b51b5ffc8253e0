#include "actions/DuziCommandEnvironment.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;

TEST(DuziCommandEnvironment, WidensPathWithTheToolFoldersNotYetListed)
{
    const std::string brew = "/home/linuxbrew/.linuxbrew/bin:/home/linuxbrew/.linuxbrew/sbin";
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"/usr/local/bin:/usr/bin", brew + ":/home/u/.local/bin:/usr/local/bin:/usr/bin"},
        {std::nullopt, brew + ":/usr/local/bin:/home/u/.local/bin:/usr/bin:/bin:/usr/sbin:/sbin"},
        {"::/usr/bin::/usr/bin:", brew + ":/usr/local/bin:/home/u/.local/bin:/usr/bin:/usr/bin"},
        {"/home/u/.local/bin:/home/linuxbrew/.linuxbrew/bin",
         "/home/linuxbrew/.linuxbrew/sbin:/usr/local/bin:/home/u/.local/bin:/home/linuxbrew/.linuxbrew/bin"},
    };
    for (const auto& [path, expected] : cases) {
        DuziEnvironment base;
        if (path) base["PATH"] = *path;
        EXPECT_EQ(engine::widenedPath(base, "/home/u"), expected) << path.value_or("(none)");
    }
}

TEST(DuziCommandEnvironment, SetsTheRunVariablesOverTheInheritedOnes)
{
    const DuziEnvironment base = {{"HOME", "/home/u"}, {"LANG", "C.UTF-8"}, {"VORN_FILE", "/stale"},
                                  {"VORN_FOLDER", "/stale"}, {"VORN_FILES", "/stale"}, {"VORN_CLIPBOARD", "old"}};

    // No selection: the three selection variables are absent, the clipboard is present and empty.
    const DuziEnvironment none = engine::commandEnvironment({}, "", "", base, "/home/u");
    EXPECT_FALSE(none.count("VORN_FILE"));
    EXPECT_FALSE(none.count("VORN_FILES"));
    EXPECT_FALSE(none.count("VORN_FOLDER"));
    EXPECT_EQ(none.at("VORN_CLIPBOARD"), "");
    EXPECT_EQ(none.at("LANG"), "C.UTF-8");
    EXPECT_EQ(none.at("PATH"), engine::widenedPath(base, "/home/u"));

    const DuziEnvironment two = engine::commandEnvironment({"/a/one", "/b/two 2"}, "/a", "clip", base, "/home/u");
    EXPECT_EQ(two.at("VORN_FILE"), "/a/one");
    EXPECT_EQ(two.at("VORN_FILES"), "/a/one\n/b/two 2");
    EXPECT_EQ(two.at("VORN_FOLDER"), "/a");
    EXPECT_EQ(two.at("VORN_CLIPBOARD"), "clip");
}

TEST(DuziCommandEnvironment, KnowsWhichTextsUseTheSelection)
{
    const std::pair<const char*, bool> cases[] = {
        {"open {file}", true},        {"ls {files}", true},   {"cd {folder}", true},
        {"echo $VORN_FILES", true},   {"echo $VORN_FOLDER", true}, {"echo \"${VORN_FILE}\"", true},
        {"echo {clipboard}", false},  {"echo $VORN_CLIPBOARD", false}, {"echo {Folder}", false},
        {"ls", false},
    };
    for (const auto& [text, uses] : cases) EXPECT_EQ(engine::usesFinderInput(text), uses) << text;
}

TEST(DuziCommandEnvironment, FindsExecutablesAlongAPath)
{
    TempFolder folder;
    writeFile(folder / "a/tool", "#!/bin/sh\n", false);
    writeFile(folder / "b/tool", "#!/bin/sh\n", true);
    std::filesystem::create_directories(folder / "c/tool");
    const std::string path = folder / "c" + ":" + folder / "a" + ":" + folder / "b";
    EXPECT_EQ(engine::findExecutable("tool", path), folder / "b/tool");
    EXPECT_EQ(engine::findExecutable("missing", path), std::nullopt);
    EXPECT_EQ(engine::findExecutable("b/tool", folder.path()), std::nullopt);
}

TEST(DuziCommandEnvironment, BackgroundCommandRunsTheLoginShellInTheFolder)
{
    const DuziEnvironment base = {{"PATH", "/usr/bin:/bin"}};
    const DuziRunContext context{{"/w/Bob's Files/a.txt"}, "/w/Bob's Files", "", false};
    const auto result = engine::backgroundCommand("  wc -l {file}", context, base, "/home/u", "/bin/bash");
    ASSERT_TRUE(std::holds_alternative<DuziCommandPlan>(result));
    const auto& plan = std::get<DuziCommandPlan>(result);
    EXPECT_EQ(plan.executable, "/bin/bash");
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"-lc", "  wc -l '/w/Bob'\\''s Files/a.txt'"}));
    EXPECT_EQ(plan.workingDirectory, "/w/Bob's Files");
    EXPECT_EQ(plan.environment.at("VORN_FILE"), "/w/Bob's Files/a.txt");

    const auto refused = engine::backgroundCommand("echo '{file}'", context, base, "/home/u", "/bin/sh");
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_NE(std::get<std::string>(refused).find("single quotes"), std::string::npos);
}

TEST(DuziCommandEnvironment, TerminalScriptExportsTheSelectionAndStaysOpen)
{
    const DuziEnvironment base = {{"PATH", "/usr/bin"}};
    const DuziRunContext context{{"/w/Bob's Files/a", "/w/b"}, "/w/Bob's Files", "", false};
    const auto script = engine::terminalScript("ls {files} \"{folder}\"", context, base, "/h", "/bin/sh", "/usr/bin/fish");
    ASSERT_TRUE(script.text);
    const std::string expected =
        "#!/bin/sh -l\n"
        "cd '/w/Bob'\\''s Files' 2>/dev/null\n"
        "export VORN_FOLDER='/w/Bob'\\''s Files' VORN_FILE='/w/Bob'\\''s Files/a' VORN_FILES='/w/Bob'\\''s Files/a\n/w/b'\n"
        "export PATH='/home/linuxbrew/.linuxbrew/bin:/home/linuxbrew/.linuxbrew/sbin:/usr/local/bin:/h/.local/bin:/usr/bin':\"$PATH\"\n"
        "ls '/w/Bob'\\''s Files/a' '/w/b' \"${VORN_FOLDER}\"\n"
        "exec '/usr/bin/fish' -l\n"; // the window stays open in the user's own shell
    EXPECT_EQ(*script.text, expected);
}

TEST(DuziCommandEnvironment, TerminalScriptPassesTheClipboardOnlyWhenItIsUsed)
{
    const DuziEnvironment base = {{"PATH", "/usr/bin"}};
    const auto has = [&](const std::string& text, bool provides) {
        const DuziRunContext context{{}, "", "it's", provides};
        const auto script = engine::terminalScript(text, context, base, "/h", "/bin/sh", "");
        return script.text->find("export VORN_CLIPBOARD='it'\\''s'\n") != std::string::npos;
    };
    EXPECT_FALSE(has("ls", false));
    EXPECT_TRUE(has("ls", true));
    EXPECT_TRUE(has("echo $VORN_CLIPBOARD", false));
    EXPECT_TRUE(has("echo \"{clipboard}\"", false));
    // With no selection, all three selection variables are still exported, empty.
    const auto script = engine::terminalScript("ls", {}, base, "/h", "/bin/sh", "");
    EXPECT_NE(script.text->find("export VORN_FOLDER='' VORN_FILE='' VORN_FILES=''\n"), std::string::npos);
    EXPECT_NE(script.text->find("cd '' 2>/dev/null\n"), std::string::npos);
}

TEST(DuziCommandEnvironment, RefusesInputTooLargeToPassToAProgram)
{
    // Past 128 KiB in one string the kernel would refuse to start the shell at all.
    const DuziEnvironment base = {{"PATH", "/usr/bin:/bin"}};
    const DuziRunContext big{{}, "", std::string(200000, 'c'), true};
    const auto clipboard = engine::backgroundCommand("echo ok", big, base, "/h", "/bin/sh");
    ASSERT_TRUE(std::holds_alternative<std::string>(clipboard));
    EXPECT_EQ(std::get<std::string>(clipboard), "The clipboard holds too much text to pass to a command.");

    DuziRunContext many;
    for (int k = 0; k < 5000; ++k) many.files.push_back("/some/rather/long/folder/name/file-" + std::to_string(k));
    const auto files = engine::backgroundCommand("ls {files}", many, base, "/h", "/bin/sh");
    ASSERT_TRUE(std::holds_alternative<std::string>(files));
    EXPECT_EQ(std::get<std::string>(files), "Too many items are selected to pass to a command.");

    const DuziRunContext fine{{"/a"}, "/", std::string(60000, 'c'), true};
    EXPECT_TRUE(std::holds_alternative<DuziCommandPlan>(engine::backgroundCommand("echo ok", fine, base, "/h", "/bin/sh")));
    EXPECT_FALSE(engine::currentFolder().empty());
}
