#pragma once
// The tint picker's rules: the swatch's colour for a tint, the nine preset tints, the "Default"
// button, and what a colour picked on the wheel, strip or code reports to the owner, who stores it.

#include "base/Rgba.h"
#include "model/DuziTint.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct DuziTintPickerModel {
    DuziTint selection = DuziTint::white;
    std::string customColor = "#FFFFFF";
    DuziTint defaultTint = DuziTint::white;
    std::function<void(DuziTint)> onSelect;
    // Absent: the popover offers no free colour, only the presets.
    std::function<void(const std::string&)> onCustomColorChange;

    // Every tint but none, graphite and custom, in their order.
    static std::vector<DuziTint> presetTints();
    // The name a preset button reads out: "Default" for none, "Custom" for custom, else the case name.
    static std::string label(DuziTint tint);
    // The swatch: the custom code's colour, the tint's own colour, else (none) the secondary ink.
    Rgba selectedColour(const Rgba& secondary) const;
    bool offersCustom() const { return static_cast<bool>(onCustomColorChange); }
    bool defaultEnabled() const { return selection != defaultTint; }

    // A colour picked in the popover: its code to the owner, then (once) the custom tint chosen.
    void customPicked(const Rgba& colour) const;
    void presetChosen(DuziTint tint) const;
    void defaultChosen() const;
};

} // namespace vorn
