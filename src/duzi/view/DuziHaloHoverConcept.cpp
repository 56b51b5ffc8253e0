#include "duzi/view/DuziHaloHoverConcept.h"

#include "base/Json.h"
#include "platform/Defaults.h"

#include <algorithm>

namespace vorn {

int DuziHaloHoverConcept::read(const Defaults* defaults)
{
    if (!defaults) return 0;
    const auto raw = defaults->rawValue(key);
    // Only a stored integer counts: 2.5, "2" or true read as 0.
    if (!raw || !raw->is_number_integer()) return 0;
    const auto value = defaults->integer(key);
    if (!value) return 0;
    if (*value < 0) return -1;
    return static_cast<int>(std::min<std::int64_t>(*value, 4));
}

} // namespace vorn
