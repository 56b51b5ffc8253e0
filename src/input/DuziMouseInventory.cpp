/*
 * Composes the one-line description of a device's declared buttons and extra controls.
 */
#include "input/DuziMouseInventory.h"

#include "input/DuziMouseButton.h"

namespace vorn {

std::string DuziMouseInventory::summary() const
{
    std::string text = name + ": ";
    if (standardButtons.empty()) {
        text += "no extra buttons declared";
    } else {
        // The list leaves out the left button, so one is added: buttons 1, 2 and 3 read as "4
        // buttons declared".
        text += std::to_string(standardButtons.size() + 1) + " buttons declared (";
        for (std::size_t i = 0; i < standardButtons.size(); ++i) {
            if (i > 0) text += ", ";
            text += DuziMouseButton::name(standardButtons[i]);
        }
        text += " beyond the left)";
    }
    if (!extraControls.empty()) {
        text += ", " + std::to_string(extraControls.size()) + " extra control";
        if (extraControls.size() != 1) text += "s";
    }
    return text;
}

} // namespace vorn
