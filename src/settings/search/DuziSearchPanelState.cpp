#include "settings/search/DuziSearchPanelState.h"

#include "settings/search/DuziSettingsSearchIndex.h"

#include <utf8proc.h>

#include <algorithm>

namespace vorn {

const std::vector<DuziSettingsSearchItem>& DuziSearchPanelState::shownItems() const
{
    return query_.empty() ? searchSuggestions() : results_;
}

void DuziSearchPanelState::setQuery(const std::string& text)
{
    if (text == query_) return;
    query_ = text;
    selection_ = 0;
    if (text.empty()) {
        results_.clear();
        return;
    }
    results_ = DuziSettingsSearchIndex::search(text);
    if (results_.size() > kMaxResults) results_.resize(kMaxResults);
}

void DuziSearchPanelState::move(int delta)
{
    const int count = static_cast<int>(shownItems().size());
    if (count == 0) return;
    scrollsToSelection_ = true;
    selection_ = std::clamp(selection_ + delta, 0, count - 1);
}

void DuziSearchPanelState::openSelected()
{
    const auto& items = shownItems();
    if (selection_ < 0 || selection_ >= static_cast<int>(items.size())) return;
    const DuziSettingsSearchItem item = items[static_cast<std::size_t>(selection_)];
    if (outward_.requestJump) outward_.requestJump(item);
    if (outward_.setPage) outward_.setPage(item.page);
    setQuery("");
    wantsFocus_ = false;
    if (outward_.dismiss) outward_.dismiss();
}

void DuziSearchPanelState::escape()
{
    if (!query_.empty()) {
        setQuery("");
        return;
    }
    wantsFocus_ = false;
    if (outward_.dismiss) outward_.dismiss();
}

void DuziSearchPanelState::pointerEntered(int row)
{
    scrollsToSelection_ = false;
    selection_ = row;
}

void DuziSearchPanelState::clicked(int row)
{
    selection_ = row;
    openSelected();
}

std::optional<std::string> DuziSearchPanelState::resultCount() const
{
    if (query_.empty()) return std::nullopt;
    if (results_.size() == 1) return std::string("1 result");
    return std::to_string(results_.size()) + " results";
}

std::optional<std::string> DuziSearchPanelState::noMatchLine() const
{
    if (query_.empty() || !results_.empty()) return std::nullopt;
    return "No settings match \u201C" + query_ + "\u201D";
}

std::optional<std::pair<std::size_t, std::size_t>> searchTitleHighlight(const std::string& title,
                                                                        const std::string& query)
{
    if (query.empty()) return std::nullopt;
    const std::string needle = DuziSettingsSearchIndex::fold(query);
    if (needle.empty()) return std::nullopt;
    // Fold the title one character at a time, remembering where each folded piece came from, so a
    // match in the folded text maps back onto the title's own bytes.
    std::string folded;
    std::vector<std::size_t> origin; // byte of the title each folded byte came from
    std::size_t at = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(title.data());
    while (at < title.size()) {
        utf8proc_int32_t code = 0;
        auto step = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(title.size() - at), &code);
        if (step <= 0) step = 1;
        // A base letter and the marks that follow it fold as one piece.
        std::size_t end = at + static_cast<std::size_t>(step);
        while (end < title.size()) {
            utf8proc_int32_t next = 0;
            const auto nextStep = utf8proc_iterate(bytes + end, static_cast<utf8proc_ssize_t>(title.size() - end), &next);
            if (nextStep <= 0) break;
            const auto category = utf8proc_category(next);
            if (category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_MC && category != UTF8PROC_CATEGORY_ME)
                break;
            end += static_cast<std::size_t>(nextStep);
        }
        const std::string piece = DuziSettingsSearchIndex::fold(std::string_view(title).substr(at, end - at));
        folded += piece;
        origin.insert(origin.end(), piece.size(), at);
        at = end;
    }
    origin.push_back(title.size());
    const std::size_t found = folded.find(needle);
    if (found == std::string::npos) return std::nullopt;
    const std::size_t start = origin[found];
    const std::size_t lastFolded = found + needle.size();
    std::size_t stop = title.size();
    if (lastFolded < folded.size()) stop = origin[lastFolded];
    return std::make_pair(start, stop);
}

} // namespace vorn
