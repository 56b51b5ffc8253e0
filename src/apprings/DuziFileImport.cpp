#include "apprings/DuziFileImport.h"

#include "apprings/DuziAppRingSetEdits.h"
#include "model/DuziBrand.h"
#include "model/DuziImportChecks.h"
#include "model/json/DuziAppAssignmentJson.h"
#include "model/json/DuziAppProfileJson.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziSetupFile.h"

#include <unordered_set>

namespace vorn::DuziFileImport {

namespace {

bool hasTrigger(const DuziGroup& ring)
{
    return ring.keystroke || ring.globalKeystroke || ring.appKeystroke || ring.mouseButton || ring.hidButton ||
           ring.appMouseButton || ring.appHidButton || ring.globalMouseButton || ring.globalHidButton;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "groups[0]" or "designs.dark" as steps.
void appendToken(std::string_view token, std::vector<PathStep>& path)
{
    while (!token.empty()) {
        const std::size_t cut = token.find_first_of(".[");
        if (cut != 0) path.push_back({std::string(token.substr(0, cut)), std::nullopt});
        if (cut == std::string_view::npos) return;
        if (token[cut] == '.') {
            token.remove_prefix(cut + 1);
            continue;
        }
        const std::size_t close = token.find(']', cut);
        if (close == std::string_view::npos) return;
        std::size_t index = 0;
        for (char c : token.substr(cut + 1, close - cut - 1))
            if (c >= '0' && c <= '9') index = index * 10 + static_cast<std::size_t>(c - '0');
        path.push_back({{}, index});
        token.remove_prefix(close + 1);
    }
}

// The text between the first pair of straight quotes after `from`.
std::optional<std::string> quotedName(std::string_view text, std::size_t from = 0)
{
    const std::size_t open = text.find('"', from);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(open + 1, close - open - 1));
}

// A decoder's message ("key \"profile\": groups[0]: missing key \"id\"") as the path it names and
// the reason that ends it.
std::string phraseFor(std::string_view message)
{
    std::vector<PathStep> path;
    while (true) {
        if (startsWith(message, "key \"")) {
            const std::size_t end = message.find("\": ", 5);
            if (end == std::string_view::npos) break;
            path.push_back({std::string(message.substr(5, end - 5)), std::nullopt});
            message.remove_prefix(end + 3);
            continue;
        }
        const std::size_t colon = message.find(": ");
        if (colon == std::string_view::npos) break;
        const std::string_view token = message.substr(0, colon);
        if (token.empty() || token.find(' ') != std::string_view::npos) break;
        appendToken(token, path);
        message.remove_prefix(colon + 2);
    }
    if (startsWith(message, "missing key \""))
        return "\u201C" + codingPathText(path, quotedName(message)) + "\u201D is missing";
    if (message.find("found null") != std::string_view::npos)
        return "\u201C" + codingPathText(path) + "\u201D has no value";
    if (startsWith(message, "expected ") || message.find(" must be an ") != std::string_view::npos)
        return "\u201C" + codingPathText(path) + "\u201D has the wrong kind of value";
    if (startsWith(message, "unknown enumeration name \"")) {
        // "unknown enumeration name "x" for key "y"": the place is the key.
        const std::size_t forKey = message.find("\" for key ");
        if (forKey != std::string_view::npos) {
            if (auto key = quotedName(message, forKey + 1)) path.push_back({*key, std::nullopt});
        }
        return "\u201C" + codingPathText(path) + "\u201D is damaged";
    }
    return "\u201C" + codingPathText(path) + "\u201D is damaged";
}

} // namespace

std::string AppDuziOutcome::message() const
{
    std::string text = "Added. It is not used by any app yet.";
    if (!offered.empty()) text += " You can choose which apps use it.";
    if (!keptOnTheirOwnDuzi.empty()) {
        text += " ";
        for (std::size_t i = 0; i < keptOnTheirOwnDuzi.size(); ++i) text += (i ? ", " : "") + keptOnTheirOwnDuzi[i];
        text += keptOnTheirOwnDuzi.size() == 1 ? " already has" : " already have";
        text += " a ring of its own, which was not changed.";
    }
    if (skipped > 0)
        text += " " + std::to_string(skipped) + (skipped == 1 ? " app" : " apps") +
                " listed in the file could not be offered.";
    if (offered.empty()) text += " Pick it from an app's menu to use it.";
    if (keptInactiveTriggers)
        text += " Its shortcut and button settings were kept, but only your main ring's shortcuts and buttons are "
                "active.";
    return text;
}

Result<AppDuziOutcome, DuziAppProfileSet::ImportError> importAppDuzi(std::string_view data, DuziAppProfileSet& set,
                                                                      std::string_view ownBundleID)
{
    if (data.size() > DuziSetupFile::largestFile)
        return DuziAppProfileSet::ImportError::invalid("That file is too large to be an app ring.");
    auto imported = importShared(set, data);
    if (!imported) return imported.error();

    AppDuziOutcome outcome;
    outcome.profileID = imported->profileID;
    std::unordered_set<std::string> seen;
    for (const auto& app : imported->apps) {
        const bool valid = isValidBundleIdentifier(app.bundleID);
        const bool own = app.bundleID == ownBundleID;
        // An earlier entry reserves its identifier even when it was itself skipped for its name.
        const bool repeated = !seen.insert(app.bundleID).second;
        const bool oversized = longerThan(app.name, DuziImportLimits::appName) ||
                               (app.path && (longerThan(*app.path, DuziImportLimits::appPath) ||
                                             app.path->find('\0') != std::string::npos));
        if (!valid || own || repeated || oversized) {
            ++outcome.skipped;
            continue;
        }
        if (containsAssignment(app.bundleID, set.assignments)) {
            outcome.keptOnTheirOwnDuzi.push_back(app.name);
            continue;
        }
        outcome.offered.push_back({app.bundleID, app.name, app.path, outcome.profileID, std::nullopt, std::nullopt});
    }
    if (const DuziAppProfile* profile = set.profileByID(outcome.profileID))
        for (const auto& ring : profile->configuration.groups)
            if (hasTrigger(ring)) outcome.keptInactiveTriggers = true;
    return outcome;
}

std::vector<std::string> assignOfferedApps(const std::vector<DuziAppAssignment>& offered, const Uuid& profileID,
                                           DuziAppProfileSet& set)
{
    std::vector<std::string> linked;
    for (const auto& app : offered) {
        if (!set.profileByID(profileID)) break;
        if (app.bundleID.empty() || containsAssignment(app.bundleID, set.assignments)) continue;
        set.assignments.push_back({app.bundleID, app.name, app.path, profileID, std::nullopt, std::nullopt});
        linked.push_back(app.name);
    }
    return linked;
}

std::string appDuziErrorMessage(const DuziAppProfileSet::ImportError& error, std::string_view data)
{
    using Kind = DuziAppProfileSet::ImportError::Kind;
    if (data.size() <= DuziSetupFile::largestFile) {
        if (auto sentence = sniffMessage(sniffFile(data), false)) return *sentence;
    }
    const std::string& brand = DuziBrand::name;
    switch (error.kind) {
    case Kind::newerThanThisVersion:
        return "That file is from a newer " + brand + ". Update " + brand + ", then try again. Nothing was changed.";
    case Kind::tooMany:
        return "There are already as many app rings as " + brand + " allows. Remove one first. Nothing was changed.";
    case Kind::invalid: return error.sentence + " Nothing was changed.";
    case Kind::unreadable: break;
    }
    if (auto phrase = appDuziDecodeProblem(data)) return "That app ring cannot be read: " + *phrase + ". Nothing was changed.";
    return "That app ring cannot be read. Nothing was changed.";
}

std::string codingPathText(const std::vector<PathStep>& path, const std::optional<std::string>& missingKey)
{
    std::string text;
    auto appendKey = [&](const std::string& key) {
        if (!text.empty()) text += ".";
        text += quotedFileKey(key);
    };
    for (const auto& step : path) {
        if (step.index)
            text += "[" + std::to_string(*step.index) + "]";
        else
            appendKey(step.key);
    }
    if (missingKey) appendKey(*missingKey);
    return text.empty() ? std::string("the top level") : text;
}

std::optional<std::string> appDuziDecodeProblem(std::string_view data)
{
    auto parsed = parseJson(data);
    if (!parsed) return "\u201C" + codingPathText({}) + "\u201D is damaged";
    auto shared = fromJson<DuziAppProfileSet::Shared>(*parsed);
    if (shared) return std::nullopt;
    return phraseFor(shared.error().message);
}

} // namespace vorn::DuziFileImport
