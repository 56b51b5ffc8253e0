#pragma once
// The shared grain that seat and hub plates tile over themselves: 64 × 64 grey noise from a fixed
// linear congruential sequence, made once (the first caller builds it, others wait) and kept for the
// life of the process. Its content id is fixed, so caches recognise it.

#include "toolkit/layer/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace vorn {

inline constexpr std::uint64_t kDuziGrainContentId = 0x6772'6169'6e36'3401ull;

std::shared_ptr<const PixelBuffer> duziGrainTexture();

} // namespace vorn
