// The sound bank on the fake clock and the recording output: volumes, throttles, voices in turn,
// warming, waking, the idle pause and an output that cannot start.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "sound/DuziSoundBank.h"
#include "sound/DuziSoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vorn {
namespace {

class SoundBank : public ::testing::Test {
protected:
    FakeScheduler clock{100};
    RecordingAudioOutput output;
    int nextVariant = 0;
    DuziSoundBank bank{{clock, output, DuziUserSounds({}), [this] { return nextVariant; }}};

    // Voices that hold a sound, after the sound queue has done its work.
    std::vector<int> busyVoices()
    {
        bank.waitForSoundQueue();
        std::vector<int> busy;
        for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice)
            if (bank.mixer().voice(voice).buffer) busy.push_back(voice);
        return busy;
    }
    void play(DuziSoundEvent event, double volume = 0.5)
    {
        bank.play(event, DuziThemeKind::chrome, volume, 1.0f, 0.07);
    }
};

TEST_F(SoundBank, VolumesAreClampedAndShaped)
{
    struct Case {
        double volume;
        bool plays;
        float voiceVolume;
    };
    const Case cases[] = {
        {0.001, false, 0}, {0.0011, true, static_cast<float>(std::pow(0.0011, 1.3))},
        {0.5, true, static_cast<float>(std::pow(0.5, 1.3))}, {1.5, true, 1.0f}, {-1, false, 0}, {NAN, false, 0},
    };
    int voice = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        play(DuziSoundEvent::select, c.volume);
        bank.waitForSoundQueue();
        const DuziSoundMixer::Voice played = bank.mixer().voice(voice);
        if (!c.plays) {
            EXPECT_EQ(played.buffer, nullptr);
            continue;
        }
        ASSERT_NE(played.buffer, nullptr);
        EXPECT_FLOAT_EQ(played.volume, c.voiceVolume);
        ++voice;
    }
    EXPECT_NEAR(std::pow(0.5, 1.3), 0.406, 0.001);
}

TEST_F(SoundBank, HoversAreThrottled)
{
    // Each case on a fresh bank at time 0: a hover that plays, a second one `gap` seconds later.
    struct Case {
        double gap;
        bool secondPlays;
    };
    for (const Case c : {Case{0.05, false}, Case{0.07, false}, Case{0.075, true}}) {
        SCOPED_TRACE(c.gap);
        FakeScheduler zero(0);
        RecordingAudioOutput silent;
        DuziSoundBank fresh({zero, silent, DuziUserSounds({}), [] { return 0; }});
        fresh.play(DuziSoundEvent::hover, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
        zero.advance(c.gap);
        fresh.play(DuziSoundEvent::hover, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
        fresh.waitForSoundQueue();
        EXPECT_EQ(fresh.mixer().voice(1).buffer != nullptr, c.secondPlays);
    }
}

TEST_F(SoundBank, AThrottledHoverKeepsTheTimeOfTheOneThatPlayed)
{
    FakeScheduler zero(0);
    DuziSoundBank fresh({zero, output, DuziUserSounds({}), [] { return 0; }});
    fresh.play(DuziSoundEvent::hover, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
    zero.advance(0.05);
    fresh.play(DuziSoundEvent::hover, DuziThemeKind::halo, 0.5, 1.0f, 0.07); // silent
    zero.advance(0.03); // 0.08 after the first, 0.03 after the silent one
    fresh.play(DuziSoundEvent::hover, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
    fresh.play(DuziSoundEvent::select, DuziThemeKind::halo, 0.5, 1.0f, 0.07); // other events are never throttled
    fresh.play(DuziSoundEvent::select, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
    fresh.waitForSoundQueue();
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice)
        EXPECT_EQ(fresh.mixer().voice(voice).buffer != nullptr, voice < 4) << voice;
}

TEST_F(SoundBank, PreviewsAreThrottledEvenAtVolumeZero)
{
    struct Case {
        double gap;
        bool secondPlays;
    };
    for (const Case c : {Case{0.12, false}, Case{0.13, true}}) {
        SCOPED_TRACE(c.gap);
        FakeScheduler zero(0);
        RecordingAudioOutput silent;
        DuziSoundBank fresh({zero, silent, DuziUserSounds({}), [] { return 0; }});
        fresh.preview(DuziSoundEvent::select, DuziThemeKind::dial, 0); // plays nothing, but counts
        zero.advance(c.gap);
        fresh.preview(DuziSoundEvent::select, DuziThemeKind::dial, 0.5);
        fresh.waitForSoundQueue();
        EXPECT_EQ(fresh.mixer().voice(0).buffer != nullptr, c.secondPlays);
    }
}

TEST_F(SoundBank, SevenQuickSoundsUseTheVoicesInTurnAndTheSeventhCutsOffTheFirst)
{
    for (int i = 0; i < 6; ++i) {
        nextVariant = i % 3;
        play(DuziSoundEvent::select);
    }
    bank.waitForSoundQueue();
    output.pull(100); // voice 0 is 100 frames in
    EXPECT_EQ(bank.mixer().voice(0).position, 100u);
    nextVariant = 0;
    play(DuziSoundEvent::error);
    bank.waitForSoundQueue();
    const DuziSoundMixer::Voice first = bank.mixer().voice(0);
    EXPECT_EQ(first.position, 0u);
    EXPECT_EQ(first.buffer, bank.sound(DuziSoundEvent::error, DuziThemeKind::chrome, 0));
    EXPECT_EQ(bank.mixer().voice(1).buffer, bank.sound(DuziSoundEvent::select, DuziThemeKind::chrome, 1));
}

TEST_F(SoundBank, PlayedSoundsReachTheOutputMixed)
{
    play(DuziSoundEvent::hover, 1.0);
    bank.waitForSoundQueue();
    EXPECT_EQ(output.starts(), 1);
    const std::vector<float> frames = output.pull(2000);
    const DuziSoundBuffer hover = bank.sound(DuziSoundEvent::hover, DuziThemeKind::chrome, 0);
    for (std::size_t j = 0; j < frames.size(); ++j) ASSERT_EQ(frames[j], (*hover)[j]) << j;
}

TEST_F(SoundBank, GainAboveOneAmplifiesAClampedCopy)
{
    bank.play(DuziSoundEvent::select, DuziThemeKind::halo, 1.0, 3.0f, 0.07);
    bank.play(DuziSoundEvent::select, DuziThemeKind::halo, 1.0, 0.5f, 0.07);
    bank.waitForSoundQueue();
    const DuziSoundBuffer cached = bank.sound(DuziSoundEvent::select, DuziThemeKind::halo, 0);
    const DuziSoundBuffer louder = bank.mixer().voice(0).buffer;
    ASSERT_NE(louder, cached);
    for (std::size_t j = 0; j < cached->size(); ++j)
        ASSERT_FLOAT_EQ((*louder)[j], std::clamp((*cached)[j] * 3.0f, -0.97f, 0.97f));
    EXPECT_EQ(bank.mixer().voice(1).buffer, cached); // a gain of 1 or less leaves the sound alone
}

TEST_F(SoundBank, WarmingKeepsOneDesignAndRendersItsSoundsOnePerTurn)
{
    play(DuziSoundEvent::select);
    bank.play(DuziSoundEvent::open, DuziThemeKind::halo, 0.5, 1.0f, 0.07);
    bank.warm(DuziThemeKind::chrome);
    EXPECT_EQ(bank.cachedKeys(), (std::vector<std::string>{"chrome.select.0"}));
    EXPECT_EQ(clock.runPending(), 21u); // each sound renders in its own turn of the main loop
    const std::vector<std::string> keys = bank.cachedKeys();
    EXPECT_EQ(keys.size(), 21u);
    for (const std::string& key : keys) EXPECT_TRUE(key.starts_with("chrome.")) << key;

    // A second warm of the same design does nothing, even after another design was warmed.
    bank.warm(DuziThemeKind::dial);
    clock.runPending();
    bank.warm(DuziThemeKind::chrome);
    EXPECT_EQ(clock.runPending(), 0u);
    for (const std::string& key : bank.cachedKeys()) EXPECT_TRUE(key.starts_with("dial.")) << key;

    // Once the idle stores let go of the sounds, the next warm renders them ahead again.
    CacheRegistry::releaseThisThread();
    EXPECT_TRUE(bank.cachedKeys().empty());
    bank.warm(DuziThemeKind::dial);
    EXPECT_EQ(clock.runPending(), 21u);
    EXPECT_EQ(bank.cachedKeys().size(), 21u);
}

TEST_F(SoundBank, AWarmedBufferStillPlayingOutlivesItsEviction)
{
    play(DuziSoundEvent::open);
    bank.waitForSoundQueue();
    std::weak_ptr<const DuziSoundSamples> playing = bank.mixer().voice(0).buffer;
    bank.warm(DuziThemeKind::dial); // drops chrome's buffers from the cache
    EXPECT_FALSE(playing.expired());
    EXPECT_EQ(output.pull(4096).size(), 4096u); // the output thread reads it safely
}

TEST_F(SoundBank, WakeBeforeReadyDoesNothing)
{
    bank.wake();
    bank.waitForSoundQueue();
    EXPECT_FALSE(bank.ready());
    EXPECT_EQ(output.starts(), 0);
    EXPECT_EQ(clock.pendingCount(), 0u);
    bank.scheduleIdlePauseIfReady(2.5);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(SoundBank, TheOutputPausesTenSecondsAfterTheLastSoundOrSoonerAfterAClose)
{
    play(DuziSoundEvent::open);
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());
    clock.advance(9.9);
    bank.waitForSoundQueue();
    EXPECT_EQ(output.pauses(), 0);
    clock.advance(0.1);
    bank.waitForSoundQueue();
    EXPECT_EQ(output.pauses(), 1);

    bank.wake(); // a ring is presented: the output starts again ahead of its sounds
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());
    play(DuziSoundEvent::close);
    bank.scheduleIdlePauseIfReady(2.5); // the ring closed: the last request wins
    clock.advance(2.5);
    bank.waitForSoundQueue();
    EXPECT_EQ(output.pauses(), 2);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(SoundBank, AFailingStartDropsTheSoundAndTheNextOneTriesAgain)
{
    output.failStarts(1);
    play(DuziSoundEvent::select);
    EXPECT_TRUE(busyVoices().empty());
    EXPECT_EQ(output.failedStarts(), 1);
    play(DuziSoundEvent::select);
    EXPECT_EQ(busyVoices(), (std::vector<int>{1})); // the dropped sound still took its voice turn
    EXPECT_EQ(output.starts(), 1);

    // The server goes away mid-sound: the output stops by itself, and the next wake builds it
    // again without the rest of the cut-off sound.
    output.drop();
    bank.wake();
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());
    EXPECT_EQ(output.starts(), 2);
    EXPECT_TRUE(busyVoices().empty());
    const std::vector<float> after = output.pull(64);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0f; }));
}

} // namespace
} // namespace vorn
