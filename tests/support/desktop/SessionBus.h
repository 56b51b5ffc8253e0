#pragma once
// A private D-Bus session bus for one test desktop, with the accessibility bus activated on it as a
// user's session has it: apps and accessibility clients that are given this session bus's address
// ask it for the accessibility bus (org.a11y.Bus.GetAddress) and so meet on the same one, never on
// the machine's or another test's.

#include "DesktopProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

class SessionBus {
public:
    // Keeps its configuration and socket in `folder`; `environment` is the desktop's, handed on to
    // the services the bus starts. failure() tells why it is not running.
    SessionBus(const std::filesystem::path& folder, const std::vector<std::string>& environment);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool running() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& address() const { return address_; }
    // The accessibility bus that org.a11y.Bus named on this session bus.
    const std::string& accessibilityAddress() const { return accessibilityAddress_; }

private:
    bool start(const std::filesystem::path& folder, const std::vector<std::string>& environment);
    bool activateAccessibility(const std::vector<std::string>& environment);

    std::unique_ptr<DesktopProcess> daemon_;
    std::string address_;
    std::string accessibilityAddress_;
    std::string failure_;
};

// What `dbus-send --print-reply=literal` printed for a string reply, checked: one line of at most
// `maxLength` printable characters without blanks, else empty.
std::string literalStringReply(const std::string& output, std::size_t maxLength = 1024);

} // namespace vorn::test
