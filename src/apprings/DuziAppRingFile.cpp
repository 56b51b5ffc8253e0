/*
 * Turns one app ring into shareable JSON and reads such JSON back into a set. Import decodes,
 * checks the version, validates, and counts apps and profiles before it touches the set, so each
 * refusal happens ahead of the single push_back. The linked apps are handed back to the caller and
 * not assigned here.
 */
#include "apprings/DuziAppRingFile.h"

#include "apprings/DuziAppRingNames.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziImportChecks.h"
#include "model/json/DuziAppProfileJson.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziSetupFile.h"

namespace vorn {

std::optional<std::string> exportData(const DuziAppProfileSet& set, const Uuid& profileID)
{
    const DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile) return std::nullopt;
    DuziAppProfileSet::Shared shared;
    shared.version = DuziAppProfileSet::currentVersion;
    shared.profile = *profile;
    shared.apps = set.assignmentsOfProfile(profileID);
    // Only the copies in shared lose their buttons; the set's own assignments keep theirs.
    for (auto& app : shared.apps) {
        app.mouseButton.reset();
        app.hidButton.reset();
    }
    return dumpJson(sortedKeysJson(toJson(shared)), 2);
}

Result<DuziImportedAppRing, DuziAppProfileSet::ImportError> importShared(DuziAppProfileSet& set, std::string_view data)
{
    using ImportError = DuziAppProfileSet::ImportError;
    auto parsed = parseJson(data);
    if (!parsed) return ImportError::unreadable();
    auto shared = fromJson<DuziAppProfileSet::Shared>(*parsed);
    if (!shared) return ImportError::unreadable();
    if (shared->version > DuziAppProfileSet::currentVersion) return ImportError::newerThanThisVersion();
    if (auto problem = validationProblem(shared->profile)) return ImportError::invalid(std::move(*problem));
    if (shared->apps.size() > DuziImportLimits::linkedApps)
        return ImportError::invalid("That app ring lists more apps than Vorn can hold.");
    DuziConfiguration configuration = std::move(shared->profile.configuration);
    clearRunReviews(configuration);
    if (set.profiles.size() >= DuziAppProfileSet::maximumProfiles) return ImportError::tooMany();

    // A new profile is built instead of reusing the decoded one, so just the name and
    // configuration cross over and every other field keeps its default.
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = uniqueName(set, shared->profile.name);
    profile.configuration = std::move(configuration);
    set.profiles.push_back(std::move(profile));
    return DuziImportedAppRing{set.profiles.back().id, std::move(shared->apps)};
}

std::string proposedAppRingFileName(const DuziAppProfile& profile)
{
    // A ring's name may hold characters a file name cannot.
    std::string name = profile.name;
    // Replaced one for one, so "Mail/Work" proposes "Mail-Work app ring.json".
    for (char& c : name)
        if (c == '/' || c == '\0') c = '-';
    return name + " app ring.json";
}

} // namespace vorn
