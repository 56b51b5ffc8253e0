/*
 * Measures a JSON tree by recursing through list items and object members, one stack frame per
 * level, for its size, nesting and longest text.
 */
#include "model/DuziJSONValue.h"

#include <algorithm>

namespace vorn {

std::size_t DuziJSONValue::valueCount() const
{
    // Keys are not counted: {"a": [1, 2]} gives 4, the object, the list and two numbers.
    std::size_t count = 1;
    for (const auto& item : items) count += item.valueCount();
    for (const auto& member : members) count += member.second.valueCount();
    return count;
}

std::size_t DuziJSONValue::depth() const
{
    if (kind != Kind::array && kind != Kind::object) return 0;
    std::size_t deepest = 0;
    for (const auto& item : items) deepest = std::max(deepest, item.depth());
    for (const auto& member : members) deepest = std::max(deepest, member.second.depth());
    // [] gives 1 and [[5]] gives 2.
    return deepest + 1;
}

std::size_t DuziJSONValue::longestText() const
{
    std::size_t longest = text.size();
    for (const auto& item : items) longest = std::max(longest, item.longestText());
    for (const auto& [key, member] : members) longest = std::max({longest, key.size(), member.longestText()});
    return longest;
}

} // namespace vorn
