#pragma once
// The app-ring set: the master switch, how the app that picks a ring is found, the app rings
// (profiles), which app uses which ring (assignments) and the apps switched off for app rings. Stored
// as the "appProfiles" document and carried whole in a setup file under "appRings".
//
// Reading follows the stored document's rules: "version" 1 when missing (and 1 becomes 2 after
// reading), "isEnabled" read only from version 2 on, an unreadable "targeting" is `frontmost`, and any
// other wrong type fails the whole document. The operations that edit the set, write and read app-ring
// files and build an app ring's run configuration live in apprings/.

#include "base/Uuid.h"
#include "model/DuziAppAssignment.h"
#include "model/DuziAppProfile.h"
#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class DuziAppTargeting { frontmost, underPointer };

struct DuziAppProfileSet {
    static constexpr std::int64_t currentVersion = 2;
    static constexpr std::size_t maximumProfiles = 200;
    static constexpr std::size_t maximumDisabledApps = 2000;

    std::int64_t version = currentVersion;
    bool isEnabled = true;
    DuziAppTargeting targeting = DuziAppTargeting::frontmost;
    std::vector<DuziAppProfile> profiles;
    std::vector<DuziAppAssignment> assignments;
    std::vector<std::string> disabledApps;

    // The content of an app-ring file: one app ring and the apps it was made for.
    struct Shared {
        std::int64_t version = currentVersion;
        DuziAppProfile profile;
        std::vector<DuziAppAssignment> apps;

        // All three keys are required.
        friend bool operator==(const Shared&, const Shared&) = default;
    };

    // Why an app-ring file cannot be imported.
    struct ImportError {
        enum class Kind { invalid, unreadable, newerThanThisVersion, tooMany };
        Kind kind = Kind::unreadable;
        std::string sentence; // for `invalid` only

        static ImportError invalid(std::string sentence) { return {Kind::invalid, std::move(sentence)}; }
        static ImportError unreadable() { return {Kind::unreadable, {}}; }
        static ImportError newerThanThisVersion() { return {Kind::newerThanThisVersion, {}}; }
        static ImportError tooMany() { return {Kind::tooMany, {}}; }
        friend bool operator==(const ImportError&, const ImportError&) = default;
    };

    // The value used when nothing is stored: version 2, on, `frontmost`, three empty lists.
    static DuziAppProfileSet standard() { return DuziAppProfileSet{}; }
    static DuziAppProfileSet defaultSet() { return standard(); }

    // The set to write at start-up, or none: none once "vorn.appRingsDecided" is set, when a set is
    // stored, or on a first start; otherwise (an installation from before app rings) the standard set
    // switched off.
    static std::optional<DuziAppProfileSet> startingSet(const std::optional<std::string>& storedData,
                                                        bool configurationStored, bool appRingsDecided);


    const DuziAppProfile* profileByID(const Uuid& id) const;
    DuziAppProfile* profileByID(const Uuid& id);
    // The profile of the first assignment of exactly this bundle identifier (which may name none).
    const DuziAppProfile* profileForApp(const std::optional<std::string>& bundleID) const;
    std::vector<DuziAppAssignment> assignmentsOfProfile(const Uuid& id) const;

    struct ButtonAssignment {
        std::string bundleID;
        std::optional<std::int64_t> mouseButton; // 1 to 31 only
        std::optional<DuziHIDSignature> hidButton;
        friend bool operator==(const ButtonAssignment&, const ButtonAssignment&) = default;
    };
    std::vector<ButtonAssignment> assignmentsWithMouseButtons() const;

    // One string per assignment ("bundle|mouse|page:usage|PROFILE-ID", "-" for none), then each
    // switched-off app, then "on" or "off": the trigger claims are rebuilt when this changes.
    static std::vector<std::string> triggerSignature(bool isEnabled, const std::vector<DuziAppAssignment>& assignments,
                                                     const std::vector<std::string>& disabledApps);

    friend bool operator==(const DuziAppProfileSet&, const DuziAppProfileSet&) = default;
};

std::string_view duziAppTargetingName(DuziAppTargeting targeting);

} // namespace vorn
