#pragma once
// The app rings (each app's rings of its own) as the controller's load, save and edit steps touch
// them. The set, its stored document "appProfiles" with its ".unreadable" copy, the starting set of
// an upgrading user ("vorn.appRingsDecided") and the action approvals that depend on the set all
// live behind this seam.

namespace vorn {

class Defaults;
struct DuziConfiguration;

class DuziAppRingSetService {
public:
    virtual ~DuziAppRingSetService() = default;
    // Starts following the app in front.
    virtual void startTracking() = 0;
    // At load, after the configuration: reads the stored set (writing the starting set for an
    // upgrading user, keeping unreadable data), migrates and prunes the approvals. `configurationStored`
    // tells whether any configuration was stored, readable or not. True when the set changed and is
    // due to be saved.
    virtual bool loadStored(Defaults& defaults, bool configurationStored, const DuziConfiguration& live) = 0;
    // Writes the set; false when it could not be encoded or written.
    virtual bool save(Defaults& defaults) = 0;
    // The first ring's layout changed: re-plans stale automatic app rings. True when the set changed.
    virtual bool regenerateStaleRings(const DuziConfiguration& live) = 0;
};

} // namespace vorn
