#pragma once
// The user's app rings as the defaults database keeps them: the "appProfiles" document, read in any
// form a store may hold it, repaired, and written back whole; the starting set of an installation
// from before app rings ("vorn.appRingsDecided"); and the unreadable copy. A stored set that does not
// decode, or that a newer version wrote, is never dropped: it is copied under "appProfiles.unreadable"
// and the standard set is used until the user's next change is saved.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class Defaults;

class DuziStoredAppRingSet {
public:
    static constexpr std::string_view key = "appProfiles";
    static constexpr std::string_view decidedKey = "vorn.appRingsDecided";
    // The document is a setting, not an exchanged file: one far above 200 full app rings is damage.
    static constexpr std::size_t largestDocument = 64u * 1024u * 1024u;

    struct Loaded {
        DuziAppProfileSet set;
        // The set differs from what is stored (repaired at load): it is due to be saved.
        bool changed = false;
        // Why the stored set could not be used, for the log; none when it was used or none was stored.
        std::optional<std::string> problem;
    };

    explicit DuziStoredAppRingSet(Defaults& defaults) : defaults_(defaults) {}

    // The load step: writes the starting set for an upgrading user (a configuration is stored, no app
    // rings are, and the decision was never recorded), records the decision, then reads the set.
    Loaded load(bool configurationStored);
    // Writes the set as compact JSON; false (with the store's reason in lastError) when it could not.
    bool save(const DuziAppProfileSet& set);
    // Removes the document and its unreadable copy.
    bool removeStored();
    std::string lastError() const { return lastError_; }

private:
    Defaults& defaults_;
    std::string lastError_;
    bool keepsUnreadable_ = false;
};

} // namespace vorn
