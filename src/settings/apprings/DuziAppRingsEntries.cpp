/*
 * Builds the App rings page's lists from the ring assignments, the installed apps and the search
 * text. sections() walks these sources in a fixed order and passes the apps through one shared set
 * of seen ids, so the earliest section keeps an app. groupedEntries() runs it without a search and
 * sorts the result again by ring and switched-off state. The search text is folded once and then
 * tested against the names and ids.
 */
#include "settings/apprings/DuziAppRingsEntries.h"

#include "apprings/DuziAppNameOrder.h"
#include "model/DuziAppCategory.h"
#include "model/DuziAppSuggestions.h"

#include <algorithm>
#include <unordered_set>

namespace vorn::duzi_app_rings {
namespace {

// The result is a view into the argument's characters, so it must not outlive them. For " a b "
// first is 1 and last is 3, which gives the three characters "a b". Text made of blanks alone
// gives an empty view, which sections() treats as no search.
std::string_view trimmedSpacesAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isAscii(std::string_view text)
{
    // Without the cast, a signed char would make bytes from 0x80 up negative, and they would pass
    // as ASCII.
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text folded once, tested against many names. Most names and ids are plain ASCII: those are
// compared letter by letter without folding them into a new string, which a keystroke over a few
// thousand apps would otherwise do twice per app.
class FoldedQuery {
public:
    explicit FoldedQuery(std::string_view text)
        : empty_(text.empty()), folded_(caseFoldedName(text)), asciiText_(isAscii(folded_))
    {
    }
    bool matches(std::string_view bundleID, std::string_view name) const
    {
        // An empty query accepts even an app with neither name nor id.
        if (empty_) return true;
        return contains(name) || contains(bundleID);
    }

private:
    bool contains(std::string_view text) const
    {
        if (isAscii(text)) {
            // An ASCII text holds no folded form of a text with other letters (the fold of ß is "ss",
            // so a folded query may well be ASCII; the other way round it never is).
            if (!asciiText_) return false;
            // Only the app's side is lowered here, because folded_ is folded already: "fire"
            // matches "Firefox" at its first letter. For an empty needle std::search returns the
            // start, which equals the end when the text is empty too, hence the extra test below.
            const auto found = std::search(text.begin(), text.end(), folded_.begin(), folded_.end(),
                                           [](char a, char b) { return asciiLower(a) == b; });
            return found != text.end() || folded_.empty();
        }
        // Text with other letters has to be folded whole, since folding can change its length and
        // a letter-by-letter comparison would miss that.
        return caseFoldedName(text).find(folded_) != std::string::npos;
    }

    // The constructor computes asciiText_ from folded_, and members are initialised in declaration
    // order, so folded_ must stay declared before asciiText_.
    bool empty_;
    std::string folded_;
    bool asciiText_;
};

struct Seen {
    std::unordered_set<std::string> ids;
    // Tests and records in one step: true the first time an id comes by, false afterwards.
    bool take(const std::string& id) { return ids.insert(id).second; }
};

// The path found now wins over the one stored in the assignment, and with neither it is empty. An
// app that cannot be located still gets an entry, marked as not installed, so its ring does not
// vanish from the page.
std::optional<DuziAppRingsEntry> assignedEntry(const DuziAppRingsSources& sources, const DuziAppAssignment& assignment,
                                               const FoldedQuery& query)
{
    const std::optional<std::string> located = sources.locate ? sources.locate(assignment.bundleID) : std::nullopt;
    if (!query.matches(assignment.bundleID, assignment.name)) return std::nullopt;
    std::string path = located ? *located : assignment.path.value_or(std::string());
    return DuziAppRingsEntry{{assignment.bundleID, assignment.name, std::move(path)}, located.has_value(), false};
}

} // namespace

bool matchesQuery(std::string_view bundleID, std::string_view name, std::string_view text)
{
    return FoldedQuery(text).matches(bundleID, name);
}

std::vector<DuziAppRingsSection> sections(const DuziAppRingsSources& sources, std::string_view query)
{
    const std::string_view text = trimmedSpacesAndTabs(query);
    const FoldedQuery folded(text);
    Seen seen;
    std::vector<DuziAppRingsSection> result;

    DuziAppRingsSection own{std::string(ownRingTitle), {}};
    for (const DuziAppAssignment& assignment : sources.set.assignments) {
        auto entry = assignedEntry(sources, assignment, folded);
        // An assignment that fails the search is not recorded as seen, so the same app can still
        // appear among the installed hits if its catalogue name matches.
        if (!entry) continue;
        // An app tied twice (a damaged set) is listed once.
        if (!seen.take(entry->app.bundleID)) continue;
        own.apps.push_back(std::move(*entry));
    }
    if (!own.apps.empty()) result.push_back(std::move(own));

    if (!text.empty()) {
        DuziAppRingsSection hits{std::string(installedHitsTitle), {}};
        // The match is tested before take(), so only apps that are really listed are recorded.
        for (const DuziInstalledApp& app : sources.catalogue)
            if (folded.matches(app.bundleID, app.name) && seen.take(app.bundleID)) hits.apps.push_back({app, true, false});
        if (!hits.apps.empty()) result.push_back(std::move(hits));
        return result;
    }

    for (const DuziAppSuggestions::FoundCategory& category : DuziAppSuggestions::found(sources.catalogue)) {
        DuziAppRingsSection section{std::string(duziAppCategoryTitle(category.category)), {}};
        for (const DuziAppSuggestions::Found& found : category.items) {
            // Verified matches go before unverified ones, so an app present in both lists is shown
            // without the unverified mark.
            for (const DuziInstalledApp& app : found.apps)
                if (seen.take(app.bundleID)) section.apps.push_back({app, true, false});
            for (const DuziInstalledApp& app : found.unverified)
                if (seen.take(app.bundleID)) section.apps.push_back({app, true, true});
        }
        if (!section.apps.empty()) result.push_back(std::move(section));
    }

    // Whatever no earlier section has taken ends up here, except the program itself.
    DuziAppRingsSection others{std::string(otherAppsTitle), {}};
    for (const DuziInstalledApp& app : sources.catalogue) {
        if (sources.ownBundleID && app.bundleID == *sources.ownBundleID) continue;
        if (seen.take(app.bundleID)) others.apps.push_back({app, true, false});
    }
    if (!others.apps.empty()) result.push_back(std::move(others));
    return result;
}

DuziAppRingsGroups groupedEntries(const DuziAppRingsSources& sources)
{
    // Both sets are built once, so each entry below needs just two hash lookups instead of a walk
    // through the assignments and the disabled apps.
    std::unordered_set<std::string> assigned;
    for (const DuziAppAssignment& assignment : sources.set.assignments) assigned.insert(assignment.bundleID);
    const std::unordered_set<std::string> disabled(sources.set.disabledApps.begin(), sources.set.disabledApps.end());

    DuziAppRingsGroups groups;
    // The sections are a temporary that lives for the whole loop, so their entries can be moved
    // out. The title is copied because it is still needed.
    for (DuziAppRingsSection& section : sections(sources, {})) {
        DuziAppRingsSection staying{section.title, {}};
        for (DuziAppRingsEntry& entry : section.apps) {
            const bool off = disabled.contains(entry.app.bundleID);
            const bool hasRing = assigned.contains(entry.app.bundleID);
            // Being switched off is checked first, so a disabled app lands there with or without a
            // ring. An app with a ring that is no longer installed joins it; an installed one with
            // a ring is in use; the rest stay in their section.
            if (off || (hasRing && !entry.installed))
                groups.switchedOff.push_back(std::move(entry));
            else if (hasRing)
                groups.inUse.push_back(std::move(entry));
            else
                staying.apps.push_back(std::move(entry));
        }
        // A section emptied by the regrouping is dropped, so no heading stands over nothing.
        if (!staying.apps.empty() && staying.title != ownRingTitle) groups.more.push_back(std::move(staying));
    }
    return groups;
}

std::string sectionSymbol(std::string_view title)
{
    if (title == ownRingTitle) return "circle.hexagongrid.fill";
    if (title == installedHitsTitle) return "magnifyingglass";
    // The title doubles as the key: a category is recovered from the very text sections() put
    // there. A title that belongs to no category, such as the one for other installed apps, falls
    // through to the grid symbol.
    if (const auto category = duziAppCategoryFromTitle(title)) {
        switch (*category) {
        case DuziAppCategory::office: return "briefcase.fill";
        case DuziAppCategory::communication: return "bubble.left.and.bubble.right.fill";
        case DuziAppCategory::design: return "paintpalette.fill";
        case DuziAppCategory::development: return "chevron.left.forwardslash.chevron.right";
        case DuziAppCategory::production: return "waveform";
        case DuziAppCategory::playback: return "play.circle.fill";
        case DuziAppCategory::dj: return "dial.medium.fill";
        }
    }
    return "square.grid.2x2.fill";
}

} // namespace vorn::duzi_app_rings
