#pragma once
// The material over the ring body. Not stored: it is derived from the appearance's two glass flags.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziGlassKind { none, frost, liquid };

template <>
struct DuziCaseNames<DuziGlassKind> {
    static constexpr std::array<std::string_view, 3> names{"none", "frost", "liquid"};
};

constexpr std::string_view title(DuziGlassKind kind)
{
    constexpr std::array<std::string_view, 3> titles{"Plain", "Frost Glass", "Liquid Glass"};
    return titles[static_cast<std::size_t>(kind)];
}

constexpr std::string_view caption(DuziGlassKind kind)
{
    constexpr std::array<std::string_view, 3> captions{
        "The look's own material, nothing over it.",
        "A frosted, veiled piece. The material this app first shipped with.",
        "Clear, refractive glass, closer to the real thing."};
    return captions[static_cast<std::size_t>(kind)];
}

} // namespace vorn
