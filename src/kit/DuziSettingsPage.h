#pragma once
// The pages of the settings window, in their order. The controller asks the window for one of them
// (requestedSettingsPage); the window's own code lists and names them, and every entry of the settings
// search names the page that holds it.

#include "base/EnumCases.h"

#include <array>
#include <string_view>

namespace vorn {

enum class DuziSettingsPage { rings, appearance, motion, general, about };

inline constexpr EnumCase<DuziSettingsPage> kDuziSettingsPageNames[] = {
    {"rings", DuziSettingsPage::rings},     {"appearance", DuziSettingsPage::appearance},
    {"motion", DuziSettingsPage::motion},   {"general", DuziSettingsPage::general},
    {"about", DuziSettingsPage::about},
};

} // namespace vorn
