// The include check over small in-memory trees: each case is one tree and the violations it must
// give, so a checker that misses a forbidden arrow (or invents one) shows which.

#include "IncludeCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn::architecture {
namespace {

LayerTable tinyTable()
{
    using enum HeaderFamily;
    return LayerTable({
        {"app/qt", {"app"}, {Qt}},
        {"app", {"model", "platform"}, {}},
        {"platform/x11", {"platform"}, {Qt, X11}},
        {"model", {"base"}, {}},
        {"platform", {"base"}, {}},
        {"base", {}, {}},
    });
}

// Every tree starts from these files, so the cases only add the file under test.
SourceTree treeWith(std::string file, std::string text)
{
    SourceTree tree{
        {"base/Uuid.h", "#pragma once\n#include <string>\n"},
        {"model/DuziGroup.h", "#pragma once\n#include \"base/Uuid.h\"\n"},
        {"platform/FileChecks.h", "#pragma once\n"},
        {"platform/x11/X11Grab.h", "#pragma once\n#include <X11/Xlib.h>\n#include \"platform/FileChecks.h\"\n"},
        {"app/DuziController.h", "#pragma once\n#include \"model/DuziGroup.h\"\n"},
        {"app/qt/TrayItem.h", "#pragma once\n#include <QSystemTrayIcon>\n#include \"app/DuziController.h\"\n"},
    };
    tree[std::move(file)] = std::move(text);
    return tree;
}

// One file added to the starting tree and what the check must report, in its order: "file:line"
// of each violation, or "from->to" of each arrow no include takes.
struct TreeCase {
    const char* name;
    const char* file;
    const char* text;
    std::vector<std::string> expected;
};

void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

class IncludeCheckCases : public ::testing::TestWithParam<TreeCase> {};

TEST_P(IncludeCheckCases, FindsExactlyTheForbiddenIncludes)
{
    const TreeCase& c = GetParam();
    const CheckResult result = checkIncludes(tinyTable(), treeWith(c.file, c.text));
    std::vector<std::string> found;
    for (const Violation& v : result.violations) found.push_back(v.file + ":" + std::to_string(v.line));
    std::string all;
    for (const Violation& v : result.violations) all += describe(v) + "\n";
    EXPECT_EQ(found, c.expected) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeCheckCases,
    ::testing::Values(
        TreeCase{"DownwardIncludeIsAllowed", "app/DuziOpen.cpp", "#include \"model/DuziGroup.h\"\n", {}},
        TreeCase{"FolderFurtherDownIsReachedThroughTheRows", "app/DuziOpen.cpp", "#include \"base/Uuid.h\"\n", {}},
        TreeCase{"ModelIncludingThePlatformIsCaught", "model/DuziRing.h",
                 "#pragma once\n#include <string>\n#include \"platform/FileChecks.h\"\n", {"model/DuziRing.h:3"}},
        TreeCase{"SiblingsDoNotReachEachOther", "platform/Defaults.h", "#include \"model/DuziGroup.h\"\n",
                 {"platform/Defaults.h:1"}},
        TreeCase{"IncludingUpwardsIsCaught", "model/DuziRing.cpp", "#include \"app/DuziController.h\"\n",
                 {"model/DuziRing.cpp:1"}},
        TreeCase{"LogicReachingAConcreteImplementationIsCaught", "app/DuziOpen.cpp",
                 "#include \"platform/x11/X11Grab.h\"\n", {"app/DuziOpen.cpp:1"}},
        TreeCase{"LogicReachingItsOwnQtFolderIsCaught", "app/DuziOpen.cpp", "#include \"app/qt/TrayItem.h\"\n",
                 {"app/DuziOpen.cpp:1"}},
        TreeCase{"RelativePathsResolveBesideTheFile", "model/DuziRing.cpp", "#include \"../platform/FileChecks.h\"\n",
                 {"model/DuziRing.cpp:1"}},
        TreeCase{"SameFolderIncludeIsAllowed", "model/DuziRing.cpp", "#include \"DuziGroup.h\"\n", {}},
        TreeCase{"AMissingHeaderInAKnownFolderStillCounts", "model/DuziRing.cpp",
                 "#include \"platform/NotYetWritten.h\"\n", {"model/DuziRing.cpp:1"}},
        TreeCase{"QtInALogicFolderIsCaught", "app/DuziOpen.cpp",
                 "#include <vector>\n#include <QString>\n#include <QtCore/qobject.h>\n",
                 {"app/DuziOpen.cpp:2", "app/DuziOpen.cpp:3"}},
        TreeCase{"DisplayAndDeviceHeadersInALogicFolderAreCaught", "model/Probe.cpp",
                 "#include <X11/Xlib.h>\n#include <xcb/xcb.h>\n#include <libudev.h>\n#include "
                 "<linux/hidraw.h>\n#include <pulse/simple.h>\n#include <linux/limits.h>\n",
                 {"model/Probe.cpp:1", "model/Probe.cpp:2", "model/Probe.cpp:3", "model/Probe.cpp:4",
                  "model/Probe.cpp:5"}},
        TreeCase{"AQtFolderMayUseQtButNotX11", "app/qt/Strip.cpp", "#include <QWidget>\n#include <X11/Xlib.h>\n",
                 {"app/qt/Strip.cpp:2"}},
        TreeCase{"CommentedOutIncludesAreNotIncludes", "model/DuziRing.cpp",
                 "// #include \"platform/FileChecks.h\"\n/*\n#include <QString>\n*/\n"
                 "/* one line */ int x;\n  #  include \"app/DuziController.h\"\n",
                 {"model/DuziRing.cpp:6"}},
        TreeCase{"AFolderWithoutARowIsReported", "sound/Mixer.cpp", "#include \"base/Uuid.h\"\n",
                 {"sound/Mixer.cpp:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

class UnusedArrowCases : public ::testing::TestWithParam<TreeCase> {};

// In the starting tree nothing in app/ includes platform/ and nothing in platform/ includes base/.
TEST_P(UnusedArrowCases, ReportsExactlyTheArrowsNoIncludeTakes)
{
    const TreeCase& c = GetParam();
    const CheckResult result = checkIncludes(tinyTable(), treeWith(c.file, c.text));
    std::vector<std::string> unused;
    for (const Arrow& arrow : result.unusedArrows) unused.push_back(arrow.from + "->" + arrow.to);
    EXPECT_EQ(unused, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, UnusedArrowCases,
    ::testing::Values(
        TreeCase{"ADirectIncludeTakesItsArrow", "platform/Defaults.h", "#include \"base/Uuid.h\"\n",
                 {"app->platform"}},
        TreeCase{"AnIncludeOfAFolderFurtherDownTakesNoArrowOnTheWay", "app/DuziOpen.cpp",
                 "#include \"base/Uuid.h\"\n", {"app->platform", "platform->base"}},
        TreeCase{"AnIncludeFromAFolderAboveTakesNoArrowOfTheFolderBelow", "app/qt/Tray.cpp",
                 "#include \"platform/FileChecks.h\"\n", {"app->platform", "platform->base"}},
        TreeCase{"ARelativeIncludeTakesItsArrow", "app/DuziOpen.cpp", "#include \"../platform/FileChecks.h\"\n",
                 {"platform->base"}},
        TreeCase{"AHeaderStillToBeWrittenTakesItsArrow", "app/DuziOpen.cpp",
                 "#include \"platform/NotYetWritten.h\"\n", {"platform->base"}},
        TreeCase{"ACommentedOutIncludeTakesNothing", "app/DuziOpen.cpp",
                 "// #include \"platform/FileChecks.h\"\n", {"app->platform", "platform->base"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeCheck, AnUnusedArrowIsDescribedByItsTwoFolders)
{
    EXPECT_EQ(describe(Arrow{"app", "platform"}), "'app' may include 'platform', but none of its files does");
    EXPECT_EQ(describe(Arrow{"", "program"}), "src/ may include 'program', but none of its files does");
}

TEST(IncludeCheck, TheMessageNamesBothFoldersAndWhatIsBelow)
{
    const CheckResult result =
        checkIncludes(tinyTable(), treeWith("model/DuziRing.h", "#include \"platform/FileChecks.h\"\n"));
    ASSERT_EQ(result.violations.size(), 1u);
    EXPECT_EQ(describe(result.violations[0]),
              "src/model/DuziRing.h:1: #include platform/FileChecks.h: 'model' may not include 'platform' "
              "(below it: base)");
}

TEST(IncludeCheck, ExemptionsSilenceTheirIncludeOnlyAndStaleOnesAreReported)
{
    SourceTree tree = treeWith("model/DuziRing.h",
                               "#include \"platform/FileChecks.h\"\n#include \"app/DuziController.h\"\n");
    tree["app/Strip.cpp"] = "#include <QWidget>\n#include <QLabel>\n";
    const std::vector<Exemption> exemptions{
        {"model/DuziRing.h", "platform/FileChecks.h", "a move"},
        {"app/Strip.cpp", "", "a move"},
        {"model/DuziGroup.h", "base/Uuid.h", "nothing: the include is allowed"},
        {"model/Gone.h", "platform/FileChecks.h", "a file that no longer exists"},
    };
    const CheckResult result = checkIncludes(tinyTable(), tree, exemptions);

    ASSERT_EQ(result.violations.size(), 1u);
    EXPECT_EQ(result.violations[0].include, "app/DuziController.h");
    ASSERT_EQ(result.stale.size(), 2u);
    EXPECT_EQ(result.stale[0].file, "model/DuziGroup.h");
    EXPECT_EQ(result.stale[1].file, "model/Gone.h");
}

TEST(IncludeCheck, IncludeLinesAreReadWithTheirLineAndForm)
{
    const auto includes = includesOf("#pragma once\n"
                                     "#include \"a/B.h\"\n"
                                     "#  include   <vector>\n"
                                     "\t# include <QtGui/qpainter.h> // trailing\n"
                                     "#if 0\n#include \"c/D.h\"\n#endif\n"
                                     "#include_next <x.h>\n"
                                     "#include MACRO_HEADER\n"
                                     "#include \"unterminated\n");
    ASSERT_EQ(includes.size(), 4u);
    EXPECT_EQ(includes[0].path, "a/B.h");
    EXPECT_FALSE(includes[0].angled);
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(includes[1].path, "vector");
    EXPECT_TRUE(includes[1].angled);
    EXPECT_EQ(includes[2].path, "QtGui/qpainter.h");
    EXPECT_EQ(includes[2].line, 4);
    EXPECT_EQ(includes[3].path, "c/D.h");
}

} // namespace
} // namespace vorn::architecture
