/*
 * Keeps the ring view's lasting state: builds its step sequences on the host's scheduler, stamps
 * phase changes with that scheduler's time and swaps in new view values.
 */
#include "duzi/view/DuziViewState.h"

#include "base/Scheduler.h"

namespace vorn {

DuziViewState::DuziViewState(DuziViewServices services)
    : services_(std::move(services)), fanSteps_(services_.scheduler), replaySteps_(services_.scheduler),
      plainSteps_(services_.scheduler)
{
}

double DuziViewState::now() const { return services_.scheduler.now(); }

void DuziViewState::changePhase(const Transaction& transaction)
{
    phaseChange = PhaseChange{transaction, now()};
}

std::optional<DuziView> DuziViewState::exchangeView(DuziView view)
{
    // Empty on the first call, as no view was held yet.
    std::optional<DuziView> previous = std::move(view_);
    view_ = std::move(view);
    return previous;
}

} // namespace vorn
