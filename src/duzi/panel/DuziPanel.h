#pragma once
// What the ring controller asks of the ring panel: show a ring (or toggle it when the same ring's
// trigger fires again), tell it that the trigger holding it was released or that the device whose
// button held it went away, warm it up ahead of the first ring, and close it. Times are on the
// Scheduler's clock (seconds); `distantPast` until a ring first opens or closes. Main thread only.

#include "base/Uuid.h"
#include "duzi/panel/DuziTriggerKind.h"
#include "duzi/panel/DuziWarmPictures.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziHIDSignature.h"

#include <limits>
#include <optional>
#include <string_view>

namespace vorn {

class DuziPanel {
public:
    static constexpr double distantPast = -std::numeric_limits<double>::infinity();

    virtual ~DuziPanel() = default;

    // Closes any shown ring and shows this one: centred on the display with index `menuBarScreen`
    // (raised so its caption fits) when given, else on the pointer.
    virtual void presentDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                             std::optional<int> menuBarScreen) = 0;
    // Presents the ring unless it is the one shown; then a repeat of the trigger that opened it
    // within 0.12 s of that press is ignored, and anything else closes it ("toggle: same ring").
    virtual void toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                            std::optional<int> menuBarScreen) = 0;
    // Logs and closes the shown ring; without one only ends what is left of a fading one.
    virtual void closeDuzi(std::string_view reason, bool animated, bool hideFromCapture) = 0;
    virtual void triggerReleased() = 0;
    virtual void inputDeviceLost(const DuziHIDSignature& signature) = 0;
    // Builds a panel once, ahead of use, when none exists, drawing those pictures: for the ring shown
    // last (as `config` has it now, or as it was shown when `config` no longer holds it, an app's ring),
    // else for `ring`.
    virtual void prewarm(const DuziGroup& ring, const DuziConfiguration& config, DuziWarmPictures pictures) = 0;

    // The ring at the bottom of the shown ring's stack; none when no ring is shown.
    virtual std::optional<Uuid> rootDuziID() const = 0;
    virtual bool isShowingRing() const = 0;
    // What holds the shown ring open (`programmatic` when nothing does).
    virtual DuziTriggerKind trigger() const = 0;
    virtual double openedAt() const = 0;
    virtual double closedAt() const = 0;
    // The time of the press that causes the next present or toggle (none: now).
    virtual void setPressedAt(std::optional<double> time) = 0;
};

} // namespace vorn
