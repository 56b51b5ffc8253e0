#pragma once
// Timed sequences of view-state changes that a newer event supersedes. Each event takes a new
// generation (begin()); steps scheduled for it carry that generation and, when their time comes,
// run only if it is still current. Nothing is cancelled when a newer event arrives: the stale step
// runs and finds a different generation. Steps never run after their owner is gone.

#include "base/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vorn {

class GenerationSteps {
public:
    explicit GenerationSteps(Scheduler& scheduler);
    ~GenerationSteps();
    GenerationSteps(const GenerationSteps&) = delete;
    GenerationSteps& operator=(const GenerationSteps&) = delete;

    // Starts a new generation and returns it; every pending step of older ones becomes stale.
    std::int64_t begin();
    std::int64_t current() const;

    // Runs `step` on the next turn of the main loop if `generation` is still current then.
    void nextTurn(std::int64_t generation, std::function<void()> step);
    // Runs `step` `seconds` from now if `generation` is still current then.
    void after(std::int64_t generation, double seconds, std::function<void()> step);

private:
    struct State {
        std::int64_t generation = 0;
        bool alive = true;
    };
    std::function<void()> guarded(std::int64_t generation, std::function<void()> step) const;

    Scheduler& scheduler_;
    std::shared_ptr<State> state_;
};

} // namespace vorn
