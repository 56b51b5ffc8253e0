#include "duzi/view/DuziGrainTexture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vorn;

TEST(DuziGrainTexture, GreyNoiseFromTheFirstUpdateOfTheSeedOpaqueAndStable)
{
    const auto texture = duziGrainTexture();
    ASSERT_TRUE(texture && texture->isValid());
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 64);
    // state = 0x9E3779B9 × 1664525 + 1013904223 (mod 2^32) = 0x7B4D2D04 → grey 0x7B.
    std::uint32_t state = 0x9E3779B9u;
    for (int pixel = 0; pixel < 3; ++pixel) {
        state = state * 1664525u + 1013904223u;
        const auto grey = static_cast<std::uint8_t>(state >> 24);
        for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(texture->bytes[pixel * 4 + channel], grey);
        EXPECT_EQ(texture->bytes[pixel * 4 + 3], 255);
    }
    EXPECT_NE(texture->bytes[0], static_cast<std::uint8_t>(0x9E3779B9u >> 24));
}

TEST(DuziGrainTexture, TwoThreadsAskingAtOnceGetTheOneBuffer)
{
    std::shared_ptr<const PixelBuffer> a, b;
    std::thread first([&] { a = duziGrainTexture(); });
    std::thread second([&] { b = duziGrainTexture(); });
    first.join();
    second.join();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), duziGrainTexture().get());
}
