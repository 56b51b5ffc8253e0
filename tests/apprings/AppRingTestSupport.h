/*
 * Builds fresh rings, profiles, assignments and run slots for several test files; a profile gets
 * its one ring from simpleRing, and linkTo copies the profile's id, which must therefore be final
 * before the link is made.
 */
#pragma once
// Small app rings and sets for the app-ring tests.

#include "model/DuziAppProfileSet.h"

#include <string>

namespace vorn::testing {

inline DuziGroup simpleRing(std::string name, std::size_t slots = 4)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = std::move(name);
    ring.layers.push_back(DuziLayer::empty(slots));
    return ring;
}

inline DuziAppProfile simpleAppRing(std::string name)
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.configuration.groups.push_back(simpleRing("Editor"));
    return profile;
}

inline DuziAppAssignment linkTo(const DuziAppProfile& profile, std::string bundleID, std::string name = "App")
{
    // Values go by position, the third being the file path and the fourth the profile id.
    return {std::move(bundleID), std::move(name), std::nullopt, profile.id, std::nullopt, std::nullopt};
}

inline DuziAction runSlot(bool reviewed)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    // The last value is the reviewed mark.
    slot.run = DuziRunSpec{DuziRunSpec::Engine::command, "echo hi", DuziRunSpec::Context::none,
                           DuziRunSpec::Show::background, reviewed};
    return slot;
}

} // namespace vorn::testing
