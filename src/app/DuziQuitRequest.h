#pragma once
// A request to end the program, and where it came from. Only some requests end it; the others close
// the settings window and leave the program in the tray.

namespace vorn {

struct DuziQuitRequest {
    // The system ends the program: a termination, interrupt or hang-up signal, or the session
    // manager ending the session (logging out, restarting, shutting down).
    bool fromSystem = false;

    friend bool operator==(const DuziQuitRequest&, const DuziQuitRequest&) = default;
};

} // namespace vorn
