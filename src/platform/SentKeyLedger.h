#pragma once
// A short-lived record of the key events this program synthesised itself.
//
// Synthesised X key events (XTest) look exactly like typed ones: they cannot carry a mark of the
// program that made them. So the key sender writes each event it sends here, with the time it sent
// it, and a tap of the program (the keyboard lock, a hot-key listener) that sees a key event asks
// `claim` whether it was one of ours. A claimed entry is used up, so one sent key is recognised
// once; entries older than `lifetime` no longer match and are dropped. The record is bounded, so a
// sender that nobody consults cannot make it grow.
//
// Safe to use from several threads (a tap may run off the main thread).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vorn {

class SentKeyLedger {
public:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        std::uint32_t keyCode = 0; // the X key code sent
        bool isPress = true;
        Clock::time_point sentAt;
    };

    static constexpr std::chrono::milliseconds defaultLifetime{1000};
    static constexpr std::size_t capacity = 256;

    explicit SentKeyLedger(std::chrono::milliseconds lifetime = defaultLifetime) : lifetime_(lifetime) {}

    void record(std::uint32_t keyCode, bool isPress, Clock::time_point sentAt = Clock::now());

    // True when an unexpired entry for this key and direction exists; the oldest such entry is
    // used up.
    bool claim(std::uint32_t keyCode, bool isPress, Clock::time_point seenAt = Clock::now());

    std::size_t size() const;

private:
    void dropExpired(Clock::time_point now);

    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    std::chrono::milliseconds lifetime_;
};

} // namespace vorn
