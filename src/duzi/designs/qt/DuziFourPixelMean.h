#pragma once
// The rounded mean of a 2 × 2 block of 8-bit, four-component pixels, worked on all four components at
// once: each pixel is spread into 16-bit lanes, four of them add up without overflow, and the sum is
// packed again. The components keep their order, whatever it is.

#include <cstdint>

namespace vorn {

inline std::uint64_t duziSpreadPixel(std::uint32_t p)
{
    const std::uint64_t v = p;
    return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
}

// The mean of four spread pixels, halves rounded up, packed again.
inline std::uint32_t duziMeanOfFour(std::uint64_t sum)
{
    sum = ((sum + 0x0002'0002'0002'0002ull) >> 2) & 0x00ff'00ff'00ff'00ffull;
    return static_cast<std::uint32_t>((sum & 0xff) | ((sum >> 8) & 0xff00) | ((sum >> 16) & 0xff0000) | ((sum >> 24) & 0xff000000));
}

} // namespace vorn
