#pragma once
// Random whole configurations for round-trip tests and benchmarks. Every value they make is one that
// a stored document can give back unchanged: numbers inside the ranges reading clamps to, rings with
// at least one layer, and no chrome look with the plain glow (reading turns it into the edge light).

#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziLayer.h"
#include "model/DuziMotionSettings.h"

#include <cstddef>
#include <random>

namespace vorn::testing {

DuziAppearance randomAppearance(std::mt19937_64& rng);
DuziAnimation randomAnimation(std::mt19937_64& rng);
DuziDesignTuning randomDesignTuning(std::mt19937_64& rng);
DuziMotionSettings randomMotionSettings(std::mt19937_64& rng);
DuziLayer randomLayer(std::mt19937_64& rng);
DuziGroup randomGroup(std::mt19937_64& rng);
DuziConfiguration randomConfiguration(std::mt19937_64& rng);

// A configuration of `rings` rings of `layers` layers of `slots` random slots each, with random
// settings; the same seed gives the same rings and settings (slot identities may differ).
DuziConfiguration sizedConfiguration(std::size_t rings, std::size_t layers, std::size_t slots, std::uint64_t seed);

} // namespace vorn::testing
