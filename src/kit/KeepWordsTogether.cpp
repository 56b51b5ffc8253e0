#include "kit/KeepWordsTogether.h"

#include "base/Graphemes.h"

#include <vector>

namespace vorn {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Whether the byte at `at` is a character of its own: a space followed by a combining mark is one
// character with it, and not a space.
bool standsAlone(std::string_view text, std::size_t at, std::size_t length)
{
    return graphemeCount(text.substr(at)) == 1 + graphemeCount(text.substr(at + length));
}

} // namespace

std::string keepWordsTogether(std::string_view text, std::size_t tail)
{
    std::vector<std::size_t> spaces;
    std::size_t lastBreak = std::string_view::npos; // the last space or no-break space
    bool lastIsNoBreak = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && standsAlone(text, i, 1)) {
            spaces.push_back(i);
            lastBreak = i;
            lastIsNoBreak = false;
        } else if (text.substr(i, 2) == kNoBreakSpace && standsAlone(text, i, 2)) {
            lastBreak = i;
            lastIsNoBreak = true;
            ++i;
        }
    }
    if (lastBreak != std::string_view::npos && lastIsNoBreak) return std::string(text);
    if (spaces.empty()) return std::string(text);

    const std::size_t last = spaces.back();
    std::string out(text.substr(0, last));
    out += kNoBreakSpace;
    out += text.substr(last + 1);
    if (spaces.size() >= 2) {
        const std::size_t earlier = spaces[spaces.size() - 2];
        if (graphemeCount(out.substr(earlier + 1)) < tail) out.replace(earlier, 1, kNoBreakSpace);
    }
    return out;
}

} // namespace vorn
