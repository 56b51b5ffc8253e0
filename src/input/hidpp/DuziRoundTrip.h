#pragma once
// Timing rules of a HID++ link, none of which reads a clock: the caller passes every time (seconds).
// `DuziRoundTrip` smooths the measured answer times of one link into the time-out of its next
// request and doubles it after each missed reply. `DuziRetrySchedule` is the series of pauses
// between repeated attempts. `DuziLinkHealth` decides whether a link must be torn down and rebuilt.

#include <array>
#include <optional>

namespace vorn {

struct DuziRoundTrip {
    static constexpr double initial = 0.5;
    static constexpr double floor = 0.4;
    static constexpr double ceiling = 2.0;

    std::optional<double> smoothed;
    double variation = 0;
    int missed = 0;

    void observe(double sample);
    void timedOut() { ++missed; }
    double timeout() const;

    bool operator==(const DuziRoundTrip&) const = default;
};

namespace DuziRetrySchedule {
inline constexpr std::array<double, 7> delays{0.1, 0.2, 0.4, 0.8, 1.5, 3.0, 5.0};
double delay(int afterAttempt);
int tries(double within, double requestTimeout);
} // namespace DuziRetrySchedule

struct DuziLinkHealth {
    enum class Verdict { healthy, rebuild };

    static constexpr std::array<double, 4> patience{5, 15, 60, 300};
    static constexpr int missesBeforeDeaf = 5;
    static constexpr double silenceBeforeDeaf = 20;
    static constexpr double wakeGrace = 15;

    static Verdict verdict(bool ready, bool unsupported, double createdAt, int failures, double lastReplyAt,
                           double lastWakeAt, int rebuilds, double now);
};

} // namespace vorn
