#pragma once
// The settings window: made when the settings are first asked for, brought forward when asked again,
// taken apart completely when it closes (its state, its view tree, then itself once the teardown has
// run), and made afresh the next time. A top-level window titled with the brand, with the window
// manager's decorations; the root view fills its client area.

#include "settings/root/qt/DuziSettingsHostedViews.h"


#include <QImage>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class Defaults;
class DuziLog;
class DuziSettingsController;
class DuziSettingsWindowController;
class DuziSetupFlows;
class PointerQuery;
class Scheduler;
class SystemAppearance;
class VornInterface;

struct DuziSettingsWindowServices {
    DuziSettingsController& controller;
    Defaults& defaults;
    Scheduler& scheduler;
    VornInterface& interface;
    SystemAppearance& systemAppearance;
    DuziLog& log;
    DuziSetupFlows& setup;
    DuziSettingsHostedViews& hosted;
    std::optional<std::string> shortVersion;
    // The window closed (after its teardown).
    std::function<void()> onClose;
    std::function<void(double seconds)> scheduleMemoryRelief;
    // The About page's background check.
    std::function<void(double interval)> refreshUpdatesIfDue;
    std::function<void()> openSupportPage;
    std::function<bool()> screenCaptureGranted = [] { return true; };
    // What the display reports held, for Caps Lock: with it on, Control and a letter is typed text, not
    // an edit command. None where no display can be asked.
    PointerQuery* heldKeys = nullptr;
    // Ctrl+Q: the program quits for real. None: the key does nothing.
    std::function<void()> quit;
    // An app's icon from where the app lies; none: the edited app ring's tab shows the ring's symbol.
    std::function<QImage(const std::string& path)> appIcon;
};

class DuziSettingsWindow {
public:
    explicit DuziSettingsWindow(DuziSettingsWindowServices services);
    ~DuziSettingsWindow();
    DuziSettingsWindow(const DuziSettingsWindow&) = delete;
    DuziSettingsWindow& operator=(const DuziSettingsWindow&) = delete;

    // Builds the window, or brings the one there is forward.
    void show();
    void close();
    bool isOpen() const;
    // Opens the search of the shown window and focuses its field.
    void focusSearch();

    // The open window's controller, none while closed (for tests and the program's wiring).
    DuziSettingsWindowController* current() const;
    DuziSettingsWindowServices& services() { return services_; }

private:
    void closed(DuziSettingsWindowController* controller);

    DuziSettingsWindowServices services_;
    DuziSettingsWindowController* controller_ = nullptr; // owned; deleted after its teardown
    bool open_ = false;
};

} // namespace vorn
