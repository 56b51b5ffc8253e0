// The ring sounds' hot paths: synthesising the longest sound (halo's open), playing a cached sound
// on the main thread, and mixing one output block of six voices.

#include <benchmark/benchmark.h>

#include "base/FakeScheduler.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "sound/DuziSoundBank.h"
#include "sound/DuziSoundMixer.h"
#include "sound/DuziSoundSynthesis.h"

namespace vorn {
namespace {

void BM_SynthesiseHaloOpen(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(duziSynthesise(DuziSoundEvent::open, DuziThemeKind::halo, 0));
}
BENCHMARK(BM_SynthesiseHaloOpen)->Unit(benchmark::kMillisecond);

void BM_PlayCachedHover(benchmark::State& state)
{
    FakeScheduler clock;
    RecordingAudioOutput output;
    DuziSoundBank bank({clock, output, DuziUserSounds({}), [] { return 0; }});
    bank.play(DuziSoundEvent::hover, DuziThemeKind::chrome, 0.5, 1.0f, 0); // renders and caches it
    for (auto _ : state) {
        // An interval of 0 lets every hover through once the clock has moved on.
        clock.advance(0.001);
        bank.play(DuziSoundEvent::hover, DuziThemeKind::chrome, 0.5, 1.0f, 0);
    }
    bank.waitForSoundQueue();
}
BENCHMARK(BM_PlayCachedHover)->Unit(benchmark::kMicrosecond);

void BM_MixerRender(benchmark::State& state)
{
    DuziSoundMixer mixer;
    const auto long_ = std::make_shared<const DuziSoundSamples>(44100 * 60, 0.1f);
    for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) mixer.schedule(voice, long_, 0.4f);
    std::vector<float> frames(512);
    std::size_t rendered = 0;
    for (auto _ : state) {
        mixer.render(frames.data(), frames.size());
        benchmark::ClobberMemory();
        if ((rendered += frames.size()) > long_->size() - 1024) {
            for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) mixer.schedule(voice, long_, 0.4f);
            rendered = 0;
        }
    }
}
BENCHMARK(BM_MixerRender)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
