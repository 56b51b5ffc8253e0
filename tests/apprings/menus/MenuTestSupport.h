#pragma once
// A memory tree with a clock the tests move: every request to the tree may cost virtual time, so a
// slow app is one line.

#include "apprings/menus/DuziMenuNode.h"
#include "model/DuziMenuSnapshot.h"
#include "platform/RunningApps.h"
#include "platform/fake/MemoryMenuTree.h"

#include <string>
#include <vector>

namespace vorn::testing {

struct MenuTestBus {
    MemoryMenuTree tree;
    double clock = 100;
    double perRequest = 0; // virtual seconds each request takes
    DuziMenuClock now = [this] { return clock; };

    MenuTestBus()
    {
        tree.onRequest = [this] { clock += perRequest; };
    }

    // An app on the bus with this menu bar, process 42 unless told otherwise.
    RunningApp app(std::shared_ptr<MemoryMenuNode> bar, std::int32_t pid = 42, std::string bundleID = "org.example.Writer")
    {
        tree.apps[pid] = std::move(bar);
        return RunningApp{.bundleID = std::move(bundleID), .name = "Writer", .pid = pid, .active = true};
    }
};

// The shape the end-to-end program shows: File (Save ⌃S, Export ▸ PDF…), Edit (Copy, Disabled Item).
inline std::shared_ptr<MemoryMenuNode> writerMenuBar()
{
    using T = MemoryMenuTree;
    auto disabled = T::item("Disabled Item");
    disabled->enabled = false;
    return T::bar({
        T::menu("File", {T::item("Save", "S", 12), T::menu("Export", {T::item("PDF\u2026")}), T::separator(),
                         T::item("Quit", "Q", 12)}),
        T::menu("Edit", {T::item("Copy", "C", 12), disabled}),
    });
}

inline std::vector<std::string> joinedPaths(const std::vector<DuziMenuItemSnapshot>& items)
{
    std::vector<std::string> paths;
    for (const auto& item : items) {
        std::string text;
        for (const auto& title : item.descriptor.path) text += (text.empty() ? "" : ">") + title;
        paths.push_back(text);
    }
    return paths;
}

// The command at this menu path of an app (the writer of `writerMenuBar` unless told).
inline DuziMenuCommandDescriptor at(std::vector<std::string> path, std::string bundleID = "org.example.Writer")
{
    return DuziMenuCommandDescriptor{.bundleID = std::move(bundleID), .path = std::move(path)};
}

} // namespace vorn::testing
