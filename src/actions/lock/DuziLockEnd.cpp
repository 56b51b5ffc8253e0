/*
 * Maps each reason for ending the lock to the fixed wording used in the log. The views point at
 * string literals, so callers may keep them.
 */
#include "actions/lock/DuziLockEnd.h"

namespace vorn {

std::string_view duziLockEndText(DuziLockEnd end)
{
    switch (end) {
    case DuziLockEnd::systemSleep: return "the computer went to sleep";
    case DuziLockEnd::displaysSleep: return "the displays went to sleep";
    case DuziLockEnd::sessionInactive: return "the user session was left";
    case DuziLockEnd::screenLocked: return "the screen was locked";
    case DuziLockEnd::screenSaver: return "the screen saver started";
    case DuziLockEnd::accessibilityRevoked: return "Accessibility was withdrawn";
    case DuziLockEnd::tapFailed: return "the keyboard tap stopped working";
    case DuziLockEnd::cardUnreachable: return "the card is not on any screen";
    case DuziLockEnd::noPointingDevice: return "no pointing device is left to click Unlock with";
    case DuziLockEnd::noScreens: return "there is no screen";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new reason lacks its text.
    return "an unknown reason";
}

} // namespace vorn
