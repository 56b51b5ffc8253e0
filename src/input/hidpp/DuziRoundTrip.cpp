/*
 * Answer times become request time-outs, attempts are counted against a time window, and a link is
 * judged fit or due for a rebuild. observe() and timedOut() feed the state that timeout() reads;
 * the other functions keep none.
 */
#include "input/hidpp/DuziRoundTrip.h"

#include <algorithm>
#include <cmath>

namespace vorn {

void DuziRoundTrip::observe(double sample)
{
    if (!std::isfinite(sample) || sample < 0) {
        return;
    }
    if (!smoothed) {
        smoothed = sample;
        variation = sample * 0.5;
    } else {
        // The deviation is taken against the old average, so this must precede the next line.
        // Samples 0.2 then 0.4 give variation 0.125 and average 0.225, hence a time-out of 0.725
        // s.
        variation = 0.75 * variation + 0.25 * std::abs(*smoothed - sample);
        smoothed = 0.875 * *smoothed + 0.125 * sample;
    }
    missed = 0;
}

double DuziRoundTrip::timeout() const
{
    double base = smoothed ? std::max(*smoothed + 4 * variation, floor) : initial;
    // Before any sample the time-out runs 0.5, 1 and 2 s, and then stays at the ceiling.
    double factor = missed >= 3 ? 8 : double(1 << std::max(missed, 0));
    return std::clamp(base * factor, floor, ceiling);
}

namespace DuziRetrySchedule {
double delay(int afterAttempt)
{
    return delays[std::size_t(std::clamp(afterAttempt, 0, int(delays.size()) - 1))];
}

int tries(double within, double requestTimeout)
{
    // Bounded: beyond the table every attempt costs at least 5 s, so a huge window ends the loop
    // only by the cap, which no real window reaches.
    constexpr int cap = 100000;
    double spent = 0;
    int count = 0;
    while (count < cap) {
        // A window of 2 s with a 0.4 s time-out spends 0.5, 1.1, 1.9 and then 3.1 s, so 3 tries
        // fit.
        spent += requestTimeout + delay(count);
        if (!(spent <= within)) {
            break;
        }
        ++count;
    }
    return count;
}
} // namespace DuziRetrySchedule

DuziLinkHealth::Verdict DuziLinkHealth::verdict(bool ready, bool unsupported, double createdAt, int failures,
                                                double lastReplyAt, double lastWakeAt, int rebuilds, double now)
{
    if (unsupported) {
        return Verdict::healthy;
    }
    if (ready) {
        // Silence alone is not enough: an idle link without repeated failures stays healthy, and
        // so does one that has just woken.
        bool deaf = now - lastWakeAt > wakeGrace && now - lastReplyAt > silenceBeforeDeaf && failures >= missesBeforeDeaf;
        return deaf ? Verdict::rebuild : Verdict::healthy;
    }
    // A link that is not ready gets 5 s at first, 15 s after one rebuild, and 300 s from the third
    // on.
    double allowed = patience[std::size_t(std::clamp(rebuilds, 0, 3))];
    return now - createdAt > allowed ? Verdict::rebuild : Verdict::healthy;
}

} // namespace vorn
