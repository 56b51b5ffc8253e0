/*
 * Each `advance` adds the gap since the previous reading to orbit time unless the clock is held,
 * then moves the drawn time towards it. `isSettled` tells when a held clock's picture has caught
 * up. The moon cache is separate: one entry, replaced by each store.
 */
#include "duzi/panel/SolarisClock.h"

#include <algorithm>
#include <cmath>

namespace vorn {

SolarisClock& SolarisClock::live()
{
    static SolarisClock clock;
    return clock;
}

SolarisClock& SolarisClock::preview()
{
    static SolarisClock clock;
    return clock;
}

void SolarisClock::advance(double now)
{
    if (!std::isfinite(now)) return;
    // Zero means no reading yet, so the first call only records its time.
    if (last_ == 0) {
        last_ = now;
        return;
    }
    double dt = now - last_;
    last_ = now;
    if (!(dt > 0) || dt > 0.1) dt = 0;
    if (runs()) logical_ += dt;
    // This runs while paused too, so the picture catches up; a 0.1 s step closes about 63% of the
    // gap.
    display_ += (1 - std::exp(-dt / 0.1)) * (logical_ - display_);
}

void SolarisClock::reset()
{
    logical_ = 0;
    display_ = 0;
    last_ = 0;
    paused = false;
}

bool SolarisClock::isSettled() const
{
    if (runs()) return false;
    return std::abs(logical_ - display_) < 0.0005;
}

const SolarisMoons* SolarisClock::cachedMoons(int layer, int slot, int slots, int count,
                                              std::span<const int> counts, double scale, double time) const
{
    if (!moonKey_ || !cachedMoons_) return nullptr;
    const MoonKey& k = *moonKey_;
    const bool same = k.layer == layer && k.slot == slot && k.slots == slots && k.count == count && k.scale == scale
                      && k.time == time && std::equal(k.counts.begin(), k.counts.end(), counts.begin(), counts.end());
    // The pointer leads into the clock's own storage, so the next `storeMoons` changes what it
    // shows.
    return same ? &*cachedMoons_ : nullptr;
}

void SolarisClock::storeMoons(MoonKey key, SolarisMoons moons)
{
    moonKey_ = std::move(key);
    cachedMoons_ = std::move(moons);
}

} // namespace vorn
