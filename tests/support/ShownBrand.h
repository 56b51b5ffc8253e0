#pragma once

#include "model/DuziBrand.h"

namespace vorn::test {

// The tests read texts with the brand name users see; it is set once, before any test runs.
inline const bool brandSet = (DuziBrand::name = "Vorn", true);

} // namespace vorn::test
