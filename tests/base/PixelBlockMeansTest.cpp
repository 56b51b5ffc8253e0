// Halving rows of 32-bit pixels gives, byte by byte, the rounded mean of each 2 × 2 block, whatever
// the row's length: the vector steps and the plain tail must agree, and an odd last column repeats.

#include <gtest/gtest.h>

#include "base/PixelBlockMeans.h"

#include <cstdint>
#include <random>
#include <vector>

namespace vorn {
namespace {

std::uint32_t plainMean(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned sum = ((a >> shift) & 0xff) + ((b >> shift) & 0xff) + ((c >> shift) & 0xff) + ((d >> shift) & 0xff);
        out |= ((sum + 2) / 4) << shift;
    }
    return out;
}

TEST(PixelBlockMeans, EachPixelIsTheRoundedMeanOfItsBlockForEveryRowLength)
{
    std::mt19937 random(7);
    for (const int width : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 1040, 1041}) {
        SCOPED_TRACE(width);
        std::vector<std::uint32_t> row0(static_cast<std::size_t>(width)), row1(static_cast<std::size_t>(width));
        for (auto& p : row0) p = static_cast<std::uint32_t>(random());
        for (auto& p : row1) p = static_cast<std::uint32_t>(random());
        row0[0] = 0xffffffffu, row1[0] = 0xffffffffu; // the largest sums must not wrap
        const int count = (width + 1) / 2;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(count) + 1, 0xdeadbeefu);
        halvePixelRows(row0.data(), row1.data(), width, out.data(), count);
        for (int x = 0; x < count; ++x) {
            const int x1 = std::min(2 * x + 1, width - 1);
            ASSERT_EQ(out[static_cast<std::size_t>(x)], plainMean(row0[2 * x], row0[x1], row1[2 * x], row1[x1])) << "pixel " << x;
        }
        EXPECT_EQ(out.back(), 0xdeadbeefu) << "nothing written past the count";
    }
}

TEST(PixelBlockMeans, FewerPixelsThanTheRowHoldsStopAtTheCount)
{
    const std::vector<std::uint32_t> row(20, 0x10203040u);
    std::vector<std::uint32_t> out(10, 0);
    halvePixelRows(row.data(), row.data(), 20, out.data(), 5);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out[static_cast<std::size_t>(x)], x < 5 ? 0x10203040u : 0u) << x;
}

} // namespace
} // namespace vorn
