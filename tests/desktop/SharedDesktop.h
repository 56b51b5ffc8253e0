#pragma once
// The desktop that the cases which leave it as they found it share: a user's, with openbox, the
// picture, a tray and a compositor. Made when first asked for, ended after the last case.

#include "TestDesktop.h"

namespace vorn::test {

TestDesktop& sharedDesktop();

} // namespace vorn::test
