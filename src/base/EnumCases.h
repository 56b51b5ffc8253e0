#pragma once
// Tables of enumeration cases and their stored names, read and written the same way everywhere
// (base/Json.h reads them from documents; other code only names them).

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorn {

// ---- Enumerations stored by case name ----
//
//   enum class Side { left, right };
//   inline constexpr EnumCase<Side> kSideNames[] = {{"left", Side::left}, {"right", Side::right}};
//   Decoded<Side> side = readEnum(object, "side", kSideNames);
//   json["side"] = enumName(kSideNames, Side::right);
// A table is any range of EnumCase (a C array, std::array, std::vector, std::span).

template <class E>
struct EnumCase {
    std::string_view name;
    E value;
};

template <class Table>
using EnumOf = std::remove_cvref_t<decltype(std::begin(std::declval<const Table&>())->value)>;

template <class Table>
std::optional<EnumOf<Table>> enumFromName(const Table& table, std::string_view name)
{
    for (const auto& entry : table)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The stored name of a value; empty when the table does not list it.
template <class Table>
std::string_view enumName(const Table& table, EnumOf<Table> value)
{
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}

} // namespace vorn
