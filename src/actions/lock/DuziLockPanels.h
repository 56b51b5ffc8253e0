#pragma once
// The keyboard lock's windows as the lock sees them: a dimmed backdrop on every screen with the
// card above them on the screen under the pointer, and the permission card shown when a lock could
// not start. The Qt implementation lives in actions/qt; tests use a recording fake.

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

struct DuziLockRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const DuziLockRect&, const DuziLockRect&) = default;
};

// The card can be clicked: it overlaps some screen by at least 48 × 48 points.
bool duziCardReachable(const std::optional<DuziLockRect>& card, const std::vector<DuziLockRect>& screens);

class DuziLockPanels {
public:
    virtual ~DuziLockPanels() = default;
    // Dismisses the permission card, then fades in a backdrop per screen and the card; `onUnlock`
    // is what the card's Unlock pill runs.
    virtual void showCard(std::function<void()> onUnlock) = 0;
    // Fades the card and the backdrops out together (they are gone for the lock at once).
    virtual void fadeOut() = 0;
    // Removes the card and the backdrops at once, without a fade (before a rebuild).
    virtual void removeAtOnce() = 0;
    // The card's frame while it is shown and visible; none otherwise.
    virtual std::optional<DuziLockRect> visibleCardFrame() const = 0;
    virtual std::vector<DuziLockRect> screenFrames() const = 0;
    // Shows the permission card, or brings the one shown forward and gives it the keyboard.
    // `onRetry` runs from "Try again" after the card was dismissed.
    virtual void showPermissionCard(std::function<void()> onRetry) = 0;
    virtual void dismissPermissionCard() = 0;
    virtual bool permissionCardShown() const = 0;
};

} // namespace vorn
