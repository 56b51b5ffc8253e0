#pragma once
// Waits a limited time for the next button pressed on a mouse, through both readers at once: the
// mouse-button tap's recorder (standard buttons) and the device watcher's (any device button). A
// standard button reaches both; the device report of one waits 0.3 s so the tap's report wins.
// Every reader, permission and timer comes in through the wiring, so the finder holds no platform
// state. Main thread only; late events of an earlier search are dropped by generation.

#include "input/DuziRatchetOutcome.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

struct DuziRatchetReaders {
    bool standard = false; // input control granted: the tap may run
    bool device = false;   // device access granted: the watcher may run
};

class DuziRatchetFinder {
public:
    using Completion = std::function<void(const DuziRatchetOutcome&)>;

    struct Wiring {
        std::function<DuziRatchetReaders()> readers;
        std::function<bool()> logitechPresent;
        std::function<bool()> mousePresent;
        std::function<void(std::function<void(std::int64_t)>)> startStandard;
        std::function<void()> cancelStandard;
        std::function<void(std::function<void(const DuziHIDSignature&)>)> startDevice;
        std::function<void()> cancelDevice;
        std::function<void(double seconds, std::function<void()>)> schedule;
        std::function<void(const std::string&)> log;
    };

    static constexpr double deviceDelay = 0.3;

    explicit DuziRatchetFinder(Wiring wiring);
    ~DuziRatchetFinder();

    void start(Completion completion, double seconds);
    // Ends a running search; its completion is never called.
    void cancel();
    bool isSearching() const { return search_.has_value(); }
    int generation() const { return generation_; }

private:
    struct Search {
        DuziRatchetReaders readers;
        bool logitechPresent = false;
        bool finished = false;
    };
    enum class Rule { standard, device, timeOut };
    void finish(int generation, Rule rule, std::int64_t button, const DuziHIDSignature& signature);
    std::optional<DuziRatchetOutcome> apply(Rule rule, std::int64_t button, const DuziHIDSignature& signature);
    void log(const std::string& line) const;
    // Runs `work` only while this finder lives.
    template <typename F>
    auto whileAlive(F work);

    Wiring wiring_;
    std::optional<Search> search_;
    int generation_ = 0;
    Completion completion_;
    std::shared_ptr<DuziRatchetFinder*> self_;
};

} // namespace vorn
