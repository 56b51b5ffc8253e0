#pragma once
// The designed symbol for an app: library icons that fit it, best first, from its identifier, its
// name, the words of its name, its category and, when its icon was traced, the shape of the mark.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::designed_symbol {

struct DuziAppBundleInfo {
    std::optional<std::string> identifier;   // the desktop-file id
    std::optional<std::string> categoryType; // a key of the category table, or a category type
};

using Scores = std::map<std::string, double, std::less<>>;
// 32 × 32 shape features of a library icon (by bare name), none for a name the library lacks.
using LibraryFeatures = std::function<std::optional<std::vector<float>>(const std::string& name)>;

// Library icon names (bare), best first; possibly empty.
std::vector<std::string> designedSymbolSuggestions(const std::optional<DuziAppBundleInfo>& bundle, std::string_view appName,
                                                   const std::optional<std::vector<float>>& markFeatures,
                                                   const LibraryFeatures& libraryFeatures);

// The identifier and category of the desktop entry at `path`; none when it is no readable entry.
std::optional<DuziAppBundleInfo> appBundleInfo(const std::string& path);
// The category-table key of a desktop entry's Categories: the first that maps.
std::optional<std::string> categoryFromDesktopCategories(const std::vector<std::string>& categories);
// The table key of a category type ("public.app-category." removed, "…-games" → "games"); none when
// the table has no such key.
std::optional<std::string> categoryKey(std::string categoryType);

void addSuggestionScores(const std::vector<std::string>& names, const std::set<std::string, std::less<>>& known,
                         Scores& scores, double base, double step);
std::vector<std::string> letterWords(std::string_view text);
double featureCorrelation(const std::vector<float>& a, const std::vector<float>& b);

} // namespace vorn::designed_symbol
