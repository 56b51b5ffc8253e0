#pragma once
// Choosing a symbol for a ring or a slot: the search over the picker's symbol list, the picker's own
// state (the query and the one report it makes) and the texts of the symbol sheet.

#include "model/DuziSymbolSearch.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The symbols the picker offers, made once per process: the product's mark, the design glyphs, the
// two marks, then the built-in line icons.
const std::vector<std::string>& pickerSymbolNames();

// The names to show for a query, in display order, each once: for a blank query the whole list;
// else the symbol search's hits first, then every listed name that contains the lower-cased,
// trimmed query. Only names in `names` are returned.
std::vector<std::string> symbolSearchMatches(std::string_view query, const std::vector<std::string>& names,
                                             const DuziIconLibrarySearch& search);
// The same over the picker's own list and the icon library.
std::vector<std::string> symbolSearchMatches(std::string_view query);

// The picker shown in a popout: it reports a pick once and then closes, or closes without a pick.
class DuziSymbolPicker {
public:
    static constexpr const char* popoutID = "symbol-picker";

    DuziSymbolPicker(std::string selection, std::function<void(const std::string&)> onPick, std::function<void()> onClose);

    const std::string& selection() const { return selection_; }
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    const std::vector<std::string>& results() const { return results_; }

    // The sheet's report: a name picks it, none cancels. Only the first report counts.
    void finish(const std::optional<std::string>& name);

private:
    std::string selection_;
    std::function<void(const std::string&)> onPick_;
    std::function<void()> onClose_;
    std::string query_;
    std::vector<std::string> results_;
    bool finished_ = false;
};

namespace DuziSymbolSheetTexts {
// "1 symbol", "0 symbols", "12 symbols".
std::string countLine(std::size_t count);
// "Search 612 symbols": the whole list's size, whatever is typed.
std::string searchPrompt(std::size_t total);
} // namespace DuziSymbolSheetTexts

} // namespace vorn
