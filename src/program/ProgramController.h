#pragma once
// The third stage of the program: the shortcuts that open rings (hot keys over the display, the
// ring opener, the trigger claims), the controller's panel service, and the application delegate
// that makes the ring controller at launch. Without a display the stand-ins take the claims and the
// panel service, and nothing opens a ring.

#include "app/DuziAppDelegate.h"
#include "app/DuziRingOpener.h"
#include "app/DuziTriggerClaims.h"
#include "platform/DuziHotKeys.h"
#include "program/DuziStandIns.h"
#include "program/DesignWarmUp.h"
#include "program/PanelServiceWiring.h"
#include "program/ProgramServices.h"

#include <memory>

namespace vorn {

class ProgramController {
public:
    // `terminate` ends the event loop. Everything given must outlive the controller stage.
    ProgramController(ProgramServices& services, LiveController& live, std::function<void()> terminate);
    ~ProgramController();
    ProgramController(const ProgramController&) = delete;
    ProgramController& operator=(const ProgramController&) = delete;

    DuziAppDelegate& delegate() { return *delegate_; }

private:
    ProgramServices& services_;
    DuziStandInTriggerClaims triggerClaimsStandIn_;
    DuziStandInPanel panelStandIn_;
    DesignWarmUp designWarmUp_;
    PanelServiceWiring panelService_;
    std::unique_ptr<DuziHotKeys> hotKeys_;
    std::unique_ptr<DuziRingOpener> ringOpener_;
    std::unique_ptr<DuziTriggerClaims> triggerClaims_;
    std::unique_ptr<DuziAppDelegate> delegate_;
    Subscription workspaceChanges_;
};

} // namespace vorn
