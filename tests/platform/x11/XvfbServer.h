#pragma once
// A private X server for one test: Xvfb on a display number it picks itself (-displayfd), so
// tests can run side by side. The server is ended when the object goes, and, should the test
// process die first, by the kernel (parent-death signal), so no server outlives its test.

#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace vorn::test {

class XvfbServer {
public:
    XvfbServer();
    // With these screen arguments instead of one 1024 × 768 screen (for instance two screens joined
    // by Xinerama: {"+xinerama", "-screen", "0", "800x600x24", "-screen", "1", "640x480x24"}).
    explicit XvfbServer(const std::vector<std::string>& screenArguments);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& displayName() const { return name_; } // ":N"
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
};

// Runs the Qt event loop (made on first use) until `done` holds or `timeoutMs` has passed.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
void pumpFor(int milliseconds);
void ensureCoreApplication();

} // namespace vorn::test
