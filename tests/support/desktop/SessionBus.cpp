/*
 * Starts a private dbus-daemon in a given folder and gets the address of the accessibility bus
 * through it. Construction runs in two steps: start() writes the configuration and service file,
 * launches the daemon and waits until it answers, then activateAccessibility() asks org.a11y.Bus
 * for its address. Both steps talk to the bus by running dbus-send as a short-lived command, and
 * both leave the reason in failure_ when they give up. The second step needs the address_ set by
 * the first, so it is skipped if that fails.
 */
#include "SessionBus.h"

#include "DesktopWait.h"
#include "RunningVorn.h"

#include <fstream>

namespace vorn::test {

namespace {

const char* const kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// Only the accessibility bus can be activated: other services a user's session would start (a
// settings store, a file-system monitor) would make apps behave differently from one machine to the
// next, and the apps run without them.
std::string busConfiguration(const std::filesystem::path& socket, const std::filesystem::path& services)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" + socket.string() + "</listen>\n"
           "  <servicedir>" + services.string() + "</servicedir>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The reply limit of 5 seconds is below the 6 and 8 seconds the callers give the whole command, so
// dbus-send can report a silent service itself before it is killed.
std::vector<std::string> busCall(const std::string& address, const std::string& destination, const std::string& path,
                                 const std::string& method)
{
    return {"dbus-send", "--bus=" + address, "--print-reply=literal", "--reply-timeout=5000", "--dest=" + destination,
            path, method};
}

} // namespace

// Trims the blanks dbus-send prints around a literal string, so "   unix:path=/tmp/a\n" gives
// "unix:path=/tmp/a". The result is empty for blank output, for text longer than maxLength, and
// for text with a space, control character or non-ASCII byte inside, so an answer of several words
// is refused whole.
std::string literalStringReply(const std::string& output, std::size_t maxLength)
{
    const auto first = output.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    const auto last = output.find_last_not_of(" \t\n");
    std::string text = output.substr(first, last - first + 1);
    if (text.size() > maxLength) return {};
    for (const char c : text)
        if (c <= ' ' || c > '~') return {};
    return text;
}

SessionBus::SessionBus(const std::filesystem::path& folder, const std::vector<std::string>& environment)
{
    if (!start(folder, environment)) return;
    std::vector<std::string> withBus = environment;
    withBus.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    activateAccessibility(withBus);
}

// Releasing daemon_ runs DesktopProcess's destructor, which stops the daemon's process group and
// reaps it.
SessionBus::~SessionBus() = default;

bool SessionBus::start(const std::filesystem::path& folder, const std::vector<std::string>& environment)
{
    // Looked for first, so a missing launcher is named at once instead of showing up later as an
    // activation that timed out.
    if (!std::filesystem::exists(kBusLauncher)) {
        failure_ = std::string("session bus: ") + kBusLauncher + " is missing (install at-spi2-core)";
        return false;
    }
    const auto services = folder / "services";
    std::filesystem::create_directories(services);
    const auto socket = folder / "session-bus";
    const auto configuration = folder / "session-bus.conf";
    if (!writeFile(configuration, busConfiguration(socket, services))
        || !writeFile(services / "org.a11y.Bus.service",
                      std::string("[D-BUS Service]\nName=org.a11y.Bus\nExec=") + kBusLauncher + "\n")) {
        failure_ = "session bus: cannot write its configuration in " + folder.string();
        return false;
    }
    // With --nofork the daemon stays the process that DesktopProcess watches. If it forked away,
    // the parent's exit would read as the daemon's end, and waitForExit() would then kill the
    // group.
    daemon_ = std::make_unique<DesktopProcess>(DesktopProcess::Start{
        {"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + configuration.string()}, environment,
        folder / "session-bus.log"});
    if (!daemon_->started()) {
        failure_ = "session bus: cannot start dbus-daemon";
        return false;
    }
    address_ = "unix:path=" + socket.string();
    const auto ping = busCall(address_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId");
    // A started process may not be listening yet, so the bus counts as up only once a call is
    // answered. Testing running() first avoids launching dbus-send for a daemon that has already
    // ended.
    const bool answered = waitFor([&] {
        return daemon_->running() && runCommand(ping, environment, std::chrono::seconds(6)).succeeded();
    }, kServiceStart, std::chrono::milliseconds(50));
    if (!answered) {
        failure_ = "session bus: dbus-daemon did not answer within " + describe(kServiceStart) + " (see "
                 + daemon_->output().string() + ")";
        return false;
    }
    return true;
}

bool SessionBus::activateAccessibility(const std::vector<std::string>& environment)
{
    const auto ask = busCall(address_, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress");
    std::string lastOutput;
    // The call itself makes the daemon start the launcher, through the service file written in
    // start().
    const bool named = waitFor([&] {
        const CommandResult result = runCommand(ask, environment, std::chrono::seconds(8));
        // Kept before the success check, because a failed dbus-send leaves its error text here for
        // the message below.
        lastOutput = result.output.substr(0, 300);
        if (!result.succeeded()) return false;
        accessibilityAddress_ = literalStringReply(result.output);
        return accessibilityAddress_.starts_with("unix:");
    }, kServiceStart, std::chrono::milliseconds(100));
    if (!named) {
        // The last try may have stored a reply without the "unix:" prefix, which must not pass for
        // an address.
        accessibilityAddress_.clear();
        failure_ = "session bus: org.a11y.Bus named no accessibility bus within " + describe(kServiceStart)
                 + " (last answer: " + lastOutput + ")";
    }
    return named;
}

} // namespace vorn::test
