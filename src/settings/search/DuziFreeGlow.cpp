#include "settings/search/DuziFreeGlow.h"

#include <algorithm>

namespace vorn {

DuziFreeGlowLook DuziFreeGlow::look(double amount)
{
    const double a = std::clamp(amount, 0.0, 1.0);
    return {0.1 * a, 0.85 * a, 0.28 * a, 4 + 6 * a, 0.97 + 0.03 * a};
}

} // namespace vorn
