#pragma once
// The product name that captions, messages and the names of new rings use. It starts as "Vuda"
// and the entry point sets the product's display name at start, before anything reads it.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziBrand {
    static inline std::string name = "Vuda";
};

// The base of the names of new rings: the given ring's name, trimmed of white space and line
// breaks, or the brand name when there is no ring or its name is blank.
std::string baseDuziName(std::optional<std::string_view> firstRingName);

// The same from a list of rings (anything with empty(), front() and a `name`): the first ring counts.
template <class Rings>
std::string baseDuziName(const Rings& rings)
{
    if (rings.empty()) return baseDuziName(std::optional<std::string_view>{});
    return baseDuziName(std::optional<std::string_view>{rings.front().name});
}

} // namespace vorn
