// Vorn's own layer table and source tree. The table is checked against the arrows that must never
// exist whatever rows are added later; the tree is checked against the table.

#include "VornLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace vorn::architecture {
namespace {

bool isQtFolder(const std::string& folder)
{
    return folder == "qt" || folder.ends_with("/qt");
}

bool isAppFolder(const std::string& folder)
{
    return folder == "app" || folder.starts_with("app/");
}

bool isCompositionRoot(const std::string& folder)
{
    return folder.empty() || folder == "program";
}

TEST(VornLayers, TheTableIsADownwardGraphOfKnownFolders)
{
    for (const std::string& fault : vornLayers().faults()) ADD_FAILURE() << fault;
}

// Arrows that no row may reach, directly or through others.
TEST(VornLayers, NoRowReachesAForbiddenFolder)
{
    const LayerTable table = vornLayers();
    struct Rule {
        const char* why;
        std::function<bool(const std::string& from)> appliesTo;
        std::function<bool(const std::string& to)> forbids;
    };
    const std::vector<Rule> rules{
        {"the model stands on base alone",
         [](const std::string& from) { return from == "model"; },
         [](const std::string& to) { return to != "base"; }},
        {"only the composition root picks the real X11 and Linux implementations",
         [](const std::string& from) { return !isCompositionRoot(from); },
         [](const std::string& to) { return to == "platform/x11" || to == "platform/linux"; }},
        {"only the composition root and tests use the fakes",
         [](const std::string& from) { return !isCompositionRoot(from); },
         [](const std::string& to) { return to == "platform/fake"; }},
        {"subsystems do not know the controller",
         [](const std::string& from) { return !isAppFolder(from) && !isCompositionRoot(from); },
         [](const std::string& to) { return isAppFolder(to); }},
        {"logic does not know Qt windows",
         [](const std::string& from) { return !isQtFolder(from) && !isCompositionRoot(from); },
         [](const std::string& to) { return isQtFolder(to) || to == "toolkit/render"; }},
    };
    for (const Layer& layer : table.layers()) {
        for (const Rule& rule : rules) {
            if (!rule.appliesTo(layer.folder)) continue;
            for (const std::string& reached : table.below(layer.folder))
                EXPECT_FALSE(rule.forbids(reached))
                    << "'" << layer.folder << "' reaches '" << reached << "', but " << rule.why;
        }
    }
}

TEST(VornLayers, OnlyQtAndPlatformFoldersMayIncludeToolkitOrDesktopHeaders)
{
    // toolkit/fonts registers font files with Qt's font database; its headers stay plain.
    const std::set<std::string> nonLogic{"platform/x11", "platform/linux", "toolkit/render", "toolkit/fonts"};
    const LayerTable table = vornLayers();
    for (const Layer& layer : table.layers()) {
        if (isQtFolder(layer.folder) || isCompositionRoot(layer.folder) || nonLogic.contains(layer.folder))
            continue;
        EXPECT_TRUE(layer.headers.empty()) << "'" << layer.folder << "' holds logic";
    }
}

// The check over src/ as it is on disk, read once for the tests below.
const CheckResult& checkOfSrc()
{
    static const CheckResult result = [] {
        const std::filesystem::path src = std::filesystem::path(VORN_SOURCE_DIR) / "src";
        const SourceTree tree = readSourceTree(src);
        EXPECT_GT(tree.size(), 100u) << "read too little of " << src;
        return checkIncludes(vornLayers(), tree, pendingExemptions());
    }();
    return result;
}

TEST(VornLayers, EveryIncludeInSrcFollowsTheTable)
{
    const CheckResult& result = checkOfSrc();
    for (const Violation& violation : result.violations) ADD_FAILURE() << describe(violation);
    for (const Exemption& stale : result.stale)
        ADD_FAILURE() << "src/" << stale.file << ": the exemption for '" << stale.include
                      << "' matches nothing any more; delete its row in VornLayers.cpp";
}

// A stale arrow would let a folder start depending on another without anyone deciding it should.
TEST(VornLayers, EveryArrowOfTheTableIsTakenBySomeInclude)
{
    for (const Arrow& arrow : checkOfSrc().unusedArrows)
        ADD_FAILURE() << describe(arrow) << "; drop the arrow in VornLayers.cpp";
}

} // namespace
} // namespace vorn::architecture
