#pragma once
// Settings search: a query becomes a ranked list of catalogue entries. Matching ignores case and
// accents, takes "color" for "colour" and back, and needs every query word to match somewhere. A
// word's tier says where it matched: 0 start of the title, 1 start of a title word, 2 inside the
// title, 3 inside the section or page name, 4 start of a keyword. Score = 100 × worst tier + sum of
// tiers; lower comes first, equal scores by title (code points of the composed form).

#include "kit/DuziSettingsSearchItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DuziSettingsSearchIndex {
public:
    struct Folded {
        const DuziSettingsSearchItem* item = nullptr;
        std::string title;
        std::vector<std::string> titleWords;
        std::string section;
        std::string page;
        std::vector<std::string> keywordWords;
    };

    // Every entry that matches all words, best first; empty for a query without words.
    static std::vector<DuziSettingsSearchItem> search(std::string_view query);

    // Case folded, marks stripped, composed. Invalid UTF-8 folds byte by byte to U+FFFD.
    static std::string fold(std::string_view text);
    static Folded fold(const DuziSettingsSearchItem& item);
    static std::vector<std::string> variants(const std::string& foldedWord);
    static std::optional<int> score(const Folded& record, const std::vector<std::vector<std::string>>& words);
    // The query cut at every Unicode white space, no empty words.
    static std::vector<std::string> queryWords(std::string_view foldedQuery);
};

// Offered while the search field is empty: "Theme", "Opacity", "Shortcut", "Open at login", "Sound
// effects", those of them the catalogue holds.
const std::vector<DuziSettingsSearchItem>& searchSuggestions();

} // namespace vorn
