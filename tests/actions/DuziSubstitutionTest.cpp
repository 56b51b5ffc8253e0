/*
 * Checks how placeholders such as {file} are filled into a command text, first by comparing the
 * result and then by running it in real shells. Two tables fix the two outcomes of
 * substitutePlaceholders: a text whose form depends on the quoting around the placeholder, or a
 * refusal sentence. The later tests fill in values full of shell syntax and look for a marker file
 * that appears if a value was executed. Such values go into both the text and the environment,
 * because a filled text may refer to VORN_ variables. Reports come back through the scheduler,
 * which must be pumped before they are read.
 */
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
    // An empty value still gives a word, so the command keeps its number of arguments.
    EXPECT_EQ(shellQuoted(""), "''");
    EXPECT_EQ(shellQuoted("/tmp/a b"), "'/tmp/a b'");
    // A single-quoted word can't contain a single quote, so the word is closed, \' is added, and a
    // new word is opened right behind it.
    EXPECT_EQ(shellQuoted("Bob's Files"), "'Bob'\\''s Files'");
    EXPECT_EQ(shellQuoted("$(x) `y` \\ \" \n"), "'$(x) `y` \\ \" \n'");
}

// Two forms are in play. Where a plain word may stand, the value itself is written in single
// quotes. Where single quotes would be ordinary characters, as inside double quotes, a ${VORN_...}
// reference is written, and the shell doesn't read the result of such an expansion as syntax
// again.
TEST(DuziSubstitution, FillsEachPlaceholderInTheFormItsPlaceNeeds)
{
    struct Case {
        std::string text;
        // {file} takes the first entry and {files} all of them, each quoted by itself. With an
        // empty list {file} becomes '' but {files} becomes nothing, so "ls {files}" turns into "ls
        // " and not into a listing of an empty name.
        std::vector<std::string> files;
        std::string expected;
    };
    const std::string folder = "/tmp";
    // The apostrophe makes the clipboard row show quoting as well as replacement.
    const std::string clip = "it's";
    const Case cases[] = {
        // Unquoted: single-quoted words.
        {"cat {file}", {"/a b"}, "cat '/a b'"},
        {"cat {file}", {}, "cat ''"},
        {"ls {files}", {}, "ls "},
        {"ls {files}", {"/x", "/y z"}, "ls '/x' '/y z'"},
        {"echo {folder}{folder}", {}, "echo '/tmp''/tmp'"},
        {"cd {folder} && open {file}", {"/f"}, "cd '/tmp' && open '/f'"},
        {"[[ -f {file} ]] && echo x[1] {file}", {"/f"}, "[[ -f '/f' ]] && echo x[1] '/f'"},
        {"echo \"a[{file}]\"", {"/f"}, "echo \"a[${VORN_FILE}]\""},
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
        // A here-document body is expanded by zsh, so it gets references; after its end line the
        // words are ordinary again.
        {"cat <<EOF\n{file}\nEOF", {"/f"}, "cat <<EOF\n${VORN_FILE}\nEOF"},
        {"cat <<EOF >out; echo {file}\nit's {file}\nEOF\necho {file}", {"/f"},
         "cat <<EOF >out; echo '/f'\nit's ${VORN_FILE}\nEOF\necho '/f'"},
        {"cat <<-END # note\n\t{folder}\n\tEND\nls {folder}", {}, "cat <<-END # note\n\t${VORN_FOLDER}\n\tEND\nls '/tmp'"},
        {"cat <<<{file}", {"/f"}, "cat <<<'/f'"},
        // Constructs whose quoting is not followed: references from there on.
        {"echo `cat {file}`", {"/f"}, "echo `cat \"${VORN_FILE}\"`"},
        {"case {file} in *.png) echo {file};; esac", {"/f"},
         "case \"${VORN_FILE}\" in *.png) echo \"${VORN_FILE}\";; esac"},
        {"echo {file} \"unclosed {file}", {"/f"}, "echo \"${VORN_FILE}\" \"unclosed ${VORN_FILE}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DuziSubstitution result = substitutePlaceholders(c.text, c.files, folder, clip);
        // The next line dereferences the text, so a refusal ends the test here and prints its
        // sentence.
        ASSERT_TRUE(result.text) << result.refusal;
        EXPECT_EQ(*result.text, c.expected);
        EXPECT_EQ(result.refusal, "");
    }
}

// Neither form fits these places. Single quotes and a quoted end word switch expansion off, so a
// reference would stay as literal text; arithmetic reads a variable's value as an expression, so
// even a reference could run what it holds. The whole text is refused instead.
TEST(DuziSubstitution, RefusesPlaceholdersThatCannotBeFilledInSafely)
{
    const std::string quotes = "This command has \u201c{file}\u201d inside single quotes, where it can't be filled in. "
                               "Use double quotes or no quotes around it.";
    const std::string hereDoc = "This command has \u201c{file}\u201d inside a here-document with a quoted end word, "
                                "where it can't be filled in. Leave the end word unquoted.";
    const std::string arithmetic = "This command has \u201c{file}\u201d inside an arithmetic expression or an array "
                                   "subscript, where a file name or the clipboard could run as code. Use it outside "
                                   "the expression.";
    // Quoting has to be followed through adjoining pieces ('a'b"c"'...') and afresh inside $( ),
    // where single quotes count even though double quotes surround the substitution. "$a[{file}]"
    // is a subscript because a parameter stands before the bracket; "a[{file}]" in the table above
    // is plain text and gets filled.
    const std::pair<std::string, std::string> cases[] = {
        {"echo '{file}'", quotes},
        {"echo 'a'b\"c\"'{file}'", quotes},
        {"echo \"$(echo '{file}')\"", quotes},
        {"echo $'{file}\\n'", quotes},
        {"cat <<'EOF'\n{file}\nEOF", hereDoc},
        {"cat <<\\EOF\n{file}\nEOF", hereDoc},
        {"echo $(( {file} + 1 ))", arithmetic},
        {"(( {file} > 2 )) && echo big", arithmetic},
        {"echo $[ {file} + 1 ]", arithmetic},
        {"a[{file}]=1", arithmetic},
        {"echo \"$a[{file}]\"", arithmetic},
        {"echo ${a[{file}]}", arithmetic},
    };
    for (const auto& [text, refusal] : cases) {
        SCOPED_TRACE(text);
        const DuziSubstitution result = substitutePlaceholders(text, {"/f"}, "/tmp", "");
        // A refusal carries no text at all, so there is no half-filled command to run by mistake.
        EXPECT_FALSE(result.text);
        EXPECT_EQ(result.refusal, refusal);
    }
    // The sentence names the placeholder that was found.
    EXPECT_NE(substitutePlaceholders("echo '{clipboard}'", {}, "", "").refusal.find("\u201c{clipboard}\u201d"),
              std::string::npos);
}

// Names and clipboard texts built to break out of whatever quoting they land in.
TEST(DuziSubstitution, NoFileNameOrClipboardTextRunsAsCodeInAnyCommandShell)
{
    TempFolder folder;
    // The marker is not removed between cases: once a value has created it, the later cases fail
    // too, and the first trace printed names the one responsible.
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
                             "cat <<-EOF\n\t<{clipboard}>\n\tEOF\n"
                             "printf '<%s>\\n' {file}\n";

    // HOME is the temporary folder, so a shell that looks there for startup files finds none of
    // the user's own.
    DuziEnvironment base = {{"PATH", "/usr/bin:/bin"}, {"HOME", folder.path()}};
    FakeScheduler main;
    // The login shells commands may run in; each one the machine has runs every case.
    std::vector<std::string> shells;
    // A shell that isn't installed is skipped here; the random test further down insists on zsh.
    for (const char* name : {"dash", "bash", "zsh"})
        if (const auto path = DuziActionEngine::findExecutable(name, "/usr/bin:/bin")) shells.push_back(*path);
    ASSERT_GE(shells.size(), 2u) << "dash and bash come with every Debian system";
    // Both loops share one body: with three shells and fifteen values that makes 45 runs.
    for (const auto& shell : shells)
    for (const auto& name : hostile) {
        SCOPED_TRACE(shell + ": " + name);
        // The same value is the file and the clipboard text, so one list of expected lines serves
        // both placeholders.
        DuziRunContext context{{name}, folder.path(), name, true};
        const auto plan = DuziActionEngine::backgroundCommand(text, context, base, folder.path(), shell);
        // The plan is either a command or a sentence saying why there is none. The message is
        // evaluated only on failure, so std::get<std::string> doesn't throw when a command is
        // held.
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
        // The callback writes into this iteration's own `report`, so the loop waits for it below
        // before going on.
        DuziProcessJob::launchJob(main, request, [&](const DuziProcessJob::Report& r) { report = r; });
        ASSERT_TRUE(pumpUntil(main, [&] { return report.has_value(); }, 10));
        // A value that broke the syntax without running anything would show here, as a non-zero
        // exit status.
        EXPECT_EQ(report->outcome, DuziProcessJob::Outcome::exited(0)) << report->errorText;
        EXPECT_FALSE(exists(marker)) << "the value ran as code";

        std::string expected;
        // Command substitution drops trailing line feeds; the other forms keep the value whole.
        std::string trimmed = name;
        while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
        // POSIX leaves double quotes inside back quotes inside double quotes undefined: dash and bash
        // end the outer quotes there, so the value is split into words (printed joined) but still
        // never runs; zsh keeps it whole.
        std::string split = trimmed;
        // For example " spaced  out " comes back as "spacedout": the inner printf gets two words
        // and prints them with nothing between.
        if (!shell.ends_with("/zsh")) std::erase_if(split, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        // Twelve values for the twelve printing commands of the text, in their order; the comment
        // line prints nothing. The two `trimmed` belong to the $( ) lines and `split` to the back
        // quotes. A line added to the text needs its value at the same place here.
        for (const std::string& value : {name, name, trimmed, trimmed, name, name, name, name, split, name, name, name})
            expected += "<" + value + ">\n";
        // The line inside the output is capped to 4096 bytes; these texts are short.
        EXPECT_EQ(report->outputText, expected);
    }
}

// Random, well-formed command texts that nest the shell's quoting forms, filled with hostile values
// and run by zsh: whatever the text, a value never runs.
namespace {

// Builds scripts by mutual recursion: a line holds commands, a command holds words, and a word may
// hold a quoted part or another command. `depth` grows with each nested command or quoted part,
// and past a limit pick() gets a smaller bound that reaches just the leading, flat cases of a
// switch, which ends the recursion. New flat cases therefore belong in front and nested ones
// behind. Placeholders must stay out of places where they are refused, because the test treats a
// refusal as a failure.
class CommandGenerator {
public:
    // The sequence depends on the seed alone, so a failing text comes back when the same build
    // runs again.
    explicit CommandGenerator(std::uint64_t seed) : seed_(seed) {}

    std::string script()
    {
        std::string text;
        // One to three, since pick(3) gives 0, 1 or 2.
        const std::size_t lines = 1 + pick(3);
        for (std::size_t k = 0; k < lines; ++k) text += line(0) + "\n";
        return text;
    }

private:
    // Gives a number from 0 to bound - 1; bound must not be zero. Each call moves the shared state
    // on, so adding or removing one changes everything generated after it.
    std::size_t pick(std::size_t bound)
    {
        // A linear congruential step; unsigned overflow wraps, which serves as its modulus of
        // 2^64.
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so the upper 31 are used.
        return static_cast<std::size_t>((seed_ >> 33) % bound);
    }

    std::string placeholder()
    {
        static const char* names[] = {"{file}", "{files}", "{folder}", "{clipboard}"};
        // The bound must match the number of names above.
        return names[pick(4)];
    }

    std::string line(int depth)
    {
        switch (pick(depth > 1 ? 2 : 6)) {
        case 0:
        case 1:
            // Two of the six numbers lead here, so about a third of the lines are plain commands.
            return command(depth);
        case 2:
            // The end word must be alone on its line, so nothing but the line feed added by
            // script() may follow it.
            return "while IFS= read -r l; do printf '<%s>' \"$l\"; done <<EOF\n" + hereBody() + "\nEOF";
        case 3:
            // With <<- the shell strips leading tabs, so the end word may be indented like the
            // body.
            return "read -r l <<-E\n\t" + hereBody() + "\n\tE";
        case 4:
            // A case statement is one of the constructs whose quoting is not followed, so this
            // brings the reference form into the mix.
            return "case a in a) " + command(depth + 1) + ";; esac";
        default:
            // The two unpaired quotes do no harm in a comment. If the comment were not recognised,
            // they would upset the quoting of the lines that follow.
            return command(depth) + " # " + placeholder() + " '\"";
        }
    }

    std::string hereBody()
    {
        std::string body = "<";
        const std::size_t parts = 1 + pick(3);
        // Quotes are ordinary characters in a here-document body, so leaving them unpaired is
        // valid. No part has a line feed, so a premature end word could come only from a value.
        for (std::size_t k = 0; k < parts; ++k) body += pick(2) ? placeholder() : std::string(pick(2) ? "'\"" : " x ");
        return body + ">";
    }

    std::string command(int depth)
    {
        // printf repeats its format for further arguments, so any number of words is valid,
        // including the several that {files} may give.
        std::string text = "printf '<%s>'";
        const std::size_t words = 1 + pick(3);
        for (std::size_t k = 0; k < words; ++k) text += " " + word(depth);
        return text;
    }

    std::string word(int depth)
    {
        // From depth 3 on just the three flat words are left. A chain of $( ) runs through
        // command(1), command(2) and command(3), whose words can't nest again.
        switch (pick(depth > 2 ? 3 : 8)) {
        case 0:
            return placeholder();
        case 1:
            return "x" + placeholder() + "y";
        case 2:
            // No placeholder goes in here: inside single quotes it would be refused. The other
            // quoting characters are plain text and must not change how later words are read.
            return "'lit \"$ `'";
        case 3:
            return doubleQuoted(depth + 1);
        case 4:
            return "$(" + command(depth + 1) + ")";
        case 5:
            return "\"$(" + command(depth + 1) + ")\"";
        case 6:
            // `unset` is a variable nobody sets, so the shell uses the default and the
            // placeholder's value really gets expanded.
            return "${unset:-" + placeholder() + "}";
        default:
            return "`printf '%s' " + placeholder() + "`";
        }
    }

    std::string doubleQuoted(int depth)
    {
        std::string text = "\"";
        const std::size_t parts = 1 + pick(3);
        for (std::size_t k = 0; k < parts; ++k) {
            switch (pick(depth > 2 ? 2 : 4)) {
            case 0: text += placeholder(); break;
            // Inside double quotes neither the apostrophe nor the escaped double quote opens or
            // closes anything.
            case 1: text += " it's \\\" "; break;
            case 2: text += "$(" + command(depth + 1) + ")"; break;
            default: text += "${unset:-" + placeholder() + "}"; break;
            }
        }
        return text + "\"";
    }

    std::uint64_t seed_;
};

} // namespace

// Ten values get ten scripts each, so a hundred scripts run in ten zsh processes.
TEST(DuziSubstitution, RandomCommandTextsNeverRunAValue)
{
    TempFolder folder;
    const std::string marker = folder / "M";
    // Several values contain the generator's own end words, EOF and a tabbed E, on lines of their
    // own, to try to close its here-documents early.
    const std::vector<std::string> values = {
        "$(touch " + marker + ")", "`touch " + marker + "`", "';touch " + marker + ";'",
        "\";touch " + marker + ";\"", "\nEOF\ntouch " + marker + "\n", "\n\tE\ntouch " + marker + "\n",
        "\\';touch " + marker + ";#", "}$(touch " + marker + "){", ")$(touch " + marker + ")(",
        "\";touch " + marker + ";\"\n\tE\nEOF\ntouch " + marker + "\n#'`touch " + marker + "`'"};
    // The generator writes zsh's own forms too (the widest grammar of the shells commands run in).
    const std::string zsh = DuziActionEngine::findExecutable("zsh", "/usr/bin:/bin").value_or("");
    ASSERT_FALSE(zsh.empty()) << "the tests compare shells and need zsh installed (scripts/setup)";

    // Each value fills a batch of scripts run by one zsh, since starting processes is the slow part.
    CommandGenerator generator(0x5eed);
    FakeScheduler main;
    // Sized before the first launch and not resized afterwards, because the callbacks write into
    // it by index.
    std::vector<std::optional<DuziProcessJob::Report>> reports(values.size());
    std::vector<std::string> texts(reports.size());
    for (std::size_t run = 0; run < reports.size(); ++run) {
        // Today there is one run per value; with more runs the remainder would go through the
        // values again.
        const std::string& value = values[run % values.size()];
        for (int k = 0; k < 10; ++k) texts[run] += generator.script();
        // The value is given twice so that {files} expands to more than one word.
        const DuziRunContext context{{value, value}, value, value, true};
        const DuziSubstitution filled =
            DuziActionEngine::substitutePlaceholders(texts[run], context.files, context.folder, context.clipboard);
        ASSERT_TRUE(filled.text) << texts[run] << "\n" << filled.refusal;
        DuziProcessJob::Request request;
        request.executable = zsh;
        // -f keeps zsh from reading the user's startup files, which could change its options or
        // print something.
        request.arguments = {"-f", "-c", *filled.text};
        // Built from the same context as the text: the references in it find their values here.
        request.environment = DuziActionEngine::commandEnvironment(context.files, context.folder, context.clipboard,
                                                                   {{"PATH", "/usr/bin:/bin"}}, folder.path());
        request.workingDirectory = folder.path();
        request.timeout = 20;
        // `run` is captured by copy, since the loop has moved on by the time a report arrives.
        DuziProcessJob::launchJob(main, request, [&reports, run](const DuziProcessJob::Report& report) {
            reports[run] = report;
        });
    }
    // The jobs run side by side and are waited for together. The 30 seconds here exceed the 20
    // allowed to each job.
    ASSERT_TRUE(pumpUntil(main, [&] {
        return std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.has_value(); });
    }, 30));
    for (std::size_t run = 0; run < reports.size(); ++run) {
        // A value that changed the text's syntax shows up as a parse error even when nothing ran.
        EXPECT_EQ(reports[run]->outcome, DuziProcessJob::Outcome::exited(0))
            << reports[run]->errorText << "\ntext:\n" << texts[run];
    }
    // One look is enough, since the runs share the marker and have all ended.
    EXPECT_FALSE(exists(marker));
}
