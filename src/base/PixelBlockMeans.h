#pragma once
// Halving a picture of 32-bit pixels: each pixel of the half-size row is the rounded mean of a 2 × 2
// block, byte by byte, so it serves any order of the four components (ARGB words, R, G, B, A bytes, or
// a screen's 0x00RRGGBB). The screen capture and the glass backdrop both shrink pictures this way and
// must agree to the level.

#include <cstdint>

namespace vorn {

// The block means of two rows `width` pixels long into `out`, `count` pixels (at most (width + 1) / 2):
// out[x] = mean of row0[2x], row0[2x + 1], row1[2x], row1[2x + 1], an odd last column repeating itself.
void halvePixelRows(const std::uint32_t* row0, const std::uint32_t* row1, int width, std::uint32_t* out, int count);

} // namespace vorn
