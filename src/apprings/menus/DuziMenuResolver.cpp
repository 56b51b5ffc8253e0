#include "apprings/menus/DuziMenuResolver.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

const std::string lateText = "The menu could not be read in time.";

std::string composed(std::string_view text)
{
    utf8proc_uint8_t* out = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                     static_cast<utf8proc_ssize_t>(text.size()), &out,
                                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) return std::string(text); // not UTF-8: compared as it is
    std::string result(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    std::free(out);
    return result;
}

std::string prefixKey(const std::vector<std::string>& prefix, std::size_t count)
{
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) key += "\x1e";
        key += prefix[i];
    }
    return key;
}

const DuziMenuNode* findTitled(const std::vector<DuziMenuNode>& nodes, const std::string& title)
{
    for (const auto& node : nodes)
        if (sameMenuTitle(node.title, title)) return &node;
    return nullptr;
}

DuziMenuResolution missing(std::string reason)
{
    DuziMenuResolution resolution;
    resolution.kind = DuziMenuResolution::Kind::missing;
    resolution.reason = std::move(reason);
    return resolution;
}

} // namespace

bool sameMenuTitle(std::string_view a, std::string_view b)
{
    return a == b || composed(a) == composed(b);
}

DuziMenuResolver::DuziMenuResolver(MenuAccessibility& bus, MenuElement application, double budget, DuziMenuClock now)
    : bus_(bus), root_(std::move(application)), now_(std::move(now))
{
    bus_.setMessagingTimeout(std::clamp(budget, 0.001, longestMessagingTimeout));
    deadline_ = now_() + budget;
}

const std::vector<DuziMenuNode>* DuziMenuResolver::menuBarNodes()
{
    if (bar_) return &*bar_;
    const MenuElement bar = root_ ? bus_.menuBar(root_) : nullptr;
    const auto barNode = readNode(bus_, bar, false);
    if (!barNode) return nullptr;
    std::vector<DuziMenuNode> nodes;
    for (const auto& child : barNode->children)
        if (auto node = readNode(bus_, child, false)) nodes.push_back(std::move(*node));
    bar_ = std::move(nodes);
    return &*bar_;
}

const std::vector<DuziMenuNode>* DuziMenuResolver::nodesAtPath(const std::vector<std::string>& prefix)
{
    if (prefix.empty()) return menuBarNodes();
    const std::string key = prefixKey(prefix, prefix.size());
    if (const auto known = cache_.find(key); known != cache_.end()) return &known->second;
    const std::vector<std::string> parent(prefix.begin(), prefix.end() - 1);
    const auto* above = nodesAtPath(parent);
    if (!above || above->empty()) return nullptr;
    const DuziMenuNode* holder = findTitled(*above, prefix.back());
    if (!holder || holder->children.empty()) return nullptr;
    const auto menu = readNode(bus_, holder->children.front(), false);
    if (!menu) return nullptr;
    std::vector<DuziMenuNode> nodes;
    for (const auto& child : menu->children)
        if (auto node = readNode(bus_, child, false)) nodes.push_back(std::move(*node));
    return &cache_.insert_or_assign(key, std::move(nodes)).first->second;
}

DuziMenuResolution DuziMenuResolver::resolve(const DuziMenuCommandDescriptor& descriptor)
{
    if (!menuBarNodes()) return DuziMenuResolution{};
    const auto& path = descriptor.path;
    if (path.empty()) return missing("The command has no path.");
    if (pastDeadline()) return missing(lateText);

    std::vector<std::string> prefix;
    for (std::size_t level = 0; level < path.size(); ++level) {
        const auto* nodes = nodesAtPath(prefix);
        if (!nodes) return missing(lateText);
        const DuziMenuNode* node = findTitled(*nodes, path[level]);
        if (!node) {
            std::string where = "the menu bar";
            if (!prefix.empty()) {
                where = "the ";
                for (std::size_t i = 0; i < prefix.size(); ++i) where += (i ? " \u25b8 " : "") + prefix[i];
                where += " menu";
            }
            return missing("\u201c" + path[level] + "\u201d is not in " + where + ".");
        }
        if (level + 1 == path.size()) {
            const bool pressable = readsPressAction_ && canPress(bus_, node->element);
            if (!node->children.empty())
                return missing("\u201c" + path[level] + "\u201d opens a menu; it is not a command.");
            DuziMenuResolution found;
            found.kind = DuziMenuResolution::Kind::found;
            found.node = *node;
            found.canPress = pressable;
            return found;
        }
        prefix.push_back(path[level]);
        if (pastDeadline()) return missing(lateText);
    }
    return missing(lateText); // not reached: the loop answers at the last level
}

} // namespace vorn
