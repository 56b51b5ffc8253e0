#include "sound/DuziSoundBank.h"

#include "sound/DuziSoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vorn {

namespace {

std::function<int()> randomVariant()
{
    auto engine = std::make_shared<std::minstd_rand>(std::random_device{}());
    return [engine] { return std::uniform_int_distribution<int>(0, 2)(*engine); };
}

DuziSoundBuffer amplified(const DuziSoundBuffer& buffer, float gain)
{
    auto louder = std::make_shared<DuziSoundSamples>(*buffer);
    for (float& sample : *louder) sample = std::clamp(sample * gain, -0.97f, 0.97f);
    return louder;
}

} // namespace

DuziSoundBank::DuziSoundBank(DuziSoundBankSetup setup)
    : main_(setup.main), output_(setup.output), userSounds_(std::move(setup.userSounds)),
      variant_(setup.variant ? std::move(setup.variant) : randomVariant())
{
    // The mixer is shared with the output's thread, which may still be pulling while the bank goes.
    output_.setPull([mixer = mixer_](float* frames, std::size_t count) { mixer->render(frames, count); });
}

DuziSoundBank::~DuziSoundBank()
{
    idlePause_.cancel();
    queue_.waitUntilIdle();
    output_.setPull({});
    forgetWhere([](const std::string&) { return true; });
}

void DuziSoundBank::play(DuziSoundEvent event, DuziThemeKind design, double volume, float gain, double hoverInterval)
{
    double clamped = std::min(volume, 1.0);
    if (!(clamped >= 0)) clamped = 0; // below 0, and NaN
    if (clamped <= 0.001) return;
    if (event == DuziSoundEvent::hover) {
        const double now = main_.now();
        if (!(now - lastHover_ > hoverInterval)) return;
        lastHover_ = now;
    }
    prepare();
    DuziSoundBuffer buffer = sound(event, design, std::clamp(variant_(), 0, 2));
    if (gain > 1.0f) buffer = amplified(buffer, gain);
    const int voice = next_;
    next_ = (next_ + 1) % DuziSoundMixer::voiceCount;
    const auto voiceVolume = static_cast<float>(std::pow(clamped, 1.3));
    scheduleIdlePause(idleSeconds);
    queue_.async([this, voice, voiceVolume, buffer = std::move(buffer)]() mutable {
        if (!startOutput()) return; // dropped; the next sound tries again
        mixer_->schedule(voice, std::move(buffer), voiceVolume);
    });
}

void DuziSoundBank::preview(DuziSoundEvent event, DuziThemeKind design, double volume)
{
    const double now = main_.now();
    if (!(now - lastPreview_ > previewInterval)) return;
    lastPreview_ = now;
    play(event, design, volume, 1.0f, 0.07);
}

void DuziSoundBank::warm(DuziThemeKind design)
{
    if (!warmedThemes_.insert(design).second) return;
    prepare();
    scheduleIdlePause(idleSeconds);
    const std::string prefix = std::string(duziCaseName(design)) + ".";
    forgetWhere([&](const std::string& key) { return !key.starts_with(prefix); });
    warmStep(design, 0);
}

void DuziSoundBank::warmStep(DuziThemeKind design, int index)
{
    constexpr int variants = 3;
    constexpr int steps = static_cast<int>(kDuziSoundEventNames.size()) * variants;
    if (index >= steps) return;
    // One sound per turn of the main loop, so the loop stays responsive while a design warms.
    main_.post([weak = std::weak_ptr(alive_), design, index] {
        const auto alive = weak.lock();
        if (!alive) return;
        DuziSoundBank& bank = **alive;
        bank.sound(static_cast<DuziSoundEvent>(index / variants), design, index % variants);
        bank.warmStep(design, index + 1);
    });
}

void DuziSoundBank::wake()
{
    if (!ready_) return;
    queue_.async([this] { startOutput(); });
    scheduleIdlePause(idleSeconds);
}

void DuziSoundBank::scheduleIdlePause(double delay)
{
    idlePause_.cancel();
    idlePause_ = main_.postAfter(delay, [weak = std::weak_ptr(alive_)] {
        const auto alive = weak.lock();
        if (!alive) return;
        DuziSoundBank& bank = **alive;
        bank.queue_.async([&bank] {
            if (bank.output_.isRunning()) bank.output_.pause();
        });
    });
}

void DuziSoundBank::scheduleIdlePauseIfReady(double delay)
{
    if (ready_) scheduleIdlePause(delay);
}

DuziSoundBuffer DuziSoundBank::sound(DuziSoundEvent event, DuziThemeKind design, int variant)
{
    const std::string key = duziSoundKey(design, event, variant);
    if (CacheRegistry::keepsNothing()) release();
    if (const auto cached = cache_.find(key); cached != cache_.end()) {
        counter_.hit();
        return cached->second;
    }
    counter_.miss();
    DuziSoundBuffer buffer = userSounds_.userSound(event, design);
    if (!buffer) buffer = std::make_shared<const DuziSoundSamples>(duziSynthesise(event, design, variant));
    if (!CacheRegistry::keepsNothing()) keep(key, buffer);
    return buffer;
}

namespace {

std::size_t bytesOf(const std::string& key, const DuziSoundBuffer& buffer)
{
    return key.capacity() + sizeof(DuziSoundBuffer) + buffer->capacity() * sizeof(float);
}

} // namespace

void DuziSoundBank::keep(const std::string& key, const DuziSoundBuffer& buffer)
{
    const std::size_t bytes = bytesOf(key, buffer);
    if (bytes > kCacheBytes) return;
    // Over the bound, the sounds of other designs go first, then all but the new one: a bank that plays
    // one design keeps that design's.
    const std::string design = key.substr(0, key.find('.') + 1);
    if (cacheBytes_ + bytes > kCacheBytes) forgetWhere([&](const std::string& kept) { return !kept.starts_with(design); });
    if (cacheBytes_ + bytes > kCacheBytes) forgetWhere([](const std::string&) { return true; });
    cache_.emplace(key, buffer);
    counter_.heldBytes(cacheBytes_, cacheBytes_ + bytes);
    cacheBytes_ += bytes;
}

void DuziSoundBank::forgetWhere(const std::function<bool(const std::string&)>& which)
{
    const std::size_t before = cacheBytes_;
    for (auto entry = cache_.begin(); entry != cache_.end();) {
        if (!which(entry->first)) {
            ++entry;
            continue;
        }
        cacheBytes_ -= bytesOf(entry->first, entry->second);
        entry = cache_.erase(entry);
    }
    counter_.heldBytes(before, cacheBytes_);
}

void DuziSoundBank::release()
{
    forgetWhere([](const std::string&) { return true; });
    warmedThemes_.clear();
}

bool DuziSoundBank::startOutput()
{
    if (output_.isRunning()) return true;
    // Whatever the voices held when the output stopped (the server went away mid-sound) is stale:
    // it must not play on, seconds late, under the next sound.
    mixer_->stopAll();
    return output_.start();
}

void DuziSoundBank::prepare()
{
    // The six voices exist with the mixer; preparing only marks the bank as ready to wake.
    ready_ = true;
}

std::vector<std::string> DuziSoundBank::cachedKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : cache_) keys.push_back(entry.first);
    return keys;
}

} // namespace vorn
