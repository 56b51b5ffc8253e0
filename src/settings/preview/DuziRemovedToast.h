#pragma once
// The short "Removed | Undo" note after a seat was taken out of the ring in the preview. It shows
// only when the removal became an undo step of its own, leaves 4 s after the last removal, at once on
// Undo, and as soon as the history moves on (another step recorded, or one undone elsewhere), so its
// Undo can only ever take back that removal.

#include "base/Subscription.h"
#include "base/TimerHandle.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace vorn {

class DuziEditHistory;
class Scheduler;

class DuziRemovedToast {
public:
    static constexpr double kShownSeconds = 4;

    DuziRemovedToast(Scheduler& scheduler, DuziEditHistory& history, std::function<void()> changed);
    ~DuziRemovedToast();
    DuziRemovedToast(const DuziRemovedToast&) = delete;
    DuziRemovedToast& operator=(const DuziRemovedToast&) = delete;

    bool visible() const { return shownAtDepth_.has_value(); }
    // A removal ran; `depthBefore` is the undo depth before it. Shows only when it recorded a step.
    void removalRan(std::size_t depthBefore);
    // Undoes the removal the toast stands for (nothing when the history has moved on) and hides.
    void undoRemoval();

private:
    void hide();

    Scheduler& scheduler_;
    DuziEditHistory& history_;
    std::function<void()> changed_;
    std::optional<std::size_t> shownAtDepth_;
    TimerHandle hideTimer_;
    Subscription depthWatch_;
};

} // namespace vorn
