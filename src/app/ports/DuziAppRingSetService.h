#pragma once
// The app rings (each app's rings of its own) as the controller's load, save and edit steps touch
// them. The controller holds the live set; behind this seam are its stored document "appProfiles"
// with its ".unreadable" copy, the starting set of an upgrading user ("vorn.appRingsDecided"), the
// action approvals that depend on the set, and the re-planning of automatic app rings.

#include "model/DuziAppProfileSet.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziConfiguration;

class DuziAppRingSetService {
public:
    struct Loaded {
        DuziAppProfileSet set;
        // The set differs from the stored one (starting set not written, repairs, approvals): save it.
        bool changed = false;
        // Why a stored set could not be used, for the log.
        std::optional<std::string> problem;
    };

    virtual ~DuziAppRingSetService() = default;
    // Starts following the app in front.
    virtual void startTracking() = 0;
    // At load, after the configuration: reads the stored set (writing the starting set for an
    // upgrading user, keeping unreadable data), re-plans and compacts it, lets the approvals migrate
    // once against it and prunes them. `configurationStored` tells whether any configuration was
    // stored, readable or not.
    virtual Loaded loadStored(bool configurationStored, const DuziConfiguration& live) = 0;
    // Writes the set; false when it could not be encoded or written (lastSaveError says why).
    virtual bool save(const DuziAppProfileSet& set) = 0;
    virtual std::string lastSaveError() const { return {}; }
    // Removes the stored set and its unreadable copy.
    virtual bool removeStored() = 0;
    // The first ring's layout changed: re-plans stale automatic app rings in `set`. True when it changed.
    virtual bool regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration& live) = 0;
};

} // namespace vorn
