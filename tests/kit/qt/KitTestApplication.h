#pragma once
// The Qt application of the kit's widget tests, made on first use for the platform the environment
// names (offscreen unless a test has started its own X server first).

namespace vorn::test {

void ensureKitApplication();

} // namespace vorn::test
