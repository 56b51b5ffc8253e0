#pragma once
// The settings window as the delegate drives it.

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
};

} // namespace vorn
