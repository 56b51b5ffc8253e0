#pragma once
// The controller's road to the trigger claims: which ring owns each shortcut, mouse button and device
// button, registered with the hot-key service, the mouse tap and the device watcher. The controller
// asks for a rebuild at start and after every edit that changes a ring's identity, order or
// trigger fields, and for everything to be let go at quit.

namespace vorn {

struct DuziConfiguration;

class DuziTriggerClaimsService {
public:
    virtual ~DuziTriggerClaimsService() = default;
    // Claims every trigger of `live` afresh; `main` is the configuration whose first ring an app's own
    // button opens (the same as `live` unless an app ring is being edited).
    virtual void rebuild(const DuziConfiguration& live, const DuziConfiguration& main) = 0;
    // Unregisters every global hot key (at quit).
    virtual void unregisterAll() = 0;
    // Tries again the shortcuts the last rebuild could not have (another program held them); for
    // when the desktop session becomes active again and when the configuration is published anew.
    virtual void retryRefusedShortcuts() {}
};

} // namespace vorn
