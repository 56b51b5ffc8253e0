#pragma once
// Stored enumerations are written by case name. Each enumeration specialises DuziCaseNames with its
// names in declaration order (the enumerators count up from 0), which gives it allCases, the name of
// a case and the exact, case-sensitive lookup of a name (strict, or lenient with the first case for
// an unknown name) in one place instead of a switch per type.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vorn {

template <class Enum>
struct DuziCaseNames; // specialised next to each enumeration: static constexpr std::array<std::string_view, N> names

template <class Enum>
constexpr auto duziAllCases()
{
    constexpr auto& names = DuziCaseNames<Enum>::names;
    std::array<Enum, names.size()> cases{};
    for (std::size_t i = 0; i < names.size(); ++i) cases[i] = static_cast<Enum>(i);
    return cases;
}

template <class Enum>
constexpr std::string_view duziCaseName(Enum value)
{
    const auto index = static_cast<std::size_t>(value);
    constexpr auto& names = DuziCaseNames<Enum>::names;
    return index < names.size() ? names[index] : std::string_view{};
}

template <class Enum>
constexpr std::optional<Enum> duziCaseNamed(std::string_view name)
{
    constexpr auto& names = DuziCaseNames<Enum>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

// The lenient reading of a stored name: an unknown name (written by a newer or an older program, or
// by hand) is the first case, which every enumeration read this way declares as its default.
template <class Enum>
constexpr Enum duziCaseLenient(std::string_view name)
{
    return duziCaseNamed<Enum>(name).value_or(static_cast<Enum>(0));
}

} // namespace vorn
