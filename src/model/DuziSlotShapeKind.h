#pragma once
// The shape of a slot's seat. Read strictly: a name that is no case is an error.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziSlotShapeKind { sector, pebble, capsule, teardrop, lozenge, bare };

template <>
struct DuziCaseNames<DuziSlotShapeKind> {
    static constexpr std::array<std::string_view, 6> names{"sector", "pebble", "capsule", "teardrop", "lozenge", "bare"};
};

} // namespace vorn
