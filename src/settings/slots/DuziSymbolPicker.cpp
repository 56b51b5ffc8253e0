/*
 * Finds symbols for a typed query and reports the user's pick. Each new query replaces the
 * picker's results, and finish() ends the picker once, with or without a name.
 */
#include "settings/slots/DuziSymbolPicker.h"

#include "icons/DuziIconLibrary.h"
#include "model/DuziText.h"

#include <unordered_set>
#include <utility>

namespace vorn {

const std::vector<std::string>& pickerSymbolNames()
{
    // Built on first use and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> names = DuziIconLibrary::ringSymbolChoices();
    return names;
}

// With "star" and "star.fill" listed, a search for "sta" that returns "star.fill" and "ghost"
// gives "star.fill", "star": the unlisted name is dropped, and listed names containing the query
// follow the search's own matches.
std::vector<std::string> symbolSearchMatches(std::string_view query, const std::vector<std::string>& names,
                                             const DuziIconLibrarySearch& search)
{
    const std::string q = duzi_text::lowerCased(duzi_text::trimmed(query, true));
    // A blank query offers the whole list in its own order.
    if (q.empty()) return names;
    // The search knows names the list leaves out (a mark without a picture): only listed names are offered.
    const std::unordered_set<std::string_view> listed(names.begin(), names.end());
    std::vector<std::string> result = searchSymbols(q, search);
    std::erase_if(result, [&listed](const std::string& name) { return !listed.contains(name); });
    std::unordered_set<std::string_view> present;
    present.reserve(result.size() + 64);
    // Room for every name up front, so appending never moves the strings the set looks at.
    result.reserve(result.size() + names.size());
    for (const std::string& name : result) present.insert(name);
    for (const std::string& name : names) {
        if (name.find(q) == std::string::npos) continue;
        // The insert fails for a name already in the result, so none is offered twice.
        if (present.insert(name).second) result.push_back(name);
    }
    return result;
}

std::vector<std::string> symbolSearchMatches(std::string_view query)
{
    return symbolSearchMatches(query, pickerSymbolNames(), &DuziIconLibrary::search);
}

DuziSymbolPicker::DuziSymbolPicker(std::string selection, std::function<void(const std::string&)> onPick,
                                   std::function<void()> onClose)
    : selection_(std::move(selection)), onPick_(std::move(onPick)), onClose_(std::move(onClose)),
      results_(symbolSearchMatches(""))
{
}

void DuziSymbolPicker::setQuery(std::string query)
{
    // An unchanged query keeps its results without searching again.
    if (query == query_) return;
    query_ = std::move(query);
    results_ = symbolSearchMatches(query_);
}

void DuziSymbolPicker::finish(const std::optional<std::string>& name)
{
    if (finished_) return;
    // Set before the callbacks, so a finish() called from inside one of them returns at once.
    finished_ = true;
    // No name means the picker closes without a pick.
    if (name && onPick_) onPick_(*name);
    if (onClose_) onClose_();
}

namespace DuziSymbolSheetTexts {

std::string countLine(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " symbol" : " symbols");
}

std::string searchPrompt(std::size_t total)
{
    return "Search " + std::to_string(total) + " symbols";
}

} // namespace DuziSymbolSheetTexts

} // namespace vorn
