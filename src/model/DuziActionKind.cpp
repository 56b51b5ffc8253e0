#include "model/DuziActionKind.h"

namespace vorn {
namespace {

struct KindTexts {
    std::string_view title;
    std::string_view defaultIcon;
    std::string_view pickerSymbol;
};

// In the order of the enumeration.
constexpr std::array<KindTexts, 10> kTexts{{
    {"Empty", "circle.dashed", "circle.dashed"},
    {"App", "lc.app-window", "app.badge"},
    {"File/Folder", "lc.folder", "folder"},
    {"Link", "lc.globe", "link"},
    {"Shortcut", "lc.command", "command"},
    {"Action", "lc.zap", "bolt"},
    {"Text", "lc.text-quote", "text.cursor"},
    {"Group", "circle.grid.cross.fill", "circle.grid.cross"},
    {"Zarar Iruz", "vorn.zarariruz", "vorn.zarariruz"},
    {"Lock Screen", "lc.lock", "lock"},
}};

const KindTexts& textsOf(DuziActionKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return kTexts[index < kTexts.size() ? index : 0];
}

} // namespace

std::string_view title(DuziActionKind kind) { return textsOf(kind).title; }
std::string_view defaultIconSymbol(DuziActionKind kind) { return textsOf(kind).defaultIcon; }
std::string_view pickerSymbol(DuziActionKind kind) { return textsOf(kind).pickerSymbol; }

} // namespace vorn
