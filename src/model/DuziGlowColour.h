#pragma once
// The colour of a light (the slot light, the light that follows the pointer).

#include "model/DuziCaseNames.h"
#include "model/DuziTint.h"

#include <optional>

namespace vorn {

enum class DuziGlowColour { slot, ink, white, blue, purple, pink, red, orange, yellow, green, teal, custom };

template <>
struct DuziCaseNames<DuziGlowColour> {
    static constexpr std::array<std::string_view, 12> names{
        "slot", "ink", "white", "blue", "purple", "pink", "red", "orange", "yellow", "green", "teal", "custom"};
};

constexpr std::string_view title(DuziGlowColour colour)
{
    constexpr std::array<std::string_view, 12> titles{"The slot's own", "Plain light", "White", "Blue",
                                                      "Purple", "Pink", "Red", "Orange", "Yellow",
                                                      "Green", "Teal", "Custom…"};
    return titles[static_cast<std::size_t>(colour)];
}

// The slot colour that gives the light its colour; none for the slot's own colour and for `custom`,
// whose colour is the text stored beside it.
constexpr std::optional<DuziTint> tint(DuziGlowColour colour)
{
    switch (colour) {
    case DuziGlowColour::slot:
    case DuziGlowColour::custom:
        return std::nullopt;
    case DuziGlowColour::ink: return DuziTint::none;
    case DuziGlowColour::white: return DuziTint::white;
    case DuziGlowColour::blue: return DuziTint::blue;
    case DuziGlowColour::purple: return DuziTint::purple;
    case DuziGlowColour::pink: return DuziTint::pink;
    case DuziGlowColour::red: return DuziTint::red;
    case DuziGlowColour::orange: return DuziTint::orange;
    case DuziGlowColour::yellow: return DuziTint::yellow;
    case DuziGlowColour::green: return DuziTint::green;
    case DuziGlowColour::teal: return DuziTint::teal;
    }
    return std::nullopt;
}

} // namespace vorn
