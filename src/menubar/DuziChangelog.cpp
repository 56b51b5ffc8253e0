#include "menubar/DuziChangelog.h"

#include "model/DuziBrand.h"

namespace vorn {

std::string DuziChangelog::subtitle(std::size_t versions)
{
    if (versions == 0) return "Every version of " + DuziBrand::name + ", newest first";
    return std::to_string(versions) + " version" + (versions == 1 ? "" : "s") + ", newest first";
}

std::vector<DuziChangelogEntry> DuziChangelog::entries(const DuziReleaseNotesStore& store,
                                                        const std::string& runningVersion)
{
    std::vector<DuziChangelogEntry> list;
    for (const std::string& version : store.versions()) {
        DuziChangelogEntry entry{version, version == runningVersion, std::nullopt, {}};
        if (const auto notes = store.notes(version)) {
            entry.date = notes->date;
            entry.sections = DuziParsedNotes::parse(notes->text, notes->format, version).sections;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace vorn
