#pragma once
// The frames the tour's targets report while the tour runs. Several controls may stand for one
// target at once (a page leaving while the next arrives): the latest reporter's frame stands, the
// others wait as fall-backs, and the target has no frame once the last of them is gone. A report that
// leaves the standing frame as it was publishes nothing, so a scrolling page redraws the tour only
// when a target really moved. Main thread only.

#include "base/Published.h"
#include "tour/TourFrame.h"
#include "tour/TourTarget.h"

#include <cstdint>
#include <map>
#include <optional>

namespace vorn {

class TourRegistry {
public:
    using Owner = std::uintptr_t;
    using Frames = std::map<TourTarget, TourFrame>;

    // The one registry the settings window's marked controls report to.
    static TourRegistry& shared();

    const Published<Frames>& frames() const { return frames_; }
    Published<Frames>& frames() { return frames_; }
    std::optional<TourFrame> frame(const TourTarget& target) const;

    void report(const TourTarget& target, Owner owner, const TourFrame& frame);
    void remove(const TourTarget& target, Owner owner);
    // Every report forgotten at once: the tour stopped listening.
    void clear();

private:
    void publish(const TourTarget& target, std::optional<Owner> owner);

    Published<Frames> frames_;
    std::map<TourTarget, std::map<Owner, TourFrame>> owners_;
    std::map<TourTarget, Owner> latestOwner_;
};

} // namespace vorn
