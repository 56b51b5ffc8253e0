// Fuzz entry for the PNG icon loader's steps on untrusted bytes: checking and normalising must refuse
// or succeed, never crash, and never decode past the pixel bound.
#include "icons/qt/DuziPNGIcon.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    (void)vorn::classifyPNGIcon(bytes);
    (void)vorn::normalisedPNGIcon(bytes); // the second step stands on its own too
    return 0;
}
