#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziProcessJob.h"
#include "actions/DuziSubstitution.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
using DuziActionEngine::shellQuoted;
using DuziActionEngine::substitutePlaceholders;

TEST(DuziSubstitution, QuotesForZshSingleQuotes)
{
    EXPECT_EQ(shellQuoted(""), "''");
    EXPECT_EQ(shellQuoted("/tmp/a b"), "'/tmp/a b'");
    EXPECT_EQ(shellQuoted("Bob's Files"), "'Bob'\\''s Files'");
    EXPECT_EQ(shellQuoted("$(x) `y` \\ \" \n"), "'$(x) `y` \\ \" \n'");
}

TEST(DuziSubstitution, FillsEachPlaceholderInTheFormItsPlaceNeeds)
{
    struct Case {
        std::string text;
        std::vector<std::string> files;
        std::string expected;
    };
    const std::string folder = "/tmp";
    const std::string clip = "it's";
    const Case cases[] = {
        // Unquoted: single-quoted words.
        {"cat {file}", {"/a b"}, "cat '/a b'"},
        {"cat {file}", {}, "cat ''"},
        {"ls {files}", {}, "ls "},
        {"ls {files}", {"/x", "/y z"}, "ls '/x' '/y z'"},
        {"echo {folder}{folder}", {}, "echo '/tmp''/tmp'"},
        {"cd {folder} && open {file}", {"/f"}, "cd '/tmp' && open '/f'"},
        {"pbcopy <<< {clipboard}", {}, "pbcopy <<< 'it'\\''s'"},
        {"x={file}; echo \"$x\"", {"/f"}, "x='/f'; echo \"$x\""},
        // Only the four exact placeholders are filled.
        {"echo {Folder} { folder} {folders} {}", {}, "echo {Folder} { folder} {folders} {}"},
        // Replaced text is never scanned again.
        {"echo {file} {file}", {"/x{file}"}, "echo '/x{file}' '/x{file}'"},
        // Inside double quotes: a reference to the variable.
        {"echo \"{file}\"", {"/f"}, "echo \"${VORN_FILE}\""},
        {"echo \"{folder}_old {files} {clipboard}\"", {}, "echo \"${VORN_FOLDER}_old ${VORN_FILES} ${VORN_CLIPBOARD}\""},
        {"echo \"it's {file}\"", {"/f"}, "echo \"it's ${VORN_FILE}\""},
        {"echo \"a\\\"b {file}\"", {"/f"}, "echo \"a\\\"b ${VORN_FILE}\""},
        // A command substitution starts a new command, even inside double quotes.
        {"echo \"$(cat {file})\"", {"/f"}, "echo \"$(cat '/f')\""},
        {"echo \"$(cat \"{file}\")\"", {"/f"}, "echo \"$(cat \"${VORN_FILE}\")\""},
        {"(cd {folder}; ls)", {}, "(cd '/tmp'; ls)"},
        // Inside a parameter expansion: a reference.
        {"echo ${1:-{file}}", {"/f"}, "echo ${1:-${VORN_FILE}}"},
        // Left as written: escaped, a parameter named like it, a comment.
        {"echo \\{file} ${file} \"${file}\"", {"/f"}, "echo \\{file} ${file} \"${file}\""},
        {"echo hi # {file}\necho {file}", {"/f"}, "echo hi # {file}\necho '/f'"},
        {"echo a#{file}", {"/f"}, "echo a#'/f'"},
        // Constructs whose quoting is not followed: references from there on.
        {"cat <<EOF\n{file}\nEOF", {"/f"}, "cat <<EOF\n${VORN_FILE}\nEOF"},
        {"echo `cat {file}`", {"/f"}, "echo `cat ${VORN_FILE}`"},
        {"case {file} in *.png) echo {file};; esac", {"/f"}, "case ${VORN_FILE} in *.png) echo ${VORN_FILE};; esac"},
        {"echo {file} \"unclosed {file}", {"/f"}, "echo ${VORN_FILE} \"unclosed ${VORN_FILE}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DuziSubstitution result = substitutePlaceholders(c.text, c.files, folder, clip);
        ASSERT_TRUE(result.text) << result.refusal;
        EXPECT_EQ(*result.text, c.expected);
        EXPECT_EQ(result.refusal, "");
    }
}

TEST(DuziSubstitution, RefusesPlaceholdersThatCannotBeFilledInSafely)
{
    const std::string quotes = "This command has \u201c{file}\u201d inside single quotes, where it can't be filled in. "
                               "Use double quotes or no quotes around it.";
    const std::string arithmetic = "This command has \u201c{file}\u201d inside an arithmetic expression, where a file "
                                   "name or the clipboard could run as code. Use it outside the expression.";
    const std::pair<std::string, std::string> cases[] = {
        {"echo '{file}'", quotes},
        {"echo 'a'b\"c\"'{file}'", quotes},
        {"echo \"$(echo '{file}')\"", quotes},
        {"echo $'{file}\\n'", quotes},
        {"echo $(( {file} + 1 ))", arithmetic},
        {"(( {file} > 2 )) && echo big", arithmetic},
    };
    for (const auto& [text, refusal] : cases) {
        SCOPED_TRACE(text);
        const DuziSubstitution result = substitutePlaceholders(text, {"/f"}, "/tmp", "");
        EXPECT_FALSE(result.text);
        EXPECT_EQ(result.refusal, refusal);
    }
    // The sentence names the placeholder that was found.
    EXPECT_NE(substitutePlaceholders("echo '{clipboard}'", {}, "", "").refusal.find("\u201c{clipboard}\u201d"),
              std::string::npos);
}

// Names and clipboard texts built to break out of whatever quoting they land in.
TEST(DuziSubstitution, NoFileNameOrClipboardTextRunsAsCodeInRealZsh)
{
    TempFolder folder;
    const std::string marker = folder / "PWNED";
    const std::vector<std::string> hostile = {
        "a'b",
        "'; touch " + marker + "; '",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x\ntouch " + marker + "\nEOF\ntouch " + marker,
        "a;touch " + marker,
        "\"; touch " + marker + "; \"",
        "\\'; touch " + marker + "; '",
        "${(e):-\\$(touch " + marker + ")}",
        "} ; touch " + marker + " ; {",
        " spaced  out ",
        "{file}",
        "$HOME ~ * ?",
        "-n",
        "ünïcödé \xF0\x9F\x98\x80",
    };
    // Each line prints what the placeholder gave, between markers.
    const std::string text = "printf '<%s>\\n' {file}\n"
                             "printf '<%s>\\n' \"{file}\"\n"
                             "printf '<%s>\\n' \"$(printf '%s' {file})\"\n"
                             "printf '<%s>\\n' \"$(printf '%s' \"{file}\")\"\n"
                             "x={file}; printf '<%s>\\n' \"$x\"\n"
                             "printf '<%s>\\n' \"${unset:-{file}}\"\n"
                             "printf '<%s>\\n' {clipboard}\n"
                             "printf '<%s>\\n' \"{clipboard}\"\n"
                             "# a comment with {file}\n"
                             "printf '<%s>\\n' \"`printf '%s' {clipboard}`\"\n"
                             "cat <<EOF\n<{file}>\nEOF\n"
                             "printf '<%s>\\n' {file}\n";

    DuziEnvironment base = {{"PATH", "/usr/bin:/bin"}, {"HOME", folder.path()}};
    FakeScheduler main;
    for (const auto& name : hostile) {
        SCOPED_TRACE(name);
        DuziRunContext context{{name}, folder.path(), name, true};
        const auto plan = DuziActionEngine::backgroundCommand(text, context, base, folder.path());
        ASSERT_TRUE(std::holds_alternative<DuziCommandPlan>(plan)) << std::get<std::string>(plan);
        const auto& command = std::get<DuziCommandPlan>(plan);

        DuziProcessJob::Request request;
        request.executable = command.executable;
        request.arguments = command.arguments;
        request.environment = command.environment;
        request.workingDirectory = command.workingDirectory;
        request.captureOutput = true;
        request.timeout = 10;
        std::optional<DuziProcessJob::Report> report;
        DuziProcessJob::launchJob(main, request, [&](const DuziProcessJob::Report& r) { report = r; });
        ASSERT_TRUE(pumpUntil(main, [&] { return report.has_value(); }, 10));
        EXPECT_EQ(report->outcome, DuziProcessJob::Outcome::exited(0)) << report->errorText;
        EXPECT_FALSE(exists(marker)) << "the value ran as code";

        std::string expected;
        // Command substitution drops trailing line feeds; the other forms keep the value whole.
        std::string trimmed = name;
        while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
        for (const std::string& value : {name, name, trimmed, trimmed, name, name, name, name, trimmed, name, name})
            expected += "<" + value + ">\n";
        // The line inside the output is capped to 4096 bytes; these texts are short.
        EXPECT_EQ(report->outputText, expected);
    }
}
