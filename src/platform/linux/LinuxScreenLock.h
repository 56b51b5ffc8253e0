#pragma once
// Locking the session the ways Linux desktops answer, tried in order until one takes the request:
// the login manager (loginctl lock-session), the screen savers on the session bus (the freedesktop
// name, then GNOME's, Cinnamon's and MATE's own), xdg-screensaver, and the lock commands of the
// desktops that have none of these (xflock4, light-locker, the display manager's dm-tool).
//
// Starting the commands and calling the bus are handed in, so the order and the stopping rule can be
// checked without a desktop; LinuxWorkspace hands in the real ones.

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct ScreenLockAttempt {
    enum class Kind { command, bus };
    Kind kind = Kind::command;
    std::string program;                // command: the program, looked up on the PATH
    std::vector<std::string> arguments; // command: its arguments
    std::string service, path, interface; // bus: where "Lock" is called

    std::string described() const; // "loginctl lock-session", "org.gnome.ScreenSaver Lock"
    friend bool operator==(const ScreenLockAttempt&, const ScreenLockAttempt&) = default;
};

class LinuxScreenLock {
public:
    struct Answer {
        bool locked = false;
        std::string detail; // why not, when known
    };
    using Reply = std::function<void(const Answer&)>;
    // Starts a command and answers once whether it took the request.
    using CommandStarter = std::function<void(const std::string& program, const std::vector<std::string>& arguments, Reply)>;
    // Calls "Lock" on a bus name and answers once; a name nobody owns answers "not locked" at once.
    using BusCaller = std::function<void(const ScreenLockAttempt&, Reply)>;

    static const std::vector<ScreenLockAttempt>& attempts();

    LinuxScreenLock(CommandStarter start, BusCaller call) : start_(std::move(start)), call_(std::move(call)) {}

    // Tries the attempts in order; `done` gets the first success, or the failure of the last one with
    // every attempt's reason joined.
    void lock(Reply done) const;

private:
    CommandStarter start_;
    BusCaller call_;
};

// The real bus caller: the session bus, "Lock" with a time-out of one second, only on names that
// have an owner. Answers on the calling (main) thread.
LinuxScreenLock::BusCaller sessionBusLockCaller();

} // namespace vorn
