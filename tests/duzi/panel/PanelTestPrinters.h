#pragma once
// Readable gtest output for the panel's small value types.

#include "duzi/panel/DuziPoint.h"
#include "model/DuziSlotIndex.h"

#include <ostream>

namespace vorn {

inline void PrintTo(const DuziSlotIndex& index, std::ostream* out)
{
    *out << "(layer " << index.layer << ", slot " << index.slot << ")";
}

inline void PrintTo(const DuziPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

} // namespace vorn
