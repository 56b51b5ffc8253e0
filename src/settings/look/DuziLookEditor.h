#pragma once
// The one route by which the look sub-tabs change a ring: every edit goes into the selected ring's own
// look (a ring without one first gets a copy of the global look), a design choice fits the ring to
// the design, and the preview's animations are replayed on request, a newer request replacing a
// pending one. Made once per settings window over its root view's selected ring and replay.

#include "base/TimerHandle.h"
#include "duzi/panel/DuziReplay.h"
#include "model/DuziAppearance.h"
#include "model/DuziGroup.h"
#include "settings/root/DuziSettingsController.h"

#include <functional>
#include <optional>

namespace vorn {

class Scheduler;

struct DuziLookServices {
    DuziSettingsController& controller;
    Scheduler& scheduler;
    // The ring the look sub-tabs edit (it may be a fallback ring that is not in the configuration).
    std::function<DuziGroup()> selectedRing;
    std::function<void()> clearSelectedSlot;
    // The ring list edit that leaves an undo step.
    std::function<void(const DuziSettingsController::Edit&)> editRingsWithUndo;
    // The global look back to the default configuration's.
    std::function<void()> resetLook;
    // The select sound in a design's voice at a volume (0...1).
    std::function<void(DuziThemeKind voice, double volume)> playSelect;
    // The preview's replay request.
    std::function<void(const DuziReplay&)> publishReplay;
};

class DuziLookEditor {
public:
    // Designs that carry one layer at most; every other design carries three.
    static int layerLimit(DuziThemeKind design) { return design == DuziThemeKind::solaris ? 1 : 3; }
    static constexpr double kAppearingReplayDelay = 0.25;
    static constexpr double kTuningReplayDelay = 0.35;

    explicit DuziLookEditor(DuziLookServices services);
    ~DuziLookEditor();
    DuziLookEditor(const DuziLookEditor&) = delete;
    DuziLookEditor& operator=(const DuziLookEditor&) = delete;

    DuziSettingsController& controller() { return services_.controller; }
    const DuziConfiguration& configuration() { return services_.controller.configuration().value(); }
    // The selected ring's own look, else the global one.
    DuziAppearance effectiveAppearance();

    // Writes `change` into the selected ring's own look, stored even when it altered nothing; a ring
    // that is not in the configuration changes nothing. Leaves no undo step.
    void editDuziAppearance(const std::function<void(DuziAppearance&)>& change);
    // A number of the look: reads the effective look, writes through editDuziAppearance.
    std::function<double()> reader(double DuziAppearance::*field);
    std::function<void(double)> writer(double DuziAppearance::*field);
    // The global look back to its default; rings with a look of their own keep it.
    void resetAppearance();
    // Chooses a design for the selected ring: trims its layers to the design's limit (one undo step,
    // the selected slot cleared), hands the sounds back to the design, plays its select sound, rebuilds
    // the look from the design's defaults and drops a pending replay.
    void chooseTheme(DuziThemeKind design);

    // Replays one animation in the preview after `delay` seconds; a pending replay is replaced.
    void replayPreview(DuziReplayKind kind, double delay);
    bool replayPending() const { return replayWork_.isActive(); }
    void cancelReplay();

private:
    DuziLookServices services_;
    TimerHandle replayWork_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
