#pragma once
// What an end-to-end case needs from its surroundings: an X server, a tool such as Xvfb or trayer,
// a session bus, the built program. On a developer's machine a case without them skips and says
// why; in a run that promises them (CI, scripts/test) their absence is a fault, since ctest counts a
// skipped case as passed and a missing Xvfb would otherwise turn the whole suite green unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vorn::test {

// CI set to anything, or VORN_REQUIRE_E2E=1.
inline bool endToEndRequired()
{
    const char* ci = std::getenv("CI");
    if (ci && *ci) return true;
    const char* required = std::getenv("VORN_REQUIRE_E2E");
    return required && std::string_view(required) == "1";
}

} // namespace vorn::test

// Ends the test (SetUp or body) when `condition` does not hold: a failure with `reason` where end to
// end is required, a skip with it otherwise. `reason` may be a chain of `<<` operands.
#define VORN_E2E_REQUIRE(condition, reason)                                                                 \
    if (condition) {                                                                                        \
    } else if (::vorn::test::endToEndRequired())                                                           \
        GTEST_FAIL() << reason;                                                                             \
    else                                                                                                    \
        GTEST_SKIP() << reason
