#include "settings/search/DuziSettingsSearchIndex.h"

#include "settings/search/DuziSettingsSearchCatalogue.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

std::string mapped(std::string_view text, int options)
{
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &out, static_cast<utf8proc_option_t>(options));
    if (length < 0) {
        // Not valid UTF-8: replace every byte that does not start a sequence and try once more.
        std::string repaired;
        std::size_t at = 0;
        while (at < text.size()) {
            utf8proc_int32_t code = 0;
            const auto step = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at,
                                               static_cast<utf8proc_ssize_t>(text.size() - at), &code);
            if (step <= 0) {
                repaired += "\xEF\xBF\xBD";
                ++at;
            } else {
                repaired.append(text.substr(at, static_cast<std::size_t>(step)));
                at += static_cast<std::size_t>(step);
            }
        }
        if (repaired == text) return {};
        return mapped(repaired, options);
    }
    std::string result(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    std::free(out);
    return result;
}

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int tierOf(const DuziSettingsSearchIndex::Folded& record, const std::string& variant)
{
    if (startsWith(record.title, variant)) return 0;
    for (const std::string& word : record.titleWords)
        if (startsWith(word, variant)) return 1;
    if (record.title.find(variant) != std::string::npos) return 2;
    if (record.section.find(variant) != std::string::npos || record.page.find(variant) != std::string::npos) return 3;
    for (const std::string& word : record.keywordWords)
        if (startsWith(word, variant)) return 4;
    return -1;
}

const std::vector<DuziSettingsSearchIndex::Folded>& foldedIndex()
{
    static const std::vector<DuziSettingsSearchIndex::Folded> index = [] {
        std::vector<DuziSettingsSearchIndex::Folded> records;
        for (const DuziSettingsSearchItem& item : searchCatalogue()) records.push_back(DuziSettingsSearchIndex::fold(item));
        return records;
    }();
    return index;
}

const std::vector<std::string>& composedTitles()
{
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> composed;
        for (const DuziSettingsSearchItem& item : searchCatalogue())
            composed.push_back(mapped(item.title, UTF8PROC_STABLE | UTF8PROC_COMPOSE));
        return composed;
    }();
    return titles;
}

} // namespace

std::string DuziSettingsSearchIndex::fold(std::string_view text)
{
    return mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
}

DuziSettingsSearchIndex::Folded DuziSettingsSearchIndex::fold(const DuziSettingsSearchItem& item)
{
    Folded folded;
    folded.item = &item;
    folded.title = fold(item.title);
    folded.titleWords = splitAtBlanks(folded.title);
    folded.section = fold(item.section);
    folded.page = fold(settingsPageName(item.page));
    folded.keywordWords = splitAtBlanks(fold(item.keywords));
    return folded;
}

std::vector<std::string> DuziSettingsSearchIndex::variants(const std::string& foldedWord)
{
    std::vector<std::string> forms{foldedWord};
    if (foldedWord.find("color") != std::string::npos) {
        std::string other = foldedWord;
        replaceAll(other, "color", "colour");
        forms.push_back(other);
    }
    if (foldedWord.find("colour") != std::string::npos) {
        std::string other = foldedWord;
        replaceAll(other, "colour", "color");
        forms.push_back(other);
    }
    return forms;
}

std::optional<int> DuziSettingsSearchIndex::score(const Folded& record,
                                                  const std::vector<std::vector<std::string>>& words)
{
    int worst = 0;
    int sum = 0;
    for (const std::vector<std::string>& forms : words) {
        int best = -1;
        for (const std::string& form : forms) {
            const int tier = tierOf(record, form);
            if (tier >= 0 && (best < 0 || tier < best)) best = tier;
        }
        if (best < 0) return std::nullopt;
        worst = std::max(worst, best);
        sum += best;
    }
    return 100 * worst + sum;
}

std::vector<std::string> DuziSettingsSearchIndex::queryWords(std::string_view foldedQuery)
{
    std::vector<std::string> words;
    std::string current;
    std::size_t at = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(foldedQuery.data());
    while (at < foldedQuery.size()) {
        utf8proc_int32_t code = 0;
        auto step = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(foldedQuery.size() - at), &code);
        if (step <= 0) step = 1;
        const auto category = code >= 0 ? utf8proc_category(code) : UTF8PROC_CATEGORY_CN;
        const bool space = category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL
                           || category == UTF8PROC_CATEGORY_ZP || (code >= 0x09 && code <= 0x0D) || code == 0x85;
        if (space) {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current.append(foldedQuery.substr(at, static_cast<std::size_t>(step)));
        }
        at += static_cast<std::size_t>(step);
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::vector<DuziSettingsSearchItem> DuziSettingsSearchIndex::search(std::string_view query)
{
    const std::vector<std::string> words = queryWords(fold(query));
    if (words.empty()) return {};
    std::vector<std::vector<std::string>> forms;
    forms.reserve(words.size());
    for (const std::string& word : words) forms.push_back(variants(word));

    const auto& index = foldedIndex();
    const auto& titles = composedTitles();
    struct Hit {
        std::size_t position;
        int score;
    };
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (const auto value = score(index[i], forms)) hits.push_back({i, *value});
    // UTF-8 byte order is code-point order.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        if (a.score != b.score) return a.score < b.score;
        return titles[a.position] < titles[b.position];
    });
    std::vector<DuziSettingsSearchItem> results;
    results.reserve(hits.size());
    for (const Hit& hit : hits) results.push_back(*index[hit.position].item);
    return results;
}

const std::vector<DuziSettingsSearchItem>& searchSuggestions()
{
    static const std::vector<DuziSettingsSearchItem> suggestions = [] {
        std::vector<DuziSettingsSearchItem> chosen;
        for (const char* title : {"Theme", "Opacity", "Shortcut", "Open at login", "Sound effects"}) {
            const auto& catalogue = searchCatalogue();
            const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                            [&](const DuziSettingsSearchItem& item) { return item.title == title; });
            if (found != catalogue.end()) chosen.push_back(*found);
        }
        return chosen;
    }();
    return suggestions;
}

} // namespace vorn
