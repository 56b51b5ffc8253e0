#pragma once
// What the rings the program makes by itself take from the desktop they are made on: the app it uses
// for each purpose, and the keys that take a screenshot and show the window overview there. An app
// left unknown keeps its seat as a placeholder, so the rings keep their slot counts on any desktop.

#include "model/DuziKeystroke.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziDesktopApp {
    std::string entryPath; // the desktop entry that starts the app
    std::string name;      // its title in the ring
    friend bool operator==(const DuziDesktopApp&, const DuziDesktopApp&) = default;
};

struct DuziStarterDesktop {
    // Keys in stored form: Print Screen sits on a code no Mac key uses; the Super key is the command key.
    static constexpr DuziKeystroke printKey{108, 0};
    static constexpr DuziKeystroke superKey{55, 0};

    std::optional<DuziDesktopApp> browser, fileManager, settings; // the main ring
    std::optional<DuziDesktopApp> mail, chat, calendar, notes, photos; // the Apps fan
    DuziKeystroke screenshot = printKey;
    DuziKeystroke overview = superKey; // most desktops open their overview with the Super key alone

    friend bool operator==(const DuziStarterDesktop&, const DuziStarterDesktop&) = default;
};

} // namespace vorn
