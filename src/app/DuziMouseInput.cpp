/*
 * Folds both spellings of a mouse button into one, and words inputs for display.
 */
#include "app/DuziMouseInput.h"

#include "model/DuziMouseButtonName.h"

namespace vorn {

DuziMouseInput DuziMouseInput::physicalButton() const
{
    // Usage 4 gives button 3, while usage 1 stays a device input.
    if (kind == Kind::device && device.usagePage == hidButtonPage && device.usage >= 2 && device.usage <= 32)
        return standard(device.usage - 1);
    return *this;
}

std::string DuziMouseInput::title() const
{
    if (kind == Kind::button) return duziMouseButtonName(button);
    return device.displayName() + " \u00B7 " + device.deviceName;
}

} // namespace vorn
