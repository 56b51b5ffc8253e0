#include "model/DuziTint.h"

#include "base/HexColour.h"

namespace vorn {

std::string_view title(DuziTint tint)
{
    static constexpr std::array<std::string_view, 12> titles{"White", "Default", "Blue",  "Purple",
                                                             "Pink",  "Red",     "Orange", "Yellow",
                                                             "Green", "Teal",    "Graphite", "Custom"};
    const auto index = static_cast<std::size_t>(tint);
    return index < titles.size() ? titles[index] : std::string_view{};
}

std::optional<Rgba> color(DuziTint tint)
{
    switch (tint) {
    case DuziTint::white: return Rgba{1, 1, 1, 1};
    case DuziTint::none: return std::nullopt;
    case DuziTint::blue: return Rgba{0, 15.0 / 255.0, 1, 1};
    case DuziTint::purple: return Rgba{0.62, 0.2, 1, 1};
    case DuziTint::pink: return Rgba{1, 0.22, 0.62, 1};
    case DuziTint::red: return Rgba{1, 0.18, 0.18, 1};
    case DuziTint::orange: return Rgba{1, 0.55, 0, 1};
    case DuziTint::yellow: return Rgba{1, 0.85, 0, 1};
    case DuziTint::green: return Rgba{0.1, 0.85, 0.3, 1};
    case DuziTint::teal: return Rgba{0, 0.85, 0.85, 1};
    case DuziTint::graphite: return Rgba{0.62, 0.62, 0.62, 1};
    case DuziTint::custom: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Rgba> tintColor(DuziTint tint, std::string_view tintCustom)
{
    if (tint == DuziTint::custom) return colourFromHex(tintCustom);
    return color(tint);
}

} // namespace vorn
