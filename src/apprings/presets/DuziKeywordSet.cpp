/*
 * Tests a text against up to 64 keywords in one pass and gives the matches as a 64-bit mask. add()
 * files each keyword's index under its first byte; contained() looks up that list at every
 * position of the text, and the count and the first match are read off the mask.
 */
#include "apprings/presets/DuziKeywordSet.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace vorn {

void DuziKeywordSet::add(std::string_view keyword)
{
    // Indexes stay within 0 to 63, so each keyword has its own bit, and an empty keyword has no
    // first byte to file it under.
    if (keyword.empty() || keywords_.size() >= mostKeywords) throw std::logic_error("a keyword set takes 1 to 64 non-empty keywords");
    byFirstByte_[static_cast<unsigned char>(keyword.front())].push_back(static_cast<std::uint8_t>(keywords_.size()));
    keywords_.push_back(keyword);
}

std::uint64_t DuziKeywordSet::contained(std::string_view text) const
{
    std::uint64_t found = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto& starting = byFirstByte_[static_cast<unsigned char>(text[at])];
        if (starting.empty()) continue;
        const std::size_t left = text.size() - at;
        for (const auto index : starting) {
            const std::string_view keyword = keywords_[index];
            // The second byte rules most candidates out before a whole comparison.
            if (keyword.size() > left || (keyword.size() > 1 && text[at + 1] != keyword[1])) continue;
            if (std::memcmp(text.data() + at, keyword.data(), keyword.size()) == 0) found |= std::uint64_t{1} << index;
        }
    }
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
    // The lowest set bit is the keyword added earliest: bits 2 and 5 give 2.
    return static_cast<std::size_t>(std::countr_zero(found));
}

} // namespace vorn
