#pragma once
// The settings window's own modal layer: the changelog and troubleshooting sheets, a popout and a
// what's-new sheet, each open independently, drawn over the page under a scrim whose one tap closes
// them all. A what's-new sheet left pending by an update is picked up from the defaults once.

#include "base/Published.h"
#include "settings/root/DuziPresentationRequests.h"

#include <optional>

namespace vorn {

class Defaults;

class DuziModalLayer {
public:
    static constexpr const char* kPendingVersionKey = "Vorn.pendingWhatsNewVersion";
    static constexpr const char* kPendingFromKey = "Vorn.pendingWhatsNewFrom";

    explicit DuziModalLayer(Defaults& defaults) : defaults_(defaults) {}

    bool showsChangelog() const { return showsChangelog_; }
    bool showsTroubleshooting() const { return showsTroubleshooting_; }
    const std::optional<DuziPopoutRequest>& popout() const { return popout_; }
    const std::optional<DuziWhatsNewRequest>& whatsNew() const { return whatsNew_; }
    // The layer (and its scrim) exists while anything is open.
    bool isOpen() const { return showsChangelog_ || showsTroubleshooting_ || popout_ || whatsNew_; }

    void openChangelog();
    void openTroubleshooting();
    // Nothing closes the popout.
    void presentPopout(std::optional<DuziPopoutRequest> request);
    void presentWhatsNew(DuziWhatsNewRequest request);
    // Closes everything; a closed what's-new sheet also takes the pending keys with it.
    void dismissAll();
    // Shows the pending what's-new sheet unless the tour runs or a sheet is open; consumes its keys.
    void showPendingWhatsNew(bool tourRuns);

    // Bumped on every change, for the view to redraw.
    Published<unsigned>& revision() { return revision_; }

private:
    void changed() { revision_.set(revision_.value() + 1); }
    void removePendingKeys();

    Defaults& defaults_;
    bool showsChangelog_ = false;
    bool showsTroubleshooting_ = false;
    std::optional<DuziPopoutRequest> popout_;
    std::optional<DuziWhatsNewRequest> whatsNew_;
    Published<unsigned> revision_{0};
};

} // namespace vorn
