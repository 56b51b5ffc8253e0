/*
 * Maps HID button usages to the program's numbers, one lower, and takes button names from the
 * model.
 */
#include "input/DuziMouseButton.h"

#include "model/DuziMouseButtonName.h"

namespace vorn::DuziMouseButton {

std::string name(std::int64_t button)
{
    return duziMouseButtonName(button);
}

std::optional<std::int64_t> fromHidUsage(std::int64_t usage)
{
    if (usage < 2 || usage > highest + 1) return std::nullopt;
    return usage - 1;
}

} // namespace vorn::DuziMouseButton
