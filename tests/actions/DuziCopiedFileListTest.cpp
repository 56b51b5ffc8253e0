#include "actions/DuziCopiedFileList.h"
#include "actions/DuziFinderSelection.h"

#include "ActionsTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;
using Files = std::optional<std::vector<std::string>>;

namespace {

constexpr std::string_view uriList = engine::uriListTarget;
constexpr std::string_view gnome = engine::gnomeCopiedFilesTarget;

// Stands in for the display: answers every Copy with a fixed outcome and remembers what it was asked.
class FixedCopier final : public SelectionCopier {
public:
    explicit FixedCopier(CopiedSelection answer) : answer_(std::move(answer)) {}
    CopiedSelection copySelection(const std::vector<std::string>& targets, std::chrono::milliseconds) override
    {
        asked = targets;
        return answer_;
    }
    bool putText(const std::string&) override { return false; }
    std::vector<std::string> asked;

private:
    CopiedSelection answer_;
};

} // namespace

TEST(DuziCopiedFileList, ReadsTheLocalFilesOfBothListKinds)
{
    struct Case {
        const char* what;
        std::string_view target;
        std::string text;
        Files files;
    };
    const Case cases[] = {
        {"CRLF lines, escapes decoded", uriList, "file:///w/a%20b\r\nfile:///w/caf%C3%A9\r\n", Files{{"/w/a b", "/w/caf\xC3\xA9"}}},
        {"LF lines, no final break", uriList, "file:///w/a\nfile:///w/b", Files{{"/w/a", "/w/b"}}},
        {"comments and blank lines", uriList, "# from a file manager\r\n\r\n  file:///w/a  \r\n", Files{{"/w/a"}}},
        {"localhost and case of the scheme", uriList, "FILE://LocalHost/w/a\r\n", Files{{"/w/a"}}},
        {"a line break inside a name stays whole", uriList, "file:///w/two%0Alines\r\n", Files{{"/w/two\nlines"}}},
        {"a folder loses its final slash, the root keeps it", uriList, "file:///w/folder/\r\nfile:///\r\n", Files{{"/w/folder", "/"}}},
        {"places elsewhere are left out", uriList,
         "trash:///old\r\nsftp://host/w/x\r\nfile://otherhost/w/y\r\nhttps://example.org/\r\nfile:///w/kept\r\n", Files{{"/w/kept"}}},
        {"only places elsewhere", uriList, "trash:///old\r\n", Files{std::vector<std::string>{}}},
        {"GNOME's copy", gnome, "copy\nfile:///w/a\nfile:///w/b%27c", Files{{"/w/a", "/w/b'c"}}},
        {"GNOME's cut", gnome, "cut\nfile:///w/a\n", Files{{"/w/a"}}},
        {"GNOME's list without its first line", gnome, "file:///w/a\n", std::nullopt},
        {"GNOME's list keeps a leading #", gnome, "copy\nfile:///w/%23a\n", Files{{"/w/#a"}}},
        {"a broken escape refuses the list", uriList, "file:///w/a\r\nfile:///w/b%2\r\n", std::nullopt},
        {"a non-hex escape refuses the list", uriList, "file:///w/%zz\r\n", std::nullopt},
        {"an encoded NUL refuses the list", uriList, "file:///w/a%00b\r\n", std::nullopt},
        {"a raw NUL refuses the list", uriList, std::string("file:///w/a\0b\r\n", 14), std::nullopt},
        {"a query has no place in a file", uriList, "file:///w/a?x=1\r\n", std::nullopt},
        {"another target is no list", "UTF8_STRING", "file:///w/a\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::copiedFiles(c.target, c.text), c.files);
    }
}

TEST(DuziCopiedFileList, KeepsToItsBounds)
{
    std::string many;
    for (std::size_t i = 0; i < engine::mostCopiedFiles; ++i) many += "file:///f" + std::to_string(i) + "\r\n";
    ASSERT_TRUE(engine::copiedFiles(uriList, many));
    EXPECT_EQ(engine::copiedFiles(uriList, many)->size(), engine::mostCopiedFiles);
    EXPECT_FALSE(engine::copiedFiles(uriList, many + "file:///one-more\r\n"));

    const std::string longest = "file:///" + std::string(engine::longestCopiedPath - 1, 'a');
    EXPECT_TRUE(engine::copiedFiles(uriList, longest));
    EXPECT_FALSE(engine::copiedFiles(uriList, longest + "a"));
    EXPECT_FALSE(engine::copiedFiles(uriList, std::string(engine::largestCopiedList + 1, '#')));
}

TEST(DuziCopiedFileList, TheFileManagersCopyBecomesTheRunsInputOrItsFailure)
{
    TempFolder place;
    std::filesystem::create_directories(place / "folder");
    const std::string folder = place / "folder";
    using Outcome = CopiedSelection::Outcome;
    using Kind = engine::FinderRead::Kind;
    struct Case {
        const char* what;
        CopiedSelection copy;
        Kind kind;
        std::vector<std::string> files;
        std::string folder;
    };
    const Case cases[] = {
        {"one folder works in itself", {Outcome::copied, std::string(uriList), "file://" + folder + "/\r\n", {}},
         Kind::context, {folder}, folder},
        {"several items work in the first one's folder", {Outcome::copied, std::string(gnome), "copy\nfile:///w/a\nfile:///x/b", {}},
         Kind::context, {"/w/a", "/x/b"}, "/w"},
        {"nothing local", {Outcome::copied, std::string(uriList), "trash:///a\r\n", {}}, Kind::context, {}, ""},
        {"no answer", {Outcome::noAnswer, {}, {}, "nothing was copied"}, Kind::unavailable, {}, ""},
        {"a clipboard that cannot be saved", {Outcome::notSaved, {}, {}, "too big"}, Kind::unavailable, {}, ""},
        {"no display", {Outcome::noDisplay, {}, {}, "no display"}, Kind::unavailable, {}, ""},
        {"a broken list", {Outcome::copied, std::string(uriList), "file:///a%", {}}, Kind::unavailable, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> logged;
        auto copier = std::make_shared<FixedCopier>(c.copy);
        DuziFileManagerCopySource source(copier, [&logged](const std::string& line) { logged.push_back(line); });
        const engine::FinderRead read = source.read();
        EXPECT_EQ(copier->asked, (std::vector<std::string>{std::string(uriList), std::string(gnome)}));
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.context.files, c.files);
        EXPECT_EQ(read.context.folder, c.folder);
        EXPECT_FALSE(read.context.providesClipboard);
        // Every failure leaves a reason in the log; a good answer leaves none.
        EXPECT_EQ(logged.empty(), c.kind == Kind::context) << ::testing::PrintToString(logged);
    }
    EXPECT_EQ(engine::finderReadRefusal(engine::FinderRead::answered({})), std::string(engine::finderEmptyText));
    EXPECT_EQ(DuziFileManagerCopySource(nullptr).read(), engine::FinderRead::unavailable());
}
