#include "model/DuziSymbolSearch.h"

#include "model/DuziText.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace vorn {
namespace {

struct SpecialMark {
    std::string_view symbol;
    std::initializer_list<std::string_view> keywords;
};

} // namespace

std::vector<std::string> searchSymbols(std::string_view query, const DuziIconLibrarySearch& iconLibrary)
{
    static const std::array<SpecialMark, 3> kMarks{{
        {"circle.grid.cross.fill", {"vorn", "duzi", "logo"}},
        {"adobe.mark", {"adobe", "creative cloud"}},
        {"vorn.zarariruz", {"clean", "keys", "keyboard lock", "wipe"}},
    }};
    const std::string needle = duzi_text::lowerCased(duzi_text::trimmed(query, true));
    if (needle.empty()) return {};

    std::vector<std::string> names;
    const auto add = [&names](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    for (const auto& mark : kMarks) {
        const bool matches = std::any_of(mark.keywords.begin(), mark.keywords.end(), [&](std::string_view keyword) {
            return keyword.find(needle) != std::string_view::npos || needle.find(keyword) != std::string::npos;
        });
        if (matches) add(mark.symbol);
    }
    if (iconLibrary)
        for (const auto& name : iconLibrary(needle)) add(name);
    return names;
}

} // namespace vorn
