/*
 * Serves a tree of in-memory nodes as menu elements. A caller walks from application to menuBar,
 * then down through the children that attributes returns, and may press what it finds. These calls
 * go through request first, then fail if answers is false. Elements refer to nodes weakly, so the
 * tree has to be kept alive elsewhere.
 */
#include "platform/fake/MemoryMenuTree.h"

namespace vorn {

namespace {

class MemoryElement final : public MenuElementHandle {
public:
    // Weak, so an element can outlast its node: after the node is gone, lock gives null and reads
    // answer none.
    std::weak_ptr<MemoryMenuNode> node;
    std::int32_t pid = 0; // set on an application element
};

MenuElement elementOf(const std::shared_ptr<MemoryMenuNode>& node)
{
    auto element = std::make_shared<MemoryElement>();
    element->node = node;
    return element;
}

} // namespace

std::shared_ptr<MemoryMenuNode> MemoryMenuTree::bar(MemoryMenuNodes menus)
{
    auto node = std::make_shared<MemoryMenuNode>();
    node->role = "AXMenuBar";
    // With no actions left, press answers false for the bar.
    node->actions.clear();
    node->children = std::move(menus);
    return node;
}

// Builds two levels, a titled node whose one child is the popup holding the items. itemsOf relies
// on this shape.
std::shared_ptr<MemoryMenuNode> MemoryMenuTree::menu(std::string title, MemoryMenuNodes items)
{
    auto popup = std::make_shared<MemoryMenuNode>();
    popup->role = "AXMenu";
    popup->actions.clear();
    popup->children = std::move(items);
    auto node = std::make_shared<MemoryMenuNode>();
    node->title = std::move(title);
    node->children.push_back(std::move(popup));
    return node;
}

std::shared_ptr<MemoryMenuNode> MemoryMenuTree::item(std::string title, std::optional<std::string> key,
                                                     std::optional<std::int64_t> mask)
{
    auto node = std::make_shared<MemoryMenuNode>();
    node->title = std::move(title);
    node->cmdChar = std::move(key);
    node->cmdModifiers = mask;
    return node;
}

std::shared_ptr<MemoryMenuNode> MemoryMenuTree::separator()
{
    auto node = std::make_shared<MemoryMenuNode>();
    node->actions.clear();
    return node;
}

MemoryMenuNodes& MemoryMenuTree::itemsOf(const std::shared_ptr<MemoryMenuNode>& menu)
{
    // The menu must have a child, as one built by menu() does; front() on an empty vector is
    // undefined.
    return menu->children.front()->children;
}

void MemoryMenuTree::request()
{
    ++requests;
    // Runs before the calling method looks at answers or the tree, so a hook that sets answers to
    // false makes that same call fail.
    if (onRequest) onRequest();
}

std::shared_ptr<MemoryMenuNode> MemoryMenuTree::nodeOf(const MenuElement& element)
{
    // A null element or one of another class casts to null. An application element passes the
    // cast, but its node was never set, so it gives null too.
    const auto* memory = dynamic_cast<const MemoryElement*>(element.get());
    return memory ? memory->node.lock() : nullptr;
}

bool MemoryMenuTree::busAnswers()
{
    return answers;
}

void MemoryMenuTree::setMessagingTimeout(double seconds)
{
    messagingTimeout = seconds;
}

MenuElement MemoryMenuTree::application(std::int32_t pid)
{
    request();
    if (!answers || !apps.contains(pid)) return nullptr;
    auto element = std::make_shared<MemoryElement>();
    element->pid = pid;
    return element;
}

MenuElement MemoryMenuTree::menuBar(const MenuElement& application)
{
    request();
    const auto* app = dynamic_cast<const MemoryElement*>(application.get());
    if (!answers || !app) return nullptr;
    // The app is looked up afresh, so one taken out of apps after its element was handed out has
    // no menu bar.
    const auto found = apps.find(app->pid);
    if (found == apps.end() || !found->second) return nullptr;
    return elementOf(found->second);
}

std::optional<MenuElementAttributes> MemoryMenuTree::attributes(const MenuElement& element)
{
    request();
    const auto node = nodeOf(element);
    if (!answers || !node || node->failsToRead) return std::nullopt;
    MenuElementAttributes attributes;
    attributes.title = node->title;
    attributes.role = node->role;
    attributes.enabled = node->enabled;
    attributes.cmdChar = node->cmdChar;
    attributes.cmdModifiers = node->cmdModifiers;
    attributes.place = node->place;
    // Each read makes new elements: reading a node twice gives different pointers for the same
    // child, though nodeOf leads both to one node.
    for (const auto& child : node->children) attributes.children.push_back(elementOf(child));
    return attributes;
}

std::optional<std::vector<std::string>> MemoryMenuTree::actionNames(const MenuElement& element)
{
    request();
    const auto node = nodeOf(element);
    if (!answers || !node || node->failsToRead) return std::nullopt;
    return node->actions;
}

bool MemoryMenuTree::press(const MenuElement& element)
{
    request();
    const auto node = nodeOf(element);
    if (!answers || !node || node->refusesPress) return false;
    for (const auto& action : node->actions)
        if (action == pressAction) {
            // The title is noted only for an accepted press, and once even if the action is listed
            // twice, because the loop returns here.
            pressed.push_back(node->title);
            return true;
        }
    return false;
}

} // namespace vorn
