#include "actions/DuziFinderSelection.h"

#include "ActionsTestSupport.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
namespace engine = vorn::DuziActionEngine;
using engine::FinderRead;

namespace {

const std::string US = "\x1F";
const std::string RS = "\x1E";

// Stands in for a file manager that answers with a fixed reply.
class ReplyingSource final : public DuziFileSelectionSource {
public:
    ReplyingSource(int status, std::string output, std::string error)
        : status_(status), output_(std::move(output)), error_(std::move(error))
    {
    }
    FinderRead read() override
    {
        ++reads;
        return engine::finderReadFromReply(status_, output_, error_);
    }
    int reads = 0;

private:
    int status_;
    std::string output_;
    std::string error_;
};

} // namespace

TEST(DuziFinderSelection, ParsesTheSelectionAndChoosesTheFolder)
{
    TempFolder root;
    std::filesystem::create_directories(root / "Photos");
    writeFile(root / "notes.txt", "");
    struct Case {
        std::string reply;
        std::vector<std::string> files;
        std::string folder;
    };
    const Case cases[] = {
        // One selected folder: the folder itself, without its trailing "/".
        {root / "Photos/" + US + RS + root.path() + "/\n", {root / "Photos"}, root / "Photos"},
        // One document: its parent.
        {root / "notes.txt" + US + RS + "/elsewhere/\n", {root / "notes.txt"}, root.path()},
        // Several items: the parent of the first, even when another lies elsewhere.
        {"/a/b/one" + US + "/c/two/" + US + RS + "/z/\n", {"/a/b/one", "/c/two"}, "/a/b"},
        // Nothing selected: the window's folder without its trailing "/" and line feeds.
        {RS + "/Users/me/Desktop/\n\n", {}, "/Users/me/Desktop"},
        // The root alone stays "/".
        {"/" + US + RS + "/\n", {"/"}, "/"},
        // A line break inside a name keeps the name whole.
        {"/a/line\nbreak" + US + RS + "\n", {"/a/line\nbreak"}, "/a"},
        // Nothing at all.
        {RS + "\n", {}, ""},
        {"", {}, ""},
        // Empty items are skipped; a later record separator belongs to the window text.
        {US + US + "/x/y" + US + RS + "/w" + RS + "v/\n", {"/x/y"}, "/x"},
        {RS + "/w" + RS + "v/\n", {}, "/w" + RS + "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const DuziRunContext context = engine::parseFinderReply(c.reply);
        EXPECT_EQ(context.files, c.files);
        EXPECT_EQ(context.folder, c.folder);
        EXPECT_EQ(context.clipboard, "");
        EXPECT_FALSE(context.providesClipboard);
    }
}

TEST(DuziFinderSelection, ParentPathFollowsPathRules)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b", "/a"}, {"/a", "/"}, {"/", "/"}, {"/a/b/", "/a"}, {"a", ""}, {"a/b", "a"}};
    for (const auto& [path, parent] : cases) EXPECT_EQ(engine::parentPath(path), parent) << path;
}

TEST(DuziFinderSelection, TurnsAHelpersEndIntoAnOutcome)
{
    EXPECT_EQ(engine::finderReadFromReply(0, "/a" + US + RS + "\n", ""),
              FinderRead::answered(DuziRunContext{{"/a"}, "/", "", false}));
    EXPECT_EQ(engine::finderReadFromReply(1, "/ignored", "execution error: Not authorized (-1743)\n"),
              FinderRead::denied());
    EXPECT_EQ(engine::finderReadFromReply(1, "", "execution error: (-600)\n"), FinderRead::unavailable());
    EXPECT_EQ(engine::finderReadFromReply(143, "", ""), FinderRead::unavailable());
    // Bytes that are not UTF-8 are replaced, never refused.
    const FinderRead odd = engine::finderReadFromReply(0, "/a\xFF" + US + RS, "");
    ASSERT_EQ(odd.context.files.size(), 1u);
    EXPECT_EQ(odd.context.files[0], "/a\xEF\xBF\xBD");
}

TEST(DuziFinderSelection, SaysWhyARunCannotGoOn)
{
    EXPECT_EQ(engine::finderReadRefusal(FinderRead::denied()),
              DuziBrand::name + " can't read the file manager: allow it in the file manager's settings.");
    EXPECT_EQ(engine::finderReadRefusal(FinderRead::unavailable()),
              DuziBrand::name + " could not ask the file manager what is selected.");
    EXPECT_EQ(engine::finderReadRefusal(FinderRead::answered({})),
              "Select an item or open a folder in the file manager first.");
    EXPECT_EQ(engine::finderReadRefusal(FinderRead::answered({{}, "/w", "", false})), std::nullopt);
    EXPECT_EQ(engine::finderReadRefusal(FinderRead::answered({{"/w/a"}, "/w", "", false})), std::nullopt);
}

TEST(DuziFinderSelection, AsksTheSourceAwayFromTheMainThreadAndAnswersOnIt)
{
    FakeScheduler main;
    auto source = std::make_shared<ReplyingSource>(0, "/w/a" + US + RS + "/w/\n", "");
    std::optional<FinderRead> got;
    engine::readFinderSelection(source, main, [&](const FinderRead& read) { got = read; });
    EXPECT_FALSE(got) << "the answer arrives through the main thread's queue";
    ASSERT_TRUE(pumpUntil(main, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, FinderRead::answered({{"/w/a"}, "/w", "", false}));
    EXPECT_EQ(source->reads, 1);

    // The program's own source on Linux cannot read a selection.
    std::optional<FinderRead> unavailable;
    engine::readFinderSelection(std::make_shared<DuziUnavailableSelectionSource>(), main,
                                [&](const FinderRead& read) { unavailable = read; });
    ASSERT_TRUE(pumpUntil(main, [&] { return unavailable.has_value(); }));
    EXPECT_EQ(engine::finderReadRefusal(*unavailable), DuziBrand::name + " could not ask the file manager what is selected.");
}
