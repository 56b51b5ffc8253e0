#pragma once
// The settings window as the delegate drives it.

#include <string>

namespace vorn {

class DuziSettingsWindowService {
public:
    virtual ~DuziSettingsWindowService() = default;
    // Shows the window, building it the first time, and brings it to the front.
    virtual void show() = 0;
    // Closes it when open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Opens the search over the shown window and puts the keyboard focus into its field.
    virtual void focusSearch() = 0;
    // Tells the user something in the open window (a dialog with one button); false when the window
    // is closed or cannot show it, so the caller says it elsewhere.
    virtual bool inform(const std::string& title, const std::string& message)
    {
        (void)title;
        (void)message;
        return false;
    }
};

} // namespace vorn
