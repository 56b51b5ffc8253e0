#include "apprings/menus/DuziMenuNode.h"

#include <algorithm>

namespace vorn {

std::optional<DuziMenuNode> readNode(MenuAccessibility& bus, const MenuElement& element, bool withShortcut)
{
    if (!element) return std::nullopt;
    auto attributes = withShortcut ? bus.attributes(element) : bus.attributesWithoutShortcut(element);
    if (!attributes) return std::nullopt;
    DuziMenuNode node;
    node.element = element;
    node.title = attributes->title.value_or("");
    node.role = attributes->role.value_or("");
    node.enabled = attributes->enabled.value_or(true);
    node.cmdChar = std::move(attributes->cmdChar);
    node.cmdModifiers = attributes->cmdModifiers;
    for (auto& child : attributes->children)
        if (child) node.children.push_back(std::move(child));
    node.place = attributes->place;
    return node;
}

bool canPress(MenuAccessibility& bus, const MenuElement& element)
{
    const auto names = bus.actionNames(element);
    return names && std::find(names->begin(), names->end(), MenuAccessibility::pressAction) != names->end();
}

} // namespace vorn
