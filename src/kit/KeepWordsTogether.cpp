#include "kit/KeepWordsTogether.h"

#include "base/Graphemes.h"

namespace vorn {

namespace {

constexpr std::string_view kNoBreak = "\xC2\xA0";

// The byte position of the last ordinary space or no-break space before `end`, and whether it is a
// no-break space.
std::pair<std::size_t, bool> lastSpace(std::string_view text, std::size_t end)
{
    for (std::size_t i = end; i-- > 0;) {
        if (text[i] == ' ') return {i, false};
        if (i + 1 < text.size() && text.substr(i, 2) == kNoBreak && i + 2 <= end) return {i, true};
    }
    return {std::string_view::npos, false};
}

} // namespace

std::string keepWordsTogether(std::string_view text, std::size_t tail)
{
    const auto [last, lastIsNoBreak] = lastSpace(text, text.size());
    if (last == std::string_view::npos || lastIsNoBreak) return std::string(text);
    std::string result(text);
    result.replace(last, 1, kNoBreak);
    // The ordinary space before it (a no-break space there stops the search).
    for (std::size_t i = last; i-- > 0;) {
        if (text[i] == ' ') {
            if (graphemeCount(text.substr(i + 1)) < tail) result.replace(i, 1, kNoBreak);
            break;
        }
        if (i + 1 < text.size() && text.substr(i, 2) == kNoBreak) break;
    }
    return result;
}

} // namespace vorn
