/*
 * Builds the ids that search results and page rows must agree on, and takes a key apart to find
 * the row title at its end.
 */
#include "kit/SearchAnchorId.h"

#include <algorithm>

namespace vorn {

std::string searchAnchorId(std::string_view key, bool isSection, std::string_view scope)
{
    // A section ignores the scope.
    if (isSection) return sectionAnchorId(key);
    if (scope.empty()) return rowAnchorId(key);
    return "row:" + std::string(scope) + "/" + std::string(key);
}

std::optional<std::string> jumpTarget(std::string_view key)
{
    std::optional<std::string> last;
    std::size_t start = 0;
    // `<=` admits the empty part after a trailing slash, where find() reports npos and the loop
    // ends. "a//b/" visits "a", "", "b" and "", and gives "b".
    while (start <= key.size()) {
        const std::size_t slash = key.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? key.size() : slash;
        if (end > start) last = std::string(key.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return last;
}

bool fineTuneAimedAt(const std::vector<std::string>& holds, std::string_view key)
{
    const auto target = jumpTarget(key);
    return target && std::find(holds.begin(), holds.end(), *target) != holds.end();
}

} // namespace vorn
