#include "apprings/presets/DuziKeywordSet.h"

#include <bit>
#include <stdexcept>

namespace vorn {

void DuziKeywordSet::add(std::string_view keyword)
{
    if (keyword.empty() || keywords_.size() >= mostKeywords) throw std::logic_error("a keyword set takes 1 to 64 non-empty keywords");
    byFirstByte_[static_cast<unsigned char>(keyword.front())].push_back(static_cast<std::uint8_t>(keywords_.size()));
    keywords_.push_back(keyword);
}

std::uint64_t DuziKeywordSet::contained(std::string_view text) const
{
    std::uint64_t found = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        for (const auto index : byFirstByte_[static_cast<unsigned char>(text[at])])
            if (text.substr(at, keywords_[index].size()) == keywords_[index]) found |= std::uint64_t{1} << index;
    return found;
}

int DuziKeywordSet::countContained(std::string_view text) const
{
    return std::popcount(contained(text));
}

std::optional<std::size_t> DuziKeywordSet::firstContained(std::string_view text) const
{
    const auto found = contained(text);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(std::countr_zero(found));
}

} // namespace vorn
