#include "settings/colour/DuziTintPickerModel.h"

#include "base/HexColour.h"

namespace vorn {

std::vector<DuziTint> DuziTintPickerModel::presetTints()
{
    std::vector<DuziTint> out;
    for (std::size_t i = 0; i < DuziCaseNames<DuziTint>::names.size(); ++i) {
        const auto tint = static_cast<DuziTint>(i);
        if (tint != DuziTint::none && tint != DuziTint::graphite && tint != DuziTint::custom) out.push_back(tint);
    }
    return out;
}

std::string DuziTintPickerModel::label(DuziTint tint)
{
    if (tint == DuziTint::custom) return "Custom";
    return std::string(title(tint));
}

Rgba DuziTintPickerModel::selectedColour(const Rgba& secondary) const
{
    if (selection == DuziTint::custom) return colourFromHex(customColor);
    if (const std::optional<Rgba> own = color(selection)) return *own;
    return {secondary.red, secondary.green, secondary.blue, 0.3};
}

void DuziTintPickerModel::customPicked(const Rgba& colour) const
{
    if (!onCustomColorChange) return;
    onCustomColorChange(hexColour(colour));
    if (selection != DuziTint::custom && onSelect) onSelect(DuziTint::custom);
}

void DuziTintPickerModel::presetChosen(DuziTint tint) const
{
    if (onSelect) onSelect(tint);
}

void DuziTintPickerModel::defaultChosen() const
{
    if (onSelect) onSelect(defaultTint);
}

} // namespace vorn
