#pragma once
// Why a keyboard lock ended by itself; the text is what the log line says.

#include <string_view>

namespace vorn {

enum class DuziLockEnd {
    systemSleep,
    displaysSleep,
    sessionInactive,
    screenLocked,
    screenSaver,
    accessibilityRevoked,
    tapFailed,
    cardUnreachable,
    noPointingDevice,
    noScreens,
};

std::string_view duziLockEndText(DuziLockEnd end);

} // namespace vorn
