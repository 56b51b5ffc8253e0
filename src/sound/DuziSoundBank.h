#pragma once
// The one object that plays the ring's sounds. Each sound comes from the cache, else from a file of
// the user's, else from the synthesiser, and plays on the next of six mixer voices in turn at the
// volume raised to the power 1.3. Hover sounds and previews are throttled. The output is started,
// paused and fed only on the sound queue ("vorn.sound"), so the main thread never waits for the audio
// server; an output that cannot start drops that sound, and the next sound or wake tries again. Ten
// seconds after the last sound or wake (or sooner, when a ring closes) the output pauses.
//
// The cache is a store of the cache registry ("sound bank"): its bytes, hits and misses are counted,
// it holds at most kCacheBytes, keeps nothing while the registry keeps nothing, and lets go of every
// sound (and of which designs were warmed, so the next warm renders ahead again) when the registry
// releases the main thread's stores.
//
// Every member function is called on the main thread; the throttles, the idle pause and the warming
// run on the main Scheduler.

#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "base/TimerHandle.h"
#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"
#include "platform/AudioOutput.h"
#include "sound/DuziSoundBuffer.h"
#include "sound/DuziSoundMixer.h"
#include "sound/DuziUserSounds.h"
#include "toolkit/layer/CacheRegistry.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct DuziSoundBankSetup {
    Scheduler& main;
    AudioOutput& output;
    DuziUserSounds userSounds;
    // Which of the three variants plays; uniformly random when empty.
    std::function<int()> variant;
};

class DuziSoundBank {
public:
    static constexpr double idleSeconds = 10.0;
    static constexpr double previewInterval = 0.12;
    // A design's 21 sounds take about 2.5 MB; a settings page previewing many designs keeps the latest.
    static constexpr std::size_t kCacheBytes = std::size_t(16) << 20;

    explicit DuziSoundBank(DuziSoundBankSetup setup);
    // Waits for the sound queue, then detaches from the output.
    ~DuziSoundBank();
    DuziSoundBank(const DuziSoundBank&) = delete;
    DuziSoundBank& operator=(const DuziSoundBank&) = delete;

    void play(DuziSoundEvent event, DuziThemeKind design, double volume, float gain, double hoverInterval);
    void preview(DuziSoundEvent event, DuziThemeKind design, double volume);
    // Keeps only the design's sounds and renders its 21 sounds ahead, one per turn of the main loop;
    // once per design for the life of the bank.
    void warm(DuziThemeKind design);
    // Starts the output ahead of a ring's first sound; nothing before the bank is ready.
    void wake();
    void scheduleIdlePause(double delay);
    // The same, only once the bank is ready (a ring that closes before any sound was played).
    void scheduleIdlePauseIfReady(double delay);
    DuziSoundBuffer sound(DuziSoundEvent event, DuziThemeKind design, int variant);

    bool ready() const { return ready_; }
    std::vector<std::string> cachedKeys() const;
    const DuziSoundMixer& mixer() const { return *mixer_; }
    // Waits until the sound queue has done everything asked of it so far (tests, tools).
    void waitForSoundQueue() { queue_.waitUntilIdle(); }

private:
    void prepare();
    // On the sound queue: starts the output when it is not running; false when it cannot play.
    bool startOutput();
    void warmStep(DuziThemeKind design, int index);
    void keep(const std::string& key, const DuziSoundBuffer& buffer);
    void forgetWhere(const std::function<bool(const std::string&)>& which);
    void release();

    Scheduler& main_;
    AudioOutput& output_;
    DuziUserSounds userSounds_;
    std::function<int()> variant_;
    std::shared_ptr<DuziSoundMixer> mixer_ = std::make_shared<DuziSoundMixer>();
    int next_ = 0;
    std::map<std::string, DuziSoundBuffer, std::less<>> cache_;
    std::size_t cacheBytes_ = 0;
    CacheCounter& counter_ = CacheRegistry::counter("sound bank");
    CacheReleaseHook releaseHook_{[this] { release(); }};
    double lastHover_ = -std::numeric_limits<double>::infinity();
    double lastPreview_ = -std::numeric_limits<double>::infinity();
    bool ready_ = false;
    TimerHandle idlePause_;
    std::set<DuziThemeKind> warmedThemes_;
    // Work the bank posts to the main loop holds this weakly and stops once the bank is gone.
    std::shared_ptr<DuziSoundBank*> alive_ = std::make_shared<DuziSoundBank*>(this);
    SerialQueue queue_{"vorn.sound"};
};

} // namespace vorn
