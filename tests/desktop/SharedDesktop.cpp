#include "SharedDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

namespace {

std::unique_ptr<TestDesktop> shared;

// Ends the desktop after the last case, while the test program can still say what went wrong,
// rather than among the program's static objects at exit.
class SharedDesktopEnd : public ::testing::Environment {
public:
    void TearDown() override { shared.reset(); }
};

[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment(new SharedDesktopEnd);

} // namespace

TestDesktop& sharedDesktop()
{
    if (!shared) shared = std::make_unique<TestDesktop>(TestDesktopOptions{.name = "shared", .compositor = true, .tray = true});
    return *shared;
}

} // namespace vorn::test
