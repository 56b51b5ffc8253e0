#pragma once
// The one pending settings-search jump: the search panel files a request, the settings view carries
// it out (page, sub-tab, scroll, glow) and fine-tune groups open for it. Only requestID is published:
// anchors coming and going while the page scrolls cause no redraw of the views that observe the jump.

#include "base/Published.h"
#include "base/Scheduler.h"
#include "kit/DuziSettingsSearchItem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSearchJump {
public:
    static constexpr double kOpensFor = 1.5; // seconds fine-tune groups open as they come on screen

    explicit DuziSearchJump(Scheduler& clock) : clock_(clock) {}

    // Sets the item and opensUntil, then raises requestID by one (which publishes).
    void request(const DuziSettingsSearchItem& item);

    Published<std::uint64_t>& requestID() { return requestID_; }
    const std::optional<DuziSettingsSearchItem>& item() const { return item_; }
    double opensUntil() const { return opensUntil_; } // on the scheduler's clock
    double now() const { return clock_.now(); }

    // "row:" + key when that row is on screen.
    std::optional<std::string> rowAnchor() const;
    // The row when on screen, else "sec:" + section when on screen, else none.
    std::optional<std::string> anchor() const;

    // Anchored views come and go. Views are counted per id, so of two views with one id the second
    // keeps the id registered when the first leaves.
    void appeared(const std::string& id);
    void disappeared(const std::string& id);
    bool isOnScreen(const std::string& id) const { return onScreen_.contains(id); }

private:
    Scheduler& clock_;
    Published<std::uint64_t> requestID_{0};
    std::optional<DuziSettingsSearchItem> item_;
    double opensUntil_ = -1e300; // the distant past
    std::map<std::string, int, std::less<>> onScreen_;
};

// A view's anchors, announced to a jump while the view is on screen. Show and hide events may come
// twice in a row; the jump's counts must move once each way.
class DuziAnchorAnnouncement {
public:
    explicit DuziAnchorAnnouncement(std::vector<std::string> ids) : ids_(std::move(ids)) {}

    // Announces the anchors as shown or gone; nothing without a jump or when nothing changes.
    void set(DuziSearchJump* jump, bool shown);
    bool shown() const { return shown_; }

private:
    std::vector<std::string> ids_;
    bool shown_ = false;
};

} // namespace vorn
