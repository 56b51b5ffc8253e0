/*
 * Encodes a whole setup as one JSON document and turns received bytes back into a checked setup.
 * Export goes from toJson through sortedKeysJson to text. Import goes through parse, which limits
 * the size, collects technical keys, decodes a setup file or a bare configuration, and then checks
 * each part. The checks share one rule: a returned sentence refuses the whole file, while a repair
 * changes the decoded data in place and adds a sentence to the list of repairs.
 */
#include "model/json/DuziSetupFile.h"

#include "model/DuziBrand.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziConfigurationCheck.h"
#include "model/DuziImportChecks.h"
#include "model/json/DuziAppAssignmentJson.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziJSONValueJson.h"
#include "model/json/DuziMouseSettingsJson.h"
#include "model/json/DuziObjectReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_set>

namespace vorn {

namespace {

// Entries must be in lower case and at most 32 bytes long, or isTechnicalKey can never match them.
constexpr std::array<std::string_view, 9> kTechnicalKeys{
    "pid", "processid", "processidentifier", "ppid", "axelement", "axuielement", "elementref", "liveelement", "windowid"};

// Only the bytes A to Z change, so the result does not depend on the locale and multi-byte UTF-8
// stays intact.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The whole key must match, in any letter case: "windowID" is found, "windowIDs" is not.
bool isTechnicalKey(std::string_view key)
{
    // The names are short; a longer key cannot be one of them.
    if (key.size() > 32) return false;
    const std::string lower = lowerAscii(key);
    return std::find(kTechnicalKeys.begin(), kTechnicalKeys.end(), lower) != kTechnicalKeys.end();
}

// Walks objects and arrays alike, each adding one level. An object at depth 63 still has its own
// keys compared, but its members are visited at depth 64 and return at once. Keys are kept as
// written, so "PID" and "pid" are two entries in the set.
void collectLiveReferences(const Json& value, int depth, std::set<std::string>& found)
{
    if (depth > DuziSetupFile::liveReferenceDepth) return;
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (isTechnicalKey(key)) found.insert(key);
            collectLiveReferences(member, depth + 1, found);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) collectLiveReferences(item, depth + 1, found);
    }
}

std::string curlyQuoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

using ParseResult = Result<DuziSetupParsed, DuziSetupFailure>;

ParseResult failure(DuziSetupFailure::Kind kind) { return DuziSetupFailure::of(kind); }

// The value count runs across all entries, while text length and depth are judged per entry. With
// two entries of 60,000 values each, the first passes and the second brings the total to 120,000,
// over the limit of 100,000.
std::optional<std::string> ledgerProblem(const DuziSetupLedger& ledger)
{
    std::size_t values = 0;
    for (const auto& [key, value] : ledger) {
        values += value.valueCount();
        if (key.size() > DuziSetupFile::ledgerText || value.longestText() > DuziSetupFile::ledgerText ||
            value.depth() > DuziSetupFile::ledgerDepth || values > DuziSetupFile::ledgerValues)
            return std::string("The ledger in that file is too large.");
    }
    return std::nullopt;
}

} // namespace

Json toJson(const DuziSetupFile& value)
{
    Json json = Json::object();
    json["format"] = value.format;
    json["version"] = value.version;
    if (value.exportedBy) json["exportedBy"] = *value.exportedBy;
    json["configuration"] = toJson(value.configuration);
    if (value.appRings) json["appRings"] = toJson(*value.appRings);
    // A ledger that is present but empty is written as an empty object, so it reads back as
    // present rather than absent.
    if (value.ledger) {
        Json& object = json["ledger"] = Json::object();
        for (const auto& [key, entry] : *value.ledger) object[key] = toJson(entry);
    }
    if (value.mouse) json["mouse"] = toJson(*value.mouse);
    return json;
}
template <>
Decoded<DuziSetupFile> fromJson<DuziSetupFile>(const Json& json)
{
    DuziSetupFile file;
    DuziObjectReader read(json);
    // The exporter's note passes through record with its own decoder because text() fills only a
    // plain string, and this field has to stay unset when the key is missing.
    read.text("format", file.format)
        .optional("version", file.version)
        .record("exportedBy", file.exportedBy, [](const Json& value) -> Decoded<std::string> {
            auto text = decodeValue<std::string>(value);
            if (text && text->size() > kTitleBytes) return DecodeError{"longer than the limit of " + std::to_string(kTitleBytes)};
            return text;
        });
    // record lets a missing key pass, so the requirement is enforced here; a null configuration
    // counts as missing too.
    if (read.ok() && !read.present("configuration")) read.fail(json_detail::missingKey("configuration"));
    read.record("configuration", file.configuration, fromJson<DuziConfiguration>)
        .record("appRings", file.appRings, fromJson<DuziAppProfileSet>)
        .record("mouse", file.mouse, fromJson<DuziMouseSettings>);
    // Only the outer type is tested here. The entries are free-form, and their size limits are
    // applied later by parse, so a caller that decodes directly gets an unbounded ledger.
    if (const Json* ledger = read.present("ledger")) {
        if (!ledger->is_object()) {
            read.fail(json_detail::inKey("ledger", DecodeError{"expected an object, found " +
                                                               std::string(jsonTypeName(*ledger))}));
        } else {
            DuziSetupLedger entries;
            for (const auto& [key, value] : ledger->items()) entries[key] = toJSONValue(value);
            file.ledger = std::move(entries);
        }
    }
    if (!read.ok()) return read.error();
    return file;
}

// Arrays keep their order and only their items are rebuilt. Keys compare byte by byte, so "B"
// comes before "a".
Json sortedKeysJson(const Json& value)
{
    if (value.is_array()) {
        Json list = Json::array();
        for (const auto& item : value) list.push_back(sortedKeysJson(item));
        return list;
    }
    if (!value.is_object()) return value;
    // The map holds pointers into value, so a member is copied only when the recursive call
    // rebuilds it.
    std::map<std::string, const Json*> sorted;
    for (const auto& [key, member] : value.items()) sorted[key] = &member;
    Json object = Json::object();
    for (const auto& [key, member] : sorted) object[key] = sortedKeysJson(*member);
    return object;
}



// A version "1.2" with build "34" gives the brand name followed by " 1.2 build 34".
std::string DuziSetupFile::exportedByText(const std::optional<std::string>& shortVersion,
                                          const std::optional<std::string>& build)
{
    std::vector<std::string> pieces;
    if (shortVersion) pieces.push_back(*shortVersion);
    if (build) pieces.push_back("build " + *build);
    std::string text = DuziBrand::name;
    if (!pieces.empty()) {
        text += " ";
        for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? " " : "") + pieces[i];
    }
    return text;
}

std::optional<std::string> DuziSetupFile::encodedJSON(const DuziSetupFile& file)
{
    return dumpJson(sortedKeysJson(toJson(file)), 2);
}

// The depth argument is the level at which value itself is counted, so a higher start searches
// fewer levels below it.
std::vector<std::string> DuziSetupFile::findLiveReferences(const Json& value, int depth)
{
    std::set<std::string> found;
    collectLiveReferences(value, depth, found);
    return {found.begin(), found.end()};
}

// Only a bad ring position is repaired; every other fault found here refuses the file. On a
// refusal, configuration and repairs may already have been changed by earlier rings, so the caller
// should use neither.
std::optional<std::string> DuziSetupFile::checkConfiguration(DuziConfiguration& configuration,
                                                             std::vector<std::string>& repairs)
{
    if (auto message = importValidationMessage(configuration, true)) return message;
    std::unordered_set<std::int64_t> heldPositions;
    for (auto& ring : configuration.groups) {
        if (longerThan(ring.name, DuziImportLimits::ringName)) return std::string("A ring has a name that is too long.");
        if (longerThan(ring.symbol, DuziImportLimits::symbolName))
            return std::string("A ring has an icon name that is too long.");
        if (auto problem = slotProblem(ring)) return problem;
        if (auto problem = ringBoundsProblem(ring)) return problem;
        if (ring.identityPosition) {
            // Positions run from 1 to 8 and the first ring to claim one keeps it. For rings with
            // 3, 3 and 9, the first keeps 3, the second is cleared as a duplicate and the third as
            // out of range.
            const std::int64_t position = *ring.identityPosition;
            if (position < 1 || position > 8) {
                ring.identityPosition.reset();
                repairs.push_back(curlyQuoted(ring.name) + " had a ring position that is not valid, so Vorn cleared it.");
            } else if (heldPositions.contains(position)) {
                ring.identityPosition.reset();
                repairs.push_back(curlyQuoted(ring.name) +
                                  " used a ring position that another ring already has, so Vorn cleared it.");
            } else {
                heldPositions.insert(position);
            }
        }
    }
    if (auto problem = settingsBoundsProblem(configuration)) return problem;
    return std::nullopt;
}

std::optional<std::string> DuziSetupFile::checkAppRings(DuziAppProfileSet& set, std::vector<std::string>& repairs)
{
    if (set.profiles.size() > DuziImportLimits::appRings)
        return "This file has " + std::to_string(set.profiles.size()) + " app rings. Vorn can hold up to " +
               std::to_string(DuziImportLimits::appRings) + ".";
    // This set does two jobs: a failed insert reveals a duplicate ID, and the finished set later
    // tells which links point to a ring in the file.
    std::unordered_set<Uuid> ids;
    for (const auto& profile : set.profiles)
        if (!ids.insert(profile.id).second)
            return std::string("This file has two app rings that share the same ID, so it cannot be used.");
    for (const auto& profile : set.profiles)
        if (auto problem = validationProblem(profile)) return problem;

    if (set.assignments.size() > DuziImportLimits::linkedApps)
        return std::string("This file links more apps to app rings than Vorn can hold.");
    std::vector<DuziAppAssignment> kept;
    std::unordered_set<std::string> linked;
    for (auto& assignment : set.assignments) {
        // The identifier, name, path and button tests come before the lookup of the ring, so a
        // malformed link refuses the file even if it would otherwise have been skipped.
        if (!isValidBundleIdentifier(assignment.bundleID))
            return std::string("An app ring is linked to an app with an invalid identifier.");
        if (longerThan(assignment.name, DuziImportLimits::appName) ||
            (assignment.path && (longerThan(*assignment.path, DuziImportLimits::appPath) ||
                                 assignment.path->find('\0') != std::string::npos)))
            return std::string("An app ring is linked to an app with a name or location that is too long.");
        if (deviceNameTooLong(assignment.hidButton))
            return std::string("An app ring is linked to an app whose device button has a name that is too long.");
        if (!ids.contains(assignment.profileID)) {
            repairs.push_back("The link for " + assignment.bundleID +
                              " pointed to an app ring that is not in the file, so Vorn skipped it.");
            continue;
        }
        // An app enters linked only once a link to it is kept. A link skipped for its missing ring
        // therefore does not block a later, usable link for the same app.
        if (linked.contains(assignment.bundleID)) {
            repairs.push_back(assignment.bundleID + " was linked to two app rings. Vorn kept the first.");
            continue;
        }
        // The identifier has to be copied into the set before the next line moves the assignment
        // away.
        linked.insert(assignment.bundleID);
        kept.push_back(std::move(assignment));
    }
    set.assignments = std::move(kept);

    // The limit applies to the list as it arrived, before invalid and repeated names are taken
    // out.
    if (set.disabledApps.size() > DuziImportLimits::disabledApps)
        return std::string("This file turns off more apps than Vorn can hold.");
    std::vector<std::string> disabled;
    std::unordered_set<std::string> seen;
    std::size_t dropped = 0;
    for (auto& app : set.disabledApps) {
        if (!isValidBundleIdentifier(app)) {
            ++dropped;
            continue;
        }
        // A repeated name is dropped without a repair sentence, as the outcome is the same; only
        // invalid names are counted for the summary.
        if (seen.insert(app).second) disabled.push_back(std::move(app));
    }
    if (dropped > 0)
        repairs.push_back(std::to_string(dropped) +
                          " app name(s) in the list of turned-off apps were not valid, so Vorn skipped them.");
    set.disabledApps = std::move(disabled);
    return std::nullopt;
}

Result<DuziSetupParsed, DuziSetupFailure> DuziSetupFile::parse(std::string_view bytes)
{
    using Kind = DuziSetupFailure::Kind;
    if (bytes.size() > largestFile) return failure(Kind::tooLarge);
    auto parsed = parseJson(bytes);
    if (!parsed || !parsed->is_object()) return failure(Kind::unreadable);
    const Json& top = *parsed;

    DuziSetupParsed result;
    // This looks at the raw JSON because the typed records have no place for such keys. They are
    // only reported and do not refuse the file.
    result.ignoredLiveReferences = findLiveReferences(top, 0);

    std::optional<std::string> exportedBy;
    const auto format = top.find("format");
    // A missing format, one that is not text and one with another value all lead to the else
    // branch, where the document is tried as an app-ring file or a bare configuration.
    if (format != top.end() && format->is_string() && format->get_ref<const std::string&>() == setupFormat) {
        auto file = fromJson<DuziSetupFile>(top);
        if (!file) return failure(Kind::unreadable);
        // Version 2 and lower go on, version 3 is refused; the app rings carry a version of their
        // own with the same rule.
        if (file->version > currentVersion) return failure(Kind::newerThanThisVersion);
        if (file->appRings && file->appRings->version > DuziAppProfileSet::currentVersion)
            return failure(Kind::newerThanThisVersion);
        result.configuration = std::move(file->configuration);
        result.appRings = std::move(file->appRings);
        result.ledger = std::move(file->ledger);
        result.mouse = std::move(file->mouse);
        result.formatVersion = file->version;
        exportedBy = std::move(file->exportedBy);
    } else {
        // An app-ring file is told by an object "profile" beside an array "apps". A document that
        // also has "groups" is taken for a configuration instead.
        const auto profile = top.find("profile");
        const auto apps = top.find("apps");
        if (profile != top.end() && profile->is_object() && apps != top.end() && apps->is_array() &&
            !top.contains("groups"))
            return failure(Kind::appDuziFile);
        auto configuration = fromJson<DuziConfiguration>(top);
        if (!configuration) return failure(Kind::unreadable);
        result.configuration = std::move(*configuration);
        result.formatVersion = 1;
    }

    if (auto refusal = checkConfiguration(result.configuration, result.repairs))
        return DuziSetupFailure::invalid(std::move(*refusal));
    if (result.appRings) {
        if (auto refusal = checkAppRings(*result.appRings, result.repairs))
            return DuziSetupFailure::invalid(std::move(*refusal));
    }
    // The free-form parts are never used, but they are still bounded.
    if (result.ledger) {
        if (auto refusal = ledgerProblem(*result.ledger)) return DuziSetupFailure::invalid(std::move(*refusal));
    }
    // The note is only measured and never reaches the result.
    if (exportedBy && longerThan(*exportedBy, exportedByLength))
        return DuziSetupFailure::invalid("The note of which program exported that file is too long.");

    // A file can claim that its own runs were reviewed, so the marks are cleared in the main
    // configuration and in the configuration of each app ring.
    clearRunReviews(result.configuration);
    if (result.appRings)
        for (auto& profile : result.appRings->profiles) clearRunReviews(profile.configuration);

    // Faults in the mouse settings never refuse the file: the bad field is unset, a sentence is
    // added and the other fields stay.
    if (result.mouse) {
        auto& mouse = *result.mouse;
        if (mouse.remapButton && (*mouse.remapButton < DuziMouseSettings::lowestRemapButton ||
                                  *mouse.remapButton > DuziMouseSettings::highestRemapButton)) {
            mouse.remapButton.reset();
            result.repairs.push_back("A mouse button that is not a real button was left out.");
        }
        if (mouse.remapHID && mouse.remapHID->size() > DuziMouseSettings::largestRemapHID) {
            mouse.remapHID.reset();
            result.repairs.push_back("A mouse button that was too large to be real was left out.");
        }
        // When nothing is left, the whole record goes, so the caller sees no mouse settings rather
        // than empty ones. The reference mouse points into result.mouse and must not be used after
        // this.
        if (mouse.isEmpty()) result.mouse.reset();
    }
    return result;
}

} // namespace vorn
