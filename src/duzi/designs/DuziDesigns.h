#pragma once
// The registry of the designs: one record per DuziThemeKind, looked up by the kind itself, never by
// its position in the enumeration, so adding or reordering designs cannot shift one design's values
// onto another.

#include "duzi/designs/DuziDesign.h"

#include <array>

namespace vorn {

class DuziDesigns {
public:
    using List = std::array<const DuziDesign*, DuziCaseNames<DuziThemeKind>::names.size()>;

    // The record of `design`; a value outside the enumeration (a corrupt cast) gets the original design's.
    static const DuziDesign& of(DuziThemeKind design);
    // Every record, in the enumeration's order.
    static const List& all();
};

} // namespace vorn
