#pragma once
// The one road from a trigger to the ring panel. Given the ring a trigger claims, it decides what is
// shown: the ring of the main configuration, or the ring of the app ring of the app in front (or
// under the pointer), made on demand. It notes the app as recently used, writes one
// "DUZI-OPEN requested" line describing the request, and asks the panel to present or toggle.
// Main thread only.

#include "app/ports/DuziMenuAvailabilityService.h"
#include "app/ports/DuziOpenAppRings.h"
#include "app/DuziOpenRequest.h"
#include "base/Published.h"
#include "duzi/panel/DuziPanel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziLog;
class DuziPermissionChecks;
class Scheduler;

struct DuziRingOpenerServices {
    DuziLog& log;
    Scheduler& scheduler; // the clock of the press time
    DuziOpenAppRings& appRings;
    DuziPermissionChecks& permissions;
    std::function<DuziPanel&()> panel;                       // made on first use by its owner
    std::function<const DuziConfiguration&()> mainConfiguration; // the stashed one while an app ring is edited
    std::function<const DuziConfiguration&()> liveConfiguration;
    std::function<std::string()> footprint;                  // memory in use, for the log line
    DuziMenuAvailabilityService* menuAvailability = nullptr; // none: menu-command slots are shown as stored
};

class DuziRingOpener final : public DuziRingOpening {
public:
    explicit DuziRingOpener(DuziRingOpenerServices services);

    void openDuzi(const DuziOpenRequest& request) override;

    // The app of the last request; none when no app was found.
    const std::optional<std::string>& lastDuziTarget() const { return lastDuziTarget_; }
    // Raised by one for every request that found a ring.
    Published<std::uint64_t> duziOpenStamp{0};
    // Whose ring was presented or toggled last: "default" for a main ring, else the app.
    const std::string& shownDuziIdentity() const { return shownDuziIdentity_; }

    // "keyboard(0xC0000)", "mouse(3)", "hid(page=9 usage=4 device=Mouse)", "programmatic".
    static std::string triggerText(const DuziTriggerKind& trigger);
    // 1.0, 0.35: the shortest text that reads back as the number, with at least one decimal.
    static std::string decimalText(double value);

private:
    DuziRingOpenerServices services_;
    std::optional<std::string> lastDuziTarget_;
    std::string shownDuziIdentity_ = "default";
};

} // namespace vorn
