#include "program/DuziAppRingOpening.h"

#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziAppRingStatus.h"
#include "apprings/DuziAutomaticAppRings.h"

#include <algorithm>

namespace vorn {

DuziAppRingOpening::DuziAppRingOpening(DuziAppRingOpeningSources sources) : sources_(std::move(sources)) {}

DuziOpenApp DuziAppRingOpening::describe(const AppWindowInfo& window) const
{
    std::optional<std::string> name;
    if (sources_.appName) name = sources_.appName(window.bundleIdentifier);
    if (!name && !window.wmClassClass.empty()) name = window.wmClassClass;
    return {window.bundleIdentifier, name.value_or(std::string())};
}

std::optional<DuziOpenApp> DuziAppRingOpening::appForOpen()
{
    const auto& set = sources_.set();
    const auto hasAppRing = [&set](std::string_view bundleID) { return containsAssignment(bundleID, set.assignments); };
    const auto window = set.targeting == DuziAppTargeting::underPointer ? sources_.tracker.appUnderPointer(hasAppRing)
                                                                        : sources_.tracker.frontmostApp(hasAppRing);
    if (!window) return std::nullopt;
    return describe(*window);
}

std::optional<DuziOpenApp> DuziAppRingOpening::runningApp(const std::string& bundleID)
{
    // The desktop offers no list of running apps by identifier; the apps the tracker knows stand in.
    const auto& set = sources_.set();
    const auto hasAppRing = [&set](std::string_view b) { return containsAssignment(b, set.assignments); };
    if (const auto front = sources_.tracker.frontmostApp(hasAppRing); front && front->bundleIdentifier == bundleID)
        return describe(*front);
    if (const auto& last = sources_.tracker.lastExternalApp(); last && last->bundleIdentifier == bundleID)
        return describe(*last);
    return std::nullopt;
}

std::optional<std::string> DuziAppRingOpening::appBeingEdited() const
{
    const auto editing = sources_.editingProfileID ? sources_.editingProfileID() : std::nullopt;
    if (!editing) return std::nullopt;
    for (const auto& assignment : sources_.set().assignments)
        if (assignment.profileID == *editing) return assignment.bundleID;
    return std::nullopt;
}

bool DuziAppRingOpening::isEditingAppRing() const
{
    return sources_.editingProfileID && sources_.editingProfileID().has_value();
}

bool DuziAppRingOpening::appRingsOn() const { return sources_.set().isEnabled; }

bool DuziAppRingOpening::isSwitchedOff(const std::string& bundleID) const
{
    const auto& off = sources_.set().disabledApps;
    return std::find(off.begin(), off.end(), bundleID) != off.end();
}

bool DuziAppRingOpening::hasProfile(const std::string& bundleID) const
{
    return sources_.set().profileForApp(bundleID) != nullptr;
}

bool DuziAppRingOpening::wantsMakeOnOpen(const std::string& bundleID, const DuziConfiguration& main) const
{
    const auto& set = sources_.set();
    const DuziAppProfile* profile = set.profileForApp(bundleID);
    if (!profile) return true;
    return needsGenerating(*profile, main) && set.assignmentsOfProfile(profile->id).size() < 2;
}

void DuziAppRingOpening::makeOnOpen(const DuziOpenApp& app, const DuziConfiguration& main)
{
    if (sources_.makeOnOpen) sources_.makeOnOpen(app, main);
}

void DuziAppRingOpening::noteRecent(const std::string& bundleID) { sources_.recentApps.note(bundleID); }

std::optional<std::pair<DuziGroup, DuziConfiguration>>
DuziAppRingOpening::statusForOpen(const DuziGroup& ring, const DuziConfiguration& main,
                                  const std::optional<std::string>& bundleID) const
{
    return appDuziStatusForOpen(sources_.set(), bundleID, ring, main);
}

std::string DuziAppRingOpening::openOutcome(const DuziGroup& ring, const DuziConfiguration& main,
                                            const std::optional<std::string>& bundleID) const
{
    return vorn::openOutcome(sources_.set(), bundleID, ring, main);
}

} // namespace vorn
