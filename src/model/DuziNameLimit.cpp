#include "model/DuziNameLimit.h"

#include "base/Graphemes.h"
#include "model/DuziText.h"

#include <algorithm>

namespace vorn {

std::string DuziNameLimit::clamped(std::string_view name)
{
    if (graphemeCount(name) <= maximum) return std::string(name);
    return graphemePrefix(name, maximum);
}

std::string DuziNameLimit::shown(std::string_view text, std::size_t limit)
{
    if (graphemeCount(text) <= limit) return std::string(text);
    const std::string head = graphemePrefix(text, std::max<std::size_t>(limit, 2) - 1);
    return std::string(duzi_text::trimmed(head, /*lineBreaks=*/false)) + "…";
}

} // namespace vorn
