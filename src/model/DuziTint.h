#pragma once
// The colour of a slot or ring. Stored by case name; `custom` takes its colour from the "#RRGGBB"
// text stored beside it.

#include "base/Rgba.h"
#include "model/DuziCaseNames.h"

#include <optional>
#include <string_view>

namespace vorn {

enum class DuziTint { white, none, blue, purple, pink, red, orange, yellow, green, teal, graphite, custom };

template <>
struct DuziCaseNames<DuziTint> {
    static constexpr std::array<std::string_view, 12> names{"white",  "none",   "blue",  "purple",
                                                            "pink",   "red",    "orange", "yellow",
                                                            "green",  "teal",   "graphite", "custom"};
};

// "Default" for `none`, otherwise the case name with a capital first letter.
std::string_view title(DuziTint tint);

// The tint's own colour (opaque sRGB); none for `none` and for `custom`, whose colour is stored apart.
std::optional<Rgba> color(DuziTint tint);

// The colour a record with this tint and custom colour text shows: the tint's own colour, or for
// `custom` the colour read from the text (unreadable text gives the light-blue fallback).
std::optional<Rgba> tintColor(DuziTint tint, std::string_view tintCustom);

} // namespace vorn
