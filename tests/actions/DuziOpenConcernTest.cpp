/*
 * Follows a slot's target from raw text to the decision whether opening it needs the user's
 * consent. openTarget trims and resolves the text once, and the concern and the approval key are
 * both taken from that result, so they speak of the same thing. A concern's kind and detail then
 * shape the confirmation, where hidden characters are made visible. The last tests cover the
 * desktop entries behind app slots: reading their group and splitting Exec into arguments.
 */
#include "actions/DuziOpenConcern.h"
#include "actions/DuziVisibleText.h"
#include "model/DuziApprovalHash.h"
#include "platform/DesktopEntry.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;
using Kind = DuziOpenConcern::Kind;

namespace {

DuziAction slot(DuziActionKind kind, std::string target)
{
    DuziAction action = DuziAction::empty();
    action.kind = kind;
    action.target = std::move(target);
    return action;
}

// Goes through openTarget as a real slot would, so trimming and resolving are part of what each
// expectation checks. Without `trusted`, no folder counts as trusted.
std::optional<DuziOpenConcern> concernOf(DuziActionKind kind, const std::string& target,
                                         const std::vector<std::string>& trusted = {})
{
    return engine::openConcern(engine::openTarget(slot(kind, target)), trusted);
}

TEST(LinkURL, Table)
{
    struct Case {
        const char* target;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"  example.com/path \n", "https://example.com/path"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"HTTPS://Example.com", "HTTPS://Example.com"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"two words.com", std::nullopt},
        {"mailto:", std::nullopt},
        {"-o evil", std::nullopt},
        {"https://a.example/\x01", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::linkURL(c.target), c.url) << c.target;
}

TEST(OpenConcern, Links)
{
    EXPECT_EQ(concernOf(DuziActionKind::link, "HtTpS://example.com"), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::link, "mailto:a@b.c"), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::link, "tel:123"), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::link, "example.com"), std::nullopt); // opens as https
    // The scheme is compared and reported in lower case, without its colon, whatever the user
    // typed.
    EXPECT_EQ(concernOf(DuziActionKind::link, "FTP://host/x"), (DuziOpenConcern{Kind::link, "ftp"}));
    EXPECT_EQ(concernOf(DuziActionKind::link, "file:///etc/passwd"), (DuziOpenConcern{Kind::link, "file"}));
    // A blank target yields no URL, so there is nothing to ask about.
    EXPECT_EQ(concernOf(DuziActionKind::link, "  "), std::nullopt);
}

TEST(OpenConcern, FilesAndApps)
{
    TempFolder folder;
    const std::string apps = folder / "applications";
    writeFile(apps + "/editor.desktop", "[Desktop Entry]\nType=Application\nExec=editor\n");
    writeFile(folder / "Downloads/tool.desktop", "[Desktop Entry]\nType=Application\nExec=tool\n");
    writeFile(folder / "notes.txt", "hello");
    writeFile(folder / "program", "#!/bin/sh\n", true);
    std::filesystem::create_directories(folder / "Docs.rtfd");
    // The link sits outside the trusted folder and its target inside, which lets the check below
    // tell the two places apart.
    ASSERT_EQ(symlink((apps + "/editor.desktop").c_str(), (folder / "link.desktop").c_str()), 0);
    const std::vector<std::string> trusted{apps};

    EXPECT_EQ(concernOf(DuziActionKind::app, apps + "/editor.desktop", trusted), std::nullopt);
    // A link elsewhere that leads into a trusted folder is judged by where it leads.
    EXPECT_EQ(concernOf(DuziActionKind::app, folder / "link.desktop", trusted), std::nullopt);
    // The detail is the resolved path, so the expectation resolves it too; a temporary folder
    // reached through a symbolic link would otherwise differ.
    EXPECT_EQ(concernOf(DuziActionKind::app, folder / "Downloads/tool.desktop", trusted),
              (DuziOpenConcern{Kind::app, engine::resolvedPath(folder / "Downloads/tool.desktop")}));
    // An app slot that is no desktop entry is judged as a file.
    EXPECT_EQ(concernOf(DuziActionKind::app, "/bin/sh", trusted),
              (DuziOpenConcern{Kind::program, engine::resolvedPath("/bin/sh")}));

    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "missing/run.sh")->kind, Kind::program); // extension first
    // Neither this file nor run.sh above exists, so the extension alone separates them: .sh is a
    // concern, .txt is not.
    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "missing/notes.txt"), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "notes.txt"), std::nullopt);
    // No extension here, so the executable bit is what makes it a program.
    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "program")->kind, Kind::program);
    // A directory, like the plain folder below; the search permission directories carry must not
    // be mistaken for a program's executable bit.
    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "Docs.rtfd"), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::file, folder.path()), std::nullopt);
    EXPECT_EQ(concernOf(DuziActionKind::file, folder / "x.AppImage")->kind, Kind::program);
    // A text slot opens nothing, so even a path ending in .sh raises no concern.
    EXPECT_EQ(concernOf(DuziActionKind::text, "/tmp/run.sh"), std::nullopt);
}

TEST(OpenConcern, OneTrimmedTargetForKeyConcernAndOpening)
{
    const auto spaced = engine::openTarget(slot(DuziActionKind::file, "  /tmp/a.sh\n"));
    EXPECT_EQ(spaced.trimmed, "/tmp/a.sh");
    // Spells out the hash input: a version tag, the kind and the trimmed target. Changing any of
    // the three gives other keys, and approvals stored under the old ones would no longer match.
    EXPECT_EQ(engine::openApprovalKey(spaced), approvalHash({"vorn.open.v1", "file", "/tmp/a.sh"}));
    EXPECT_EQ(engine::openApprovalKey(spaced), engine::openApprovalKey(engine::openTarget(slot(DuziActionKind::file, "/tmp/a.sh"))));
    // The kind is part of the key, so consent to a path as a file does not carry over to the same
    // path as an app.
    EXPECT_NE(engine::openApprovalKey(spaced), engine::openApprovalKey(engine::openTarget(slot(DuziActionKind::app, "/tmp/a.sh"))));
    EXPECT_EQ(spaced.resolved, engine::resolvedPath("/tmp/a.sh"));
    EXPECT_EQ(engine::openTarget(slot(DuziActionKind::link, " example.com ")).resolved, "https://example.com");
}

TEST(OpenConcern, ConfirmationTexts)
{
    const auto link = engine::openConfirmation({Kind::link, "ftp"});
    EXPECT_EQ(link.title, "Open this link?");
    EXPECT_EQ(link.message, "This button opens a \u201cftp:\u201d link, which hands control to another app or a file on your "
                            "computer. It has not been confirmed on this computer.\n\nOpen it only if you know what it does.");
    EXPECT_EQ(engine::openConfirmation({Kind::program, "/x/run.sh"}).title, "Open this program?");
    // U+202E reverses the text after it and could disguise the file name in the question, so the
    // message must show it as a code.
    const auto app = engine::openConfirmation({Kind::app, "/x/\u202Eevil.desktop"});
    EXPECT_EQ(app.title, "Open this app?");
    EXPECT_NE(app.message.find("\u201c/x/<U+202E>evil.desktop\u201d, an app outside"), std::string::npos) << app.message;
}

TEST(VisibleText, ControlAndBidirectionalCharactersAreShown)
{
    // Line feeds and tabs stay as they are, because they belong to the layout of a command.
    EXPECT_EQ(engine::visibleText("ls\n\tx"), "ls\n\tx");
    // A control character becomes its picture at U+2400 plus its code: 0x0D gives U+240D and 0x1B
    // gives U+241B. Delete, 0x7F, lies outside that run and has its own picture, U+2421.
    EXPECT_EQ(engine::visibleText("a\rb\x1b[2Jc\x7f"), "a\u240Db\u241B[2Jc\u2421");
    EXPECT_EQ(engine::visibleText("rm \u2066x\u2069 \u200Bok"), "rm <U+2066>x<U+2069> <U+200B>ok");
    // Ordinary accented letters pass unchanged, while a byte that is not UTF-8 becomes the
    // replacement character.
    EXPECT_EQ(engine::visibleText("caf\u00e9 \xff"), "caf\u00e9 \uFFFD");
}

TEST(DesktopEntryExec, FieldCodesAndQuoting)
{
    struct Case {
        const char* exec;
        std::optional<std::vector<std::string>> arguments;
    };
    // No files are passed, so %U and %f vanish. %i grows into two arguments, whereas %c stays
    // inside one even though the name has a space. Only double quotes group words: the single
    // quotes in the sh row remain as plain characters. An unknown code, an open quote or a blank
    // line gives no arguments at all.
    const Case cases[] = {
        {"editor %U", std::vector<std::string>{"editor"}},
        {"editor --new-window %f", std::vector<std::string>{"editor", "--new-window"}},
        {"viewer %i --name=%c %k", std::vector<std::string>{"viewer", "--icon", "pic", "--name=My App", "/apps/v.desktop"}},
        {"\"/opt/My App/run\" --x \"a \\\"b\\\" \\$c\"", std::vector<std::string>{"/opt/My App/run", "--x", "a \"b\" $c"}},
        {"tool 100%%", std::vector<std::string>{"tool", "100%"}},
        {"sh -c 'rm -rf ~'; echo", std::vector<std::string>{"sh", "-c", "'rm", "-rf", "~';", "echo"}},
        {"tool %z", std::nullopt},
        {"tool \"unbalanced", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        DesktopEntry entry;
        entry.exec = c.exec;
        entry.name = "My App";
        entry.icon = "pic";
        EXPECT_EQ(entry.arguments("/apps/v.desktop"), c.arguments) << c.exec;
    }
}

TEST(DesktopEntryExec, ReadsOnlyTheDesktopEntryGroupWithEscapes)
{
    // Exec=wrong stands in an earlier group and must not be picked up. The escape \s stands for a
    // space, so "files\s--go" is read as "files --go".
    const auto entry = DesktopEntry::parse("# comment\n[Desktop Action new]\nExec=wrong\n[Desktop Entry]\n"
                                           "Type=Application\nName=Files\\sand more\nExec=files\\s--go\nTerminal=true\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->exec, "files --go");
    EXPECT_EQ(entry->name, "Files and more");
    EXPECT_TRUE(entry->terminal);
    // Without a [Desktop Entry] group there is no entry, even though an Exec line is present.
    EXPECT_FALSE(DesktopEntry::parse("[Other]\nExec=x\n"));
}

} // namespace
