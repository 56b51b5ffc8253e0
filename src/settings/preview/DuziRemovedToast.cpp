/*
 * Ties the toast to one undo depth: removalRan stores the depth the removal left behind, and a
 * report of any other depth hides the toast again.
 */
#include "settings/preview/DuziRemovedToast.h"

#include "base/Scheduler.h"
#include "settings/preview/DuziEditHistory.h"

namespace vorn {

DuziRemovedToast::DuziRemovedToast(Scheduler& scheduler, DuziEditHistory& history, std::function<void()> changed)
    : scheduler_(scheduler), history_(history), changed_(std::move(changed))
{
    depthWatch_ = history_.undoDepth().subscribe([this](std::size_t depth) {
        if (shownAtDepth_ && depth != *shownAtDepth_) hide();
    });
}

DuziRemovedToast::~DuziRemovedToast() { hideTimer_.cancel(); }

void DuziRemovedToast::removalRan(std::size_t depthBefore)
{
    const std::size_t depth = history_.undoDepth().value();
    if (depth <= depthBefore) return; // nothing was recorded, so there is nothing to undo
    // A second removal restarts the full time, since the earlier timer would otherwise hide the
    // new toast too soon.
    hideTimer_.cancel();
    shownAtDepth_ = depth;
    hideTimer_ = scheduler_.postAfter(kShownSeconds, [this] { hide(); });
    if (changed_) changed_();
}

void DuziRemovedToast::undoRemoval()
{
    if (!shownAtDepth_) return;
    // Compared before hide() clears the stored depth; hiding before the undo also means the depth
    // change finds nothing left to hide.
    const bool ours = history_.undoDepth().value() == *shownAtDepth_;
    hide();
    if (ours) history_.undo();
}

void DuziRemovedToast::hide()
{
    hideTimer_.cancel();
    if (!shownAtDepth_) return;
    shownAtDepth_.reset();
    if (changed_) changed_();
}

} // namespace vorn
