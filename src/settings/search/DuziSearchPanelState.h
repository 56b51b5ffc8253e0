#pragma once
// The state and the keyboard and pointer rules of the settings search panel: the typed query, the
// highlighted row, at most 12 results (the suggestions while the query is empty), and what opening a
// row does. The panel widget draws it; the window makes a new panel, so a new state, for every
// opening.

#include "kit/DuziSettingsSearchItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class DuziSearchPanelState {
public:
    static constexpr std::size_t kMaxResults = 12;

    struct Outward {
        std::function<void(const DuziSettingsSearchItem&)> requestJump; // the shared search jump
        std::function<void(DuziSettingsPage)> setPage;                  // the window's page
        std::function<void()> dismiss;                                  // may be empty
    };

    explicit DuziSearchPanelState(Outward outward) : outward_(std::move(outward)) {}

    const std::string& query() const { return query_; }
    int selection() const { return selection_; }
    const std::vector<DuziSettingsSearchItem>& results() const { return results_; }
    bool wantsFocus() const { return wantsFocus_; }
    bool scrollsToSelection() const { return scrollsToSelection_; }
    // Results for a query as typed (blanks count), the suggestions for an empty one.
    const std::vector<DuziSettingsSearchItem>& shownItems() const;

    void setQuery(const std::string& text);
    void moveDown() { move(+1); }
    void moveUp() { move(-1); }
    void openSelected();
    void escape();
    void pointerEntered(int row);
    void clicked(int row);
    void setWantsFocus(bool wants) { wantsFocus_ = wants; }

    // "1 result", "N results"; none while the query is empty.
    std::optional<std::string> resultCount() const;
    // "No settings match “query”" when a query found nothing.
    std::optional<std::string> noMatchLine() const;

private:
    void move(int delta);

    Outward outward_;
    std::string query_;
    int selection_ = 0;
    std::vector<DuziSettingsSearchItem> results_;
    bool wantsFocus_ = false;
    bool scrollsToSelection_ = false;
};

// Where the whole query stands in a title, blind to case and accents, as a byte range of the title;
// none for an empty query or no match.
std::optional<std::pair<std::size_t, std::size_t>> searchTitleHighlight(const std::string& title,
                                                                        const std::string& query);

} // namespace vorn
