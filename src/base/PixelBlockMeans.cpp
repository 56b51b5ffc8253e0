#include "base/PixelBlockMeans.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// A pixel's four 8-bit components spread into 16-bit lanes, so four pixels add up in one sum.
inline std::uint64_t spread(std::uint32_t p)
{
    const std::uint64_t v = p;
    return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
}

// The rounded mean of four spread pixels, packed again.
inline std::uint32_t meanOfFour(std::uint64_t sum)
{
    sum = ((sum + 0x0002'0002'0002'0002ull) >> 2) & 0x00ff'00ff'00ff'00ffull;
    return static_cast<std::uint32_t>((sum & 0xff) | ((sum >> 8) & 0xff00) | ((sum >> 16) & 0xff0000) | ((sum >> 24) & 0xff000000));
}

} // namespace

void halvePixelRows(const std::uint32_t* row0, const std::uint32_t* row1, int width, std::uint32_t* out, int count)
{
    int x = 0;
#ifdef __SSE2__
    // Four means a step, the same sums in 16-bit lanes, while every block's two columns lie in the row.
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    const auto twoMeans = [&](int at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + at));
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));   // columns 0 and 1
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)); // columns 2 and 3
        const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
        return _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
    };
    for (; x + 4 <= count && 2 * x + 8 <= width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(twoMeans(2 * x), twoMeans(2 * x + 4)));
#endif
    for (; x < count; ++x) {
        const int x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
        out[x] = meanOfFour(spread(row0[x0]) + spread(row0[x1]) + spread(row1[x0]) + spread(row1[x1]));
    }
}

} // namespace vorn
