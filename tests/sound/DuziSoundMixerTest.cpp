// The six-voice mixer: interrupts, volumes, the clamp and the end of a buffer.

#include <gtest/gtest.h>

#include "sound/DuziSoundMixer.h"

#include <vector>

namespace vorn {
namespace {

DuziSoundBuffer constant(float value, std::size_t length)
{
    return std::make_shared<const DuziSoundSamples>(length, value);
}

std::vector<float> render(DuziSoundMixer& mixer, std::size_t count)
{
    std::vector<float> frames(count, 123.0f);
    mixer.render(frames.data(), count);
    return frames;
}

TEST(DuziSoundMixer, VoicesAddAtTheirVolumesAndStopAtTheirEnds)
{
    DuziSoundMixer mixer;
    EXPECT_EQ(render(mixer, 3), (std::vector<float>{0, 0, 0})); // silence, not what was in the frames
    mixer.schedule(0, constant(0.5f, 4), 0.5f);
    mixer.schedule(3, constant(0.25f, 2), 1.0f);
    EXPECT_EQ(render(mixer, 3), (std::vector<float>{0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(render(mixer, 3), (std::vector<float>{0.25f, 0, 0}));
    // A voice keeps its buffer after playing it; it is released when the voice plays the next one.
    EXPECT_EQ(mixer.voice(0).position, 4u);
    EXPECT_NE(mixer.voice(0).buffer, nullptr);
}

TEST(DuziSoundMixer, SchedulingAVoiceInterruptsIt)
{
    DuziSoundMixer mixer;
    mixer.schedule(2, constant(0.1f, 10), 1.0f);
    render(mixer, 4);
    const DuziSoundBuffer second = constant(0.2f, 3);
    mixer.schedule(2, second, 0.5f);
    EXPECT_EQ(mixer.voice(2), (DuziSoundMixer::Voice{second, 0.5f, 0}));
    EXPECT_EQ(render(mixer, 4), (std::vector<float>{0.1f, 0.1f, 0.1f, 0}));
}

TEST(DuziSoundMixer, TheMixIsClampedAndBadVoicesAreIgnored)
{
    DuziSoundMixer mixer;
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) mixer.schedule(voice, constant(0.9f, 1), 1.0f);
    mixer.schedule(-1, constant(-1.0f, 1), 1.0f);
    mixer.schedule(6, constant(-1.0f, 1), 1.0f);
    EXPECT_EQ(render(mixer, 1), (std::vector<float>{1.0f}));
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) mixer.schedule(voice, constant(-0.9f, 1), 1.0f);
    EXPECT_EQ(render(mixer, 1), (std::vector<float>{-1.0f}));
}

TEST(DuziSoundMixer, StopAllSilencesEveryVoice)
{
    DuziSoundMixer mixer;
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) mixer.schedule(voice, constant(0.1f, 10), 1.0f);
    mixer.stopAll();
    EXPECT_EQ(render(mixer, 2), (std::vector<float>{0, 0}));
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) EXPECT_EQ(mixer.voice(voice), DuziSoundMixer::Voice{});
}

TEST(DuziSoundMixer, ABufferDroppedByItsOwnerLivesWhileAVoicePlaysIt)
{
    DuziSoundMixer mixer;
    auto buffer = std::make_shared<DuziSoundSamples>(8, 0.5f);
    std::weak_ptr<const DuziSoundSamples> watch = buffer;
    mixer.schedule(1, std::move(buffer), 1.0f);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(render(mixer, 2), (std::vector<float>{0.5f, 0.5f}));
    mixer.schedule(1, nullptr, 0);
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace vorn
