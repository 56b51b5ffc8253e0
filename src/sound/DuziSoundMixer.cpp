#include "sound/DuziSoundMixer.h"

#include <algorithm>
#include <utility>

namespace vorn {

void DuziSoundMixer::schedule(int voice, DuziSoundBuffer buffer, float volume)
{
    if (voice < 0 || voice >= voiceCount) return;
    DuziSoundBuffer previous;
    {
        std::lock_guard lock(mutex_);
        Voice& slot = voices_[static_cast<std::size_t>(voice)];
        previous = std::exchange(slot.buffer, std::move(buffer));
        slot.volume = volume;
        slot.position = 0;
    }
    // `previous` is released here, outside the lock and off the output thread.
}

void DuziSoundMixer::stopAll()
{
    std::array<Voice, voiceCount> previous;
    {
        std::lock_guard lock(mutex_);
        previous.swap(voices_);
    }
}

void DuziSoundMixer::render(float* frames, std::size_t count)
{
    std::fill(frames, frames + count, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Voice& voice : voices_) {
            if (!voice.buffer) continue;
            const DuziSoundSamples& samples = *voice.buffer;
            const std::size_t left = samples.size() - std::min(voice.position, samples.size());
            const std::size_t take = std::min(left, count);
            const float* source = samples.data() + voice.position;
            for (std::size_t i = 0; i < take; ++i) frames[i] += source[i] * voice.volume;
            voice.position += take;
        }
    }
    for (std::size_t i = 0; i < count; ++i) frames[i] = std::clamp(frames[i], -1.0f, 1.0f);
}

DuziSoundMixer::Voice DuziSoundMixer::voice(int index) const
{
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= voiceCount) return {};
    return voices_[static_cast<std::size_t>(index)];
}

} // namespace vorn
