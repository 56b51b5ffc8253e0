// Resolving stored commands against the live menus of the memory tree: the texts of every miss,
// canonical composition of titles, and one pass reading each menu once.

#include "MenuTestSupport.h"
#include "apprings/menus/DuziMenuResolver.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;
using T = MemoryMenuTree;
using ResolutionKind = DuziMenuResolution::Kind;

namespace {

TEST(MenuResolve, AnswersAndTheirTexts)
{
    MenuTestBus bus;
    auto bar = writerMenuBar();
    bar->children.push_back(T::menu("\u00c9dition", {T::item("Caf\u00e9")})); // composed in the app
    bus.app(bar);
    struct Case {
        std::vector<std::string> path;
        ResolutionKind kind;
        std::string reason;
    };
    const Case cases[] = {
        {{"File", "Save"}, ResolutionKind::found, ""},
        {{"File", "Export", "PDF\u2026"}, ResolutionKind::found, ""},
        {{"File", "Export"}, ResolutionKind::missing, "\u201cExport\u201d opens a menu; it is not a command."},
        {{"Edit", "Nope"}, ResolutionKind::missing, "\u201cNope\u201d is not in the Edit menu."},
        {{"File", "Export", "PNG"}, ResolutionKind::missing, "\u201cPNG\u201d is not in the File \u25b8 Export menu."},
        {{"Nope"}, ResolutionKind::missing, "\u201cNope\u201d is not in the menu bar."},
        {{"file", "save"}, ResolutionKind::missing, "\u201cfile\u201d is not in the menu bar."}, // case counts
        {{}, ResolutionKind::missing, "The command has no path."},
        {{"E\u0301dition", "Cafe\u0301"}, ResolutionKind::found, ""}, // decomposed in the slot
        {{"Edit", "Copy", "More"}, ResolutionKind::missing, "The menu could not be read in time."}, // an item holds no menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DuziMenuResolver resolver(bus.tree, bus.tree.application(42), 1.0, bus.now);
        const auto resolution = resolver.resolve(at(c.path));
        EXPECT_EQ(resolution.kind, c.kind);
        EXPECT_EQ(resolution.reason, c.reason);
        if (c.kind == ResolutionKind::found) EXPECT_TRUE(resolution.canPress);
    }
}

TEST(MenuResolve, NoMenuBarSlowAppsAndOnePassReadsEachMenuOnce)
{
    MenuTestBus bus;
    bus.app(nullptr, 7); // on the bus, no menu bar (a header-bar app)
    EXPECT_EQ(DuziMenuResolver(bus.tree, bus.tree.application(7), 1.0, bus.now).resolve(at({"File", "Save"})).kind, ResolutionKind::noMenu);
    EXPECT_EQ(DuziMenuResolver(bus.tree, nullptr, 1.0, bus.now).resolve(at({"File", "Save"})).kind, ResolutionKind::noMenu);

    bus.app(writerMenuBar());
    bus.perRequest = 0.2;
    DuziMenuResolver slow(bus.tree, bus.tree.application(42), 0.5, bus.now);
    EXPECT_EQ(slow.resolve(at({"File", "Export", "PDF\u2026"})).reason, "The menu could not be read in time.");
    EXPECT_DOUBLE_EQ(bus.tree.messagingTimeout, 0.15); // never longer than 0.15 s per request

    bus.perRequest = 0;
    DuziMenuResolver pass(bus.tree, bus.tree.application(42), 1.0, bus.now);
    ASSERT_EQ(pass.resolve(at({"File", "Save"})).kind, ResolutionKind::found);
    const auto before = bus.tree.requests;
    ASSERT_EQ(pass.resolve(at({"File", "Quit"})).kind, ResolutionKind::found);
    EXPECT_EQ(bus.tree.requests - before, 1u); // only the action names of Quit
}

} // namespace
