#pragma once
// Which of up to 64 keywords a title contains, found in one pass over the title: the planners test
// every title of a menu bar of thousands of items against several word lists.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

class DuziKeywordSet {
public:
    static constexpr std::size_t mostKeywords = 64;

    // The keywords in their order of precedence; none may be empty. The set refers to them.
    template <class Range>
    explicit DuziKeywordSet(const Range& keywords)
    {
        for (std::string_view keyword : keywords) add(keyword);
    }

    // Bit i set when the text contains keyword i.
    std::uint64_t contained(std::string_view text) const;
    bool containsAny(std::string_view text) const { return contained(text) != 0; }
    // How many different keywords the text contains.
    int countContained(std::string_view text) const;
    // The first keyword, in the given order, that the text contains.
    std::optional<std::size_t> firstContained(std::string_view text) const;

private:
    void add(std::string_view keyword);
    std::vector<std::string_view> keywords_;
    std::array<std::vector<std::uint8_t>, 256> byFirstByte_{};
};

} // namespace vorn
