#pragma once
// An accessibility tree held in memory, which tests build in any shape: menu bars of apps by process,
// menus, items with shortcuts, disabled items, items without a press, elements whose requests fail,
// elements that vanish (a handle to a node no longer in the tree reads as gone), and an app that is
// slow (`onRequest` runs before every request, for a test to move its clock).

#include "platform/MenuAccessibility.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

struct MemoryMenuNode {
    std::string title;
    std::string role = "AXMenuItem";
    bool enabled = true;
    std::optional<std::string> cmdChar;
    std::optional<std::int64_t> cmdModifiers;
    std::vector<std::string> actions{MenuAccessibility::pressAction};
    MenuBarPlace place = MenuBarPlace::ordinary;
    bool failsToRead = false;   // its attribute request fails
    bool refusesPress = false;  // the app answers the press with an error
    std::vector<std::shared_ptr<MemoryMenuNode>> children;
};
using MemoryMenuNodes = std::vector<std::shared_ptr<MemoryMenuNode>>;

class MemoryMenuTree final : public MenuAccessibility {
public:
    // Building blocks. A menu (top-level or submenu) is an item whose one child is an "AXMenu" holding
    // the items, the shape toolkits give.
    static std::shared_ptr<MemoryMenuNode> bar(MemoryMenuNodes menus);
    static std::shared_ptr<MemoryMenuNode> menu(std::string title, MemoryMenuNodes items);
    static std::shared_ptr<MemoryMenuNode> item(std::string title, std::optional<std::string> key = std::nullopt,
                                                std::optional<std::int64_t> mask = std::nullopt);
    static std::shared_ptr<MemoryMenuNode> separator();
    // The items of a menu made by menu().
    static MemoryMenuNodes& itemsOf(const std::shared_ptr<MemoryMenuNode>& menu);

    bool answers = true;
    // Menu bars by process; a process mapped to null is on the bus without a menu bar.
    std::map<std::int32_t, std::shared_ptr<MemoryMenuNode>> apps;
    std::function<void()> onRequest;

    // What the tree was asked.
    std::vector<std::string> pressed; // titles, in order
    std::size_t requests = 0;
    double messagingTimeout = 0;

    bool busAnswers() override;
    void setMessagingTimeout(double seconds) override;
    MenuElement application(std::int32_t pid) override;
    MenuElement menuBar(const MenuElement& application) override;
    std::optional<MenuElementAttributes> attributes(const MenuElement& element) override;
    std::optional<std::vector<std::string>> actionNames(const MenuElement& element) override;
    bool press(const MenuElement& element) override;

private:
    std::shared_ptr<MemoryMenuNode> nodeOf(const MenuElement& element);
    void request();
};

} // namespace vorn
