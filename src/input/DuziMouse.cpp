/*
 * Builds the settings text, adding the button count only from two up.
 */
#include "input/DuziMouse.h"

namespace vorn {

std::string DuziMouse::summary() const
{
    if (!buttonCount || *buttonCount < 2) return name;
    return name + ", " + std::to_string(*buttonCount) + " buttons";
}

} // namespace vorn
