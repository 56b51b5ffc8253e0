// The synthesised sounds: their lengths, levels, fades, seeds and the character of each material.

#include <gtest/gtest.h>

#include "sound/DuziSoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace vorn {
namespace {

double duration(DuziSoundEvent event)
{
    constexpr double durations[] = {1.0, 0.16, 0.55, 0.55, 0.4, 0.35, 0.6};
    return durations[static_cast<int>(event)];
}

struct Room {
    double room, size;
};

Room roomOf(DuziThemeKind design)
{
    constexpr Room rooms[] = {{0.34, 1.0}, {0.36, 1.1}, {0.2, 0.9}, {0.12, 0.8},
                              {0.45, 1.3}, {0.22, 1.0}, {0.08, 0.7}, {0.34, 1.0}};
    return rooms[static_cast<int>(design)];
}

float peakOf(const DuziSoundSamples& x, std::size_t from, std::size_t to)
{
    float peak = 0;
    for (std::size_t j = from; j < to; ++j) peak = std::max(peak, std::fabs(x[j]));
    return peak;
}

// Every design, event and variant: the length, the silent first sample, the levelled peak where no
// fade reaches, the last sample on the 40 ms fade-out, and nothing that is not a finite sample.
TEST(DuziSoundSynthesis, EverySoundHasItsLengthLevelAndFades)
{
    for (const DuziThemeKind design : duziAllCases<DuziThemeKind>())
        for (const DuziSoundEvent event : {DuziSoundEvent::open, DuziSoundEvent::hover, DuziSoundEvent::select,
                                           DuziSoundEvent::close, DuziSoundEvent::fan, DuziSoundEvent::back,
                                           DuziSoundEvent::error})
            for (int variant = 0; variant < 3; ++variant) {
                SCOPED_TRACE(duziSoundKey(design, event, variant));
                const DuziSoundSamples x = duziSynthesise(event, design, variant);
                const Room room = roomOf(design);
                const auto n = static_cast<std::size_t>((duration(event) + room.room * 0.25 * room.size) * 44100);
                ASSERT_EQ(x.size(), n);
                EXPECT_EQ(x.front(), 0.0f);
                EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float s) { return std::isfinite(s); }));
                const double target = event == DuziSoundEvent::hover ? 0.3 : 0.55;
                // The fades only lower samples: the peak lies between them unless it sits in a fade.
                EXPECT_LE(peakOf(x, 0, n), target + 1e-6);
                EXPECT_NEAR(peakOf(x, 35, n - 1764), target, 1e-5);
                // The last sample is a 1764th of its unfaded value: far below the peak.
                EXPECT_LE(std::fabs(x.back()), target / 1764 + 1e-7);
            }
}

TEST(DuziSoundSynthesis, DialErrorLengthAndSecondStrike)
{
    const DuziSoundSamples x = duziSynthesise(DuziSoundEvent::error, DuziThemeKind::dial, 0);
    ASSERT_EQ(x.size(), 27077u);
    EXPECT_EQ(duziSynthesisedLength(DuziSoundEvent::error, DuziThemeKind::dial), 27077u);
    // Dial rings out fast (decay 25 ms): the energy rises again only once the second strike starts.
    const auto energy = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t j = from; j < to; ++j) sum += double(x[j]) * x[j];
        return sum;
    };
    EXPECT_GT(energy(4951, 5151), 4 * energy(4651, 4851));
    EXPECT_GT(energy(4951, 5151), 4 * energy(4451, 4651));
}

TEST(DuziSoundSynthesis, HaloOpenIsTheLongest)
{
    std::size_t longest = 0;
    for (const DuziThemeKind design : duziAllCases<DuziThemeKind>())
        for (int event = 0; event < 7; ++event)
            longest = std::max(longest, duziSynthesisedLength(static_cast<DuziSoundEvent>(event), design));
    EXPECT_EQ(longest, duziSynthesisedLength(DuziSoundEvent::open, DuziThemeKind::halo));
    EXPECT_NEAR(static_cast<double>(longest) / 44100, 1.146, 0.001);
}

TEST(DuziSoundSynthesis, TheSameKeyGivesTheSameSamplesAndKeysDifferInNoise)
{
    EXPECT_EQ(duziSynthesise(DuziSoundEvent::select, DuziThemeKind::chrome, 1),
              duziSynthesise(DuziSoundEvent::select, DuziThemeKind::chrome, 1));
    EXPECT_NE(duziSynthesise(DuziSoundEvent::select, DuziThemeKind::chrome, 1),
              duziSynthesise(DuziSoundEvent::select, DuziThemeKind::chrome, 2));
    // original and solaris share their material: same length, same overall shape, other noise.
    const DuziSoundSamples original = duziSynthesise(DuziSoundEvent::open, DuziThemeKind::original, 0);
    const DuziSoundSamples solaris = duziSynthesise(DuziSoundEvent::open, DuziThemeKind::solaris, 0);
    ASSERT_EQ(original.size(), solaris.size());
    EXPECT_NE(original, solaris);
    EXPECT_NE(duziSoundNoiseSeed("original.open.0"), duziSoundNoiseSeed("solaris.open.0"));
    // Variant numbers wrap: 3 is variant 0's pitch but its own key, so its own noise.
    EXPECT_EQ(duziSoundKey(DuziThemeKind::dial, DuziSoundEvent::select, 1), "dial.select.1");
}

TEST(DuziSoundSynthesis, SeedsAreFixedAcrossRuns)
{
    // FNV-1a of the key text, modulo 65536, after the golden ratio constant.
    struct Case {
        const char* key;
        std::uint32_t seed;
    };
    for (const Case c : {Case{"", 0x9E3779B9u + (14695981039346656037ull % 65536)},
                         Case{"a", 0x9E3779B9u + static_cast<std::uint32_t>(0xaf63dc4c8601ec8cull % 65536)}})
        EXPECT_EQ(duziSoundNoiseSeed(c.key), c.seed) << c.key;
}

TEST(DuziSoundSynthesis, GoldenChecksums)
{
    // Sums of absolute sample values: they change only when the synthesis changes.
    struct Case {
        DuziSoundEvent event;
        DuziThemeKind design;
        int variant;
        double sum;
    };
    const Case cases[] = {
        {DuziSoundEvent::open, DuziThemeKind::halo, 0, 2419.7416830129214},
        {DuziSoundEvent::hover, DuziThemeKind::original, 1, 588.9723335605164},
        {DuziSoundEvent::error, DuziThemeKind::dial, 2, 1209.7586330396875},
    };
    for (const Case& c : cases) {
        const DuziSoundSamples x = duziSynthesise(c.event, c.design, c.variant);
        double sum = 0;
        for (const float s : x) sum += std::fabs(s);
        EXPECT_NEAR(sum, c.sum, 1e-6 * c.sum) << duziSoundKey(c.design, c.event, c.variant);
    }
}

double spectralCentroid(const DuziSoundSamples& x)
{
    // A plain DFT over the first 4096 samples up to 8 kHz is enough to compare two materials.
    constexpr std::size_t size = 4096;
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < size * 8000 / 44100; ++k) {
        std::complex<double> bin;
        for (std::size_t j = 0; j < size && j < x.size(); ++j)
            bin += static_cast<double>(x[j]) * std::polar(1.0, -2 * std::numbers::pi * double(k) * double(j) / size);
        const double magnitude = std::abs(bin);
        weighted += magnitude * double(k) * 44100 / size;
        total += magnitude;
    }
    return weighted / total;
}

TEST(DuziSoundSynthesis, ObsidianSoundsDarkerThanChrome)
{
    EXPECT_LT(spectralCentroid(duziSynthesise(DuziSoundEvent::select, DuziThemeKind::obsidian, 0)),
              spectralCentroid(duziSynthesise(DuziSoundEvent::select, DuziThemeKind::chrome, 0)));
}

} // namespace
} // namespace vorn
