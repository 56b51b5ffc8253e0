#pragma once
// The kinds of work the known apps are grouped by. The raw value is the title shown for the group.

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class DuziAppCategory { office, communication, design, development, production, playback, dj };

inline constexpr std::array<DuziAppCategory, 7> allDuziAppCategories{
    DuziAppCategory::office,     DuziAppCategory::communication, DuziAppCategory::design, DuziAppCategory::development,
    DuziAppCategory::production, DuziAppCategory::playback,      DuziAppCategory::dj};

// "Office & productivity", "Communication & collaboration", ...
std::string_view duziAppCategoryTitle(DuziAppCategory category);
// Exactly one of the seven titles; none for anything else (the case names included).
std::optional<DuziAppCategory> duziAppCategoryFromTitle(std::string_view title);

} // namespace vorn
