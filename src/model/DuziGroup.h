#pragma once
// One ring: its identity and name, its symbol and colour, its layers of slots, an optional look of its
// own, and what opens it in each trigger role (automatic; global, which always opens this ring; app,
// which opens the front app's ring). Routing of the roles belongs to the trigger claims; this record
// only stores them.

#include "base/Rgba.h"
#include "base/Uuid.h"
#include "model/DuziAppearance.h"
#include "model/DuziHIDSignature.h"
#include "model/DuziKeystroke.h"
#include "model/DuziLayer.h"
#include "model/DuziTint.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziGroup {
    static constexpr std::string_view defaultSymbol = "circle.grid.cross.fill";
    static constexpr std::string_view defaultTintCustom = "#7AA2FF";
    // A ring read without layers gets one layer of this many placeholders.
    static constexpr std::size_t defaultSlotCount = 8;

    Uuid id;
    std::string name;
    std::string symbol = std::string(defaultSymbol);
    DuziTint tint = DuziTint::white;
    std::string tintCustom = std::string(defaultTintCustom);
    std::vector<DuziLayer> layers;
    std::optional<DuziAppearance> appearanceOverride; // absent: the configuration's appearance
    bool hasShortcut = true;
    std::optional<std::int64_t> mouseButton;
    std::optional<DuziHIDSignature> hidButton;
    std::optional<DuziKeystroke> keystroke;
    std::optional<DuziKeystroke> globalKeystroke;
    std::optional<DuziKeystroke> appKeystroke;
    std::optional<std::int64_t> appMouseButton;
    std::optional<DuziHIDSignature> appHidButton;
    std::optional<std::int64_t> globalMouseButton;
    std::optional<DuziHIDSignature> globalHidButton;
    bool symbolIsUserChosen = false;
    std::optional<std::int64_t> identityPosition; // 1 to 8 for a ring of its own; others are ignored

    // The ring's colour: the tint's own, the custom colour for `custom`, none for `none`.
    std::optional<Rgba> tintColor() const { return vorn::tintColor(tint, tintCustom); }
    // The ring opens with a shortcut it does not store itself.
    bool usesHostShortcut() const { return hasShortcut && !keystroke; }
    // "duzi-" and the first eight hexadecimal digits of the id, lower case.
    std::string shortcutID() const;
    // Slots over all layers that are not placeholders.
    std::size_t configuredCount() const;

    friend bool operator==(const DuziGroup&, const DuziGroup&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziGroup> {
    std::size_t operator()(const vorn::DuziGroup& group) const noexcept;
};
