#include "apprings/presets/DuziSmartSuggestions.h"

#include "apprings/menus/DuziMenuTitles.h"
#include "apprings/presets/DuziCommandTables.h"
#include "apprings/presets/DuziKeywordSet.h"
#include "apprings/presets/DuziPrimaryModifier.h"

#include <algorithm>
#include <map>

namespace vorn {

namespace {

const std::vector<std::pair<std::string_view, std::int64_t>> topMenuWeights{
    {"file", 30},
    {"select", 18},
    {"format", 12},
    {"edit", 24},
    {"layer", 22},
    {"insert", 10},
    {"view", 18},
    {"image", 14},
    {"tools", 10},
    {"go", 18},
    {"filter", 10},
    {"shell", 14},
    {"bookmarks", 16},
    {"type", 10},
    {"product", 10},
    {"history", 8},
    {"terminal", 18},
    {"debug", 8},
    {"navigate", 16},
    {"run", 14},
    {"source control", 8},
    {"selection", 14},
    {"window", -100},
    {"help", -100},
};

const std::vector<std::pair<std::string_view, std::int64_t>> commandKeywordWeights{
    {"command palette", 30},
    {"new tab", 26},
    {"new window", 24},
    {"reopen closed", 24},
    {"close tab", 22},
    {"new terminal", 24},
    {"toggle terminal", 24},
    {"new layer", 26},
    {"duplicate layer", 24},
    {"duplicate", 14},
    {"free transform", 22},
    {"transform", 14},
    {"select all", 12},
    {"deselect", 12},
    {"inverse", 12},
    {"save", 24},
    {"open", 20},
    {"undo", 22},
    {"redo", 18},
    {"find", 16},
    {"search", 18},
    {"downloads", 18},
    {"bookmark", 14},
    {"reload", 14},
    {"go to", 12},
    {"new file", 22},
    {"new", 18},
    {"export", 12},
    {"print", 8},
    {"zoom", 6},
    {"copy", 4},
    {"paste", 4},
    {"cut", 4},
};

const std::vector<std::pair<std::string_view, std::string_view>> titleWordSymbols{
    {"transform", "arrow.up.left.and.arrow.down.right"},
    {"layer", "square.stack"},
    {"select all", "selection.pin.in.out"},
    {"deselect", "rectangle.dashed"},
    {"inverse", "circle.lefthalf.filled"},
    {"terminal", "terminal"},
    {"command palette", "command"},
    {"bookmark", "bookmark"},
    {"download", "arrow.down.circle"},
    {"history", "clock"},
    {"reopen", "arrow.uturn.backward.circle"},
    {"tab", "square.on.square"},
    {"window", "macwindow.badge.plus"},
};

constexpr std::string_view systemCommandTitles[]{
    "start dictation", "emoji & symbols", "show all", "enter full screen", "exit full screen", "minimize", "zoom"
};
constexpr std::string_view systemProvidedMenus[]{
    "share", "services", "spelling and grammar", "substitutions", "transformations", "speech", "autofill"
};
constexpr std::string_view genericParentTitles[]{
    "new", "open", "add", "export", "import", "duplicate", "insert", "create"
};

// Matched by containment; the destructive and system words lead, then words of their own.
constexpr std::string_view unsafeMenuWords[]{
    "delete", "quit", "remove", "erase", "empty", "log out", "sign out", "close all", "force", "trash", "clear",
    "reset", "discard", "lock screen", "hide ", "services", "settings", "preferences", "about ", "sleep",
    "shut down", "restart", "bring all to front", "revert", "uninstall", "format disk", "wipe", "factory", "purge",
    "close all", "quit", "exit", "minimize", "minimise", "recent", "services", "customize", "customise",
    "check for updates", "sign in", "license", "licence", "deactivate", "adobe stock", "adobe express",
    "templates", "tutorial", "what's new", "feedback", "subscription", "marketplace", "account"
};

bool containsUnsafeWord(std::string_view text)
{
    static const DuziKeywordSet words(unsafeMenuWords);
    return words.containsAny(text);
}

template <class Table>
const DuziKeywordSet& keywordsOf(const Table& table)
{
    static const DuziKeywordSet words = [&] {
        std::vector<std::string_view> firsts;
        for (const auto& row : table) firsts.push_back(row.first);
        return DuziKeywordSet(firsts);
    }();
    return words;
}

bool isOneOf(std::string_view text, const auto& words)
{
    return std::find(std::begin(words), std::end(words), text) != std::end(words);
}

std::optional<std::int64_t> topMenuWeight(std::string_view normalisedTitle)
{
    for (const auto& [menu, weight] : topMenuWeights)
        if (menu == normalisedTitle) return weight;
    return std::nullopt;
}

// "…" and "..." removed, trimmed, case kept.
std::string cleaned(std::string_view title)
{
    std::string text(title);
    for (const std::string_view mark : {std::string_view("\u2026"), std::string_view("...")})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string loweredTitle(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string firstWord(std::string_view title)
{
    const std::string normal = normalisedMenuTitle(title);
    std::size_t start = normal.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return normal.substr(start, normal.find(' ', start) - start);
}

std::size_t straightQuotes(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

} // namespace

std::optional<std::string> exclusionReason(const DuziMenuItemSnapshot& item)
{
    const auto& path = item.descriptor.path;
    if (path.size() < 2) return "not in a menu";
    std::vector<std::string> normal;
    normal.reserve(path.size());
    for (const auto& title : path) normal.push_back(normalisedMenuTitle(title));
    if (const auto weight = topMenuWeight(normal.front()); weight && *weight <= -100) return "a Window or Help command";
    const std::string& own = normal.back();
    if (own.empty()) return "no title";
    for (const auto& title : path)
        if (title.find("\u201c") != std::string::npos || title.find("\u201d") != std::string::npos || straightQuotes(title) >= 2)
            return "its title names one of the person's own items";
    if (containsUnsafeWord(own)) return "could remove something or belongs to the Mac";
    if (isOneOf(own, systemCommandTitles)) return "a command of macOS itself";
    const auto above = [&](auto&& test) { return std::any_of(normal.begin(), normal.end() - 1, test); };
    if (above([](const std::string& menu) { return isOneOf(menu, systemProvidedMenus); })) return "in a menu macOS provides";
    if (above([](const std::string& menu) { return containsUnsafeWord(menu); }))
        return "in a menu that removes, resets or lists recent things";
    if (above([](const std::string& menu) {
            return isOneOf(menu, skippedMenuTitles) || menu.find("recent") != std::string::npos;
        }))
        return "in a menu of the person's own things";
    if (!item.isEnabled) return "not available right now";
    return std::nullopt;
}

std::int64_t suggestionScore(const DuziMenuCommandDescriptor& descriptor)
{
    const auto& path = descriptor.path;
    if (path.empty()) return 0;
    std::int64_t score = topMenuWeight(normalisedMenuTitle(path.front())).value_or(12);
    std::string joined;
    for (const auto& title : path) {
        if (!joined.empty()) joined += ' ';
        joined += normalisedMenuTitle(title);
    }
    if (const auto keyword = keywordsOf(commandKeywordWeights).firstContained(joined)) score += commandKeywordWeights[*keyword].second;
    if (descriptor.keyChar) score += 10;
    // A shortcut with the primary modifier alone is the easiest to reach.
    if (descriptor.keyModifiers && !(*descriptor.keyModifiers & (shiftFlag | optionFlag | commandFlag))) score += 3;
    const auto n = static_cast<std::int64_t>(path.size());
    if (n > 2) score -= 2 * (n - 2);
    return score;
}

std::string suggestionTitle(const DuziMenuCommandDescriptor& descriptor)
{
    const auto& path = descriptor.path;
    if (path.empty()) return {};
    const std::string own = cleaned(path.back());
    if (path.size() > 2) {
        const std::string parent = cleaned(path[path.size() - 2]);
        const std::string lowerParent = loweredTitle(parent);
        if (isOneOf(lowerParent, genericParentTitles)) {
            if (loweredTitle(own).starts_with(lowerParent)) return own;
            return parent + " " + own;
        }
    }
    return own;
}

std::uint16_t symbolHash(std::string_view text)
{
    std::uint32_t value = 0;
    for (const unsigned char byte : text) value = (value * 31 + byte) % 65536;
    return static_cast<std::uint16_t>(value);
}

std::string suggestionSymbol(std::string_view title, std::string_view availabilityKey)
{
    const std::string normal = normalisedMenuTitle(title);
    for (const auto& [known, symbol] : DuziCommandTables::wellKnownMenuTitles())
        if (loweredTitle(known) == normal) return symbol;
    for (const auto& [word, symbol] : titleWordSymbols)
        if (normal.find(word) != std::string::npos) return std::string(symbol);
    if (auto symbol = DuziCommandTables::symbolForTitle(normal)) return std::move(*symbol);
    const auto& fallbacks = DuziCommandTables::fallbackSymbols;
    return std::string(fallbacks[symbolHash(availabilityKey) % fallbacks.size()]);
}

std::optional<DuziShortcutPair> suggestionShortcut(const DuziMenuCommandDescriptor& descriptor)
{
    if (!descriptor.keyCode) return std::nullopt;
    return DuziShortcutPair{*descriptor.keyCode, descriptor.keyModifiers.value_or(primaryShortcutModifier)};
}

std::vector<DuziSmartSuggestion> smartSuggestions(const DuziMenuSnapshot& snapshot,
                                                  const std::unordered_set<std::string>& excludedKeys,
                                                  const std::set<DuziShortcutPair>& shortcutsInUse,
                                                  const std::unordered_set<std::string>& titlesInUse, std::int64_t limit)
{
    std::vector<DuziSmartSuggestion> chosen;
    if (limit < 1) return chosen;
    struct Candidate {
        const DuziMenuItemSnapshot* item;
        std::size_t position;
        std::int64_t score;
        std::string key;
        std::string title;
        std::string normalTitle;
        std::string kind;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
        const auto& item = snapshot.items[i];
        if (exclusionReason(item)) continue;
        std::string key = item.descriptor.availabilityKey();
        if (excludedKeys.contains(key)) continue;
        std::string title = suggestionTitle(item.descriptor);
        std::string normal = normalisedMenuTitle(title);
        std::string kind = firstWord(title);
        candidates.push_back({&item, i, suggestionScore(item.descriptor), std::move(key), std::move(title), std::move(normal),
                              std::move(kind)});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    auto shortcuts = shortcutsInUse;
    auto titles = titlesInUse;
    std::map<std::string, std::int64_t> kinds;
    std::vector<bool> taken(candidates.size(), false);
    while (static_cast<std::int64_t>(chosen.size()) < limit) {
        std::optional<std::size_t> best;
        std::int64_t bestScore = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (taken[i]) continue;
            const auto& candidate = candidates[i];
            // Sorted by score and penalties only lower it: nothing further down can win this pass.
            if (best && candidate.score <= bestScore) break;
            // Titles and shortcuts in use only grow, so a candidate they rule out stays out.
            if (titles.contains(candidate.normalTitle)) {
                taken[i] = true;
                continue;
            }
            if (const auto shortcut = suggestionShortcut(candidate.item->descriptor); shortcut && shortcuts.contains(*shortcut)) {
                taken[i] = true;
                continue;
            }
            const auto kind = kinds.find(candidate.kind);
            const std::int64_t adjusted = candidate.score - 9 * (kind == kinds.end() ? 0 : kind->second);
            if (!best || adjusted > bestScore) {
                best = i;
                bestScore = adjusted;
            }
        }
        if (!best) break;
        const auto& candidate = candidates[*best];
        taken[*best] = true;
        titles.insert(candidate.normalTitle);
        if (const auto shortcut = suggestionShortcut(candidate.item->descriptor)) shortcuts.insert(*shortcut);
        ++kinds[candidate.kind];
        chosen.push_back({candidate.item->descriptor, candidate.title, suggestionSymbol(candidate.title, candidate.key),
                          candidate.score});
    }
    return chosen;
}

} // namespace vorn
