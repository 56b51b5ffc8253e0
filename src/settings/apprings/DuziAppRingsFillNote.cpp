/*
 * Decides whether the page shows a note about the seat count, and writes its text. The published
 * configuration gives the number of seats, and the planning record of each profile tells whether
 * its ring came out short. The wording then depends on whether no, one or several rings are short.
 */
#include "settings/apprings/DuziAppRingsFillNote.h"

#include "apprings/DuziRunConfiguration.h"

#include <numeric>
#include <vector>

namespace vorn {

bool isShortAppRing(const DuziAppProfile& profile)
{
    if (!profile.isAutomatic || !profile.generated) return false;
    // Wanted 12 and filled 9 leave 3, so the ring is short. A missing filled count is taken as
    // equal to wanted, and the difference of 0 reports nothing.
    const std::int64_t wanted = profile.generated->wanted.value_or(0);
    const std::int64_t filled = profile.generated->filled.value_or(wanted);
    return wanted - filled >= 1;
}

std::optional<DuziAppRingsFillNote> appRingsFillNote(const DuziAppProfileSet& set, const DuziConfiguration& published)
{
    if (!set.isEnabled) return std::nullopt;
    const std::vector<std::int64_t> layout = duziLayout(published);
    // The 64-bit zero makes the whole sum 64-bit. A layout of 6 and 8 gives 14 seats; a total of 8
    // gives no note, 9 does.
    const std::int64_t seats = std::accumulate(layout.begin(), layout.end(), std::int64_t{0});
    if (seats <= 8) return std::nullopt;

    std::vector<std::string> names;
    std::size_t count = 0;
    for (const DuziAppProfile& profile : set.profiles) {
        if (!isShortAppRing(profile)) continue;
        ++count;
        // Counting goes on after three names, so five short rings list three names followed by
        // "and more".
        if (names.size() < 3) names.push_back(profile.name);
    }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;

    DuziAppRingsFillNote note;
    note.someShort = count > 0;
    note.seats = seats;
    const std::string rest = ". Fill the rest yourself in the app’s ring, or use a smaller ring.";
    if (count == 0) {
        note.title = "Your ring has " + std::to_string(seats) + " seats";
        note.explanation = "Each app’s ring is filled from its own commands first, then common desktop ones. If an app "
                           "has fewer commands than your ring has seats, that app’s ring gets fewer seats and you will "
                           "be told here.";
    } else if (count == 1) {
        note.title = "Some apps can’t fill all " + std::to_string(seats) + " seats";
        note.explanation = list + " has fewer commands than your ring has seats, so its ring has fewer seats" + rest;
    } else {
        note.title = "Some apps can’t fill all " + std::to_string(seats) + " seats";
        note.explanation = std::to_string(count) + " apps have fewer commands than your ring has seats, so their rings "
                           "have fewer seats (" + list + (count >= 4 ? " and more" : "") + ")" + rest;
    }
    return note;
}

} // namespace vorn
