#pragma once
// The eight design records, one defined in each design's own file; only the registry calls these.

#include "duzi/designs/DuziDesign.h"

namespace vorn::designs {

const DuziDesign& original();
const DuziDesign& chrome();
const DuziDesign& obsidian();
const DuziDesign& ceramic();
const DuziDesign& halo();
const DuziDesign& console();
const DuziDesign& dial();
const DuziDesign& solaris();

} // namespace vorn::designs
