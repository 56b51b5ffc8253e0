#pragma once
// Bridges the case-name tables of the model's enumerations to the strict and lenient enum readers of
// base/Json.h, so every stored enumeration is read and written through the same rules.

#include "base/Json.h"
#include "model/DuziCaseNames.h"

namespace vorn {

template <class Enum>
constexpr auto duziEnumTable()
{
    constexpr auto& names = DuziCaseNames<Enum>::names;
    std::array<EnumCase<Enum>, names.size()> table{};
    for (std::size_t i = 0; i < names.size(); ++i) table[i] = EnumCase<Enum>{names[i], static_cast<Enum>(i)};
    return table;
}

template <class Enum>
inline constexpr auto kDuziEnumTable = duziEnumTable<Enum>();

template <class Enum>
Json duziCaseJson(Enum value)
{
    return Json(std::string(duziCaseName(value)));
}

// Missing or null gives the fallback; a name that is no case is an error.
template <class Enum>
Decoded<Enum> readDuziCase(const Json& object, std::string_view key, Enum fallback)
{
    return readEnumOptional(object, key, kDuziEnumTable<Enum>, fallback);
}

// Missing, null or an unknown name gives the fallback; a value that is not text is still an error.
template <class Enum>
Decoded<Enum> readDuziCaseLenient(const Json& object, std::string_view key, Enum fallback)
{
    return readEnumLenient(object, key, kDuziEnumTable<Enum>, fallback);
}

} // namespace vorn
