#include "model/DuziTextSlotTitle.h"

#include "base/Graphemes.h"
#include "model/DuziText.h"

namespace vorn {
namespace {

std::string_view trimmedOf(std::string_view text, std::string_view characters)
{
    const auto begin = text.find_first_not_of(characters);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(characters);
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string textSlotTitle(std::string_view text, std::size_t limit)
{
    const auto lines = duzi_text::nonEmptyLines(text);
    const std::string_view title = lines.empty() ? std::string_view{} : duzi_text::trimmed(lines.front(), false);
    if (title.empty()) return "Text";
    if (graphemeCount(title) <= limit) return std::string(title);

    const std::string piece = graphemePrefix(title, limit);
    std::string_view cut = piece;
    if (const auto space = cut.rfind(' '); space != std::string_view::npos) cut = cut.substr(0, space);
    cut = trimmedOf(cut, " ,.;:-");
    return std::string(cut.empty() ? std::string_view(piece) : cut) + "\u2026";
}

} // namespace vorn
