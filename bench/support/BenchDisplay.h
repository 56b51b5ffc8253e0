#pragma once
// The X display a benchmark runs on: the caller's ($DISPLAY) or, without one, a private Xvfb that
// lives as long as this object, so a benchmark that needs a display runs anywhere. A program using it
// compiles tests/platform/x11/XvfbServer.cpp and has that folder on its include path.
#include "XvfbServer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace vorn::bench {

class BenchDisplay {
public:
    BenchDisplay()
    {
        if (!std::getenv("DISPLAY")) server_ = std::make_unique<test::XvfbServer>();
    }

    // False when the private server was needed and did not start.
    bool ready() const { return !server_ || server_->running(); }
    // The private server's name (":N"), or empty for the caller's display: as X11Connection::open takes it.
    std::string name() const { return server_ ? server_->displayName() : std::string(); }

private:
    std::unique_ptr<test::XvfbServer> server_;
};

} // namespace vorn::bench
