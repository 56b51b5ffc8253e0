#pragma once
// How menu titles are compared when filtering and de-duplicating, and which menus are never read: the
// window list, the history, the help and anything that lists recent items change from day to day and
// are no commands worth a button.

#include <array>
#include <string>
#include <string_view>

namespace vorn {

// Every "…" and "..." removed, white space trimmed at both ends, lower-cased.
std::string normalisedMenuTitle(std::string_view title);

inline constexpr std::array<std::string_view, 3> skippedMenuTitles{"window", "history", "help"};

// The normalised title is one of skippedMenuTitles or contains "recent".
bool isSkippedMenuTitle(std::string_view title);

} // namespace vorn
