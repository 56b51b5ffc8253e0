#pragma once
// What the controller needs of the ring panel: warming it up (and hearing when the warmed pictures
// were let go), closing a shown ring, and when a ring last opened and closed (for the reopen rule).
// Times are on the Scheduler's clock.

#include "base/Subscription.h"

#include <functional>
#include <optional>
#include <string_view>

namespace vorn {

struct DuziConfiguration;
struct DuziGroup;

class DuziPanelService {
public:
    virtual ~DuziPanelService() = default;
    // Builds the panel ahead of its use, with every seat's hovered look: for the ring shown last, else
    // for this ring.
    virtual void prewarm(const DuziGroup& ring, const DuziConfiguration& configuration) = 0;
    // As `prewarm`, but draws the opening's pictures alone (what a resting program may hold).
    virtual void warmOpening(const DuziGroup& ring, const DuziConfiguration& configuration) = 0;
    // Calls `then` from the main loop each time the rings' kept pictures have been let go after a while
    // with no ring shown, while the token lasts (never where no ring is drawn).
    [[nodiscard]] virtual Subscription whenPicturesReleased(std::function<void()> then)
    {
        (void)then;
        return {};
    }
    // Closes the shown ring, if any, with the reason the log records.
    virtual void closeShownRing(std::string_view reason) = 0;
    virtual bool isShowingRing() const = 0;
    // A ring is shown and a mouse button opened it (so its release is what closes it).
    virtual bool isHeldByMouseButton() const { return false; }
    // None when no ring opened (or closed) yet.
    virtual std::optional<double> openedAt() const = 0;
    virtual std::optional<double> closedAt() const = 0;
};

} // namespace vorn
