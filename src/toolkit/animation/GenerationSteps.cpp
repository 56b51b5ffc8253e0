#include "toolkit/animation/GenerationSteps.h"

namespace vorn {

GenerationSteps::GenerationSteps(Scheduler& scheduler)
    : scheduler_(scheduler), state_(std::make_shared<State>())
{
}

GenerationSteps::~GenerationSteps()
{
    state_->alive = false;
}

std::int64_t GenerationSteps::begin()
{
    return ++state_->generation;
}

std::int64_t GenerationSteps::current() const
{
    return state_->generation;
}

std::function<void()> GenerationSteps::guarded(std::int64_t generation, std::function<void()> step) const
{
    // The step holds the shared state, not the owner, so it can tell that the owner has gone.
    return [state = state_, generation, step = std::move(step)] {
        if (state->alive && state->generation == generation && step)
            step();
    };
}

void GenerationSteps::nextTurn(std::int64_t generation, std::function<void()> step)
{
    scheduler_.post(guarded(generation, std::move(step)));
}

void GenerationSteps::after(std::int64_t generation, double seconds, std::function<void()> step)
{
    scheduler_.postAfter(seconds, guarded(generation, std::move(step)));
}

} // namespace vorn
