#pragma once
// The changelog's words: its subtitle and the versions it lists with the notes of each (from the
// release-notes store, newest first).

#include "updates/DuziParsedNotes.h"
#include "updates/DuziReleaseNotesStore.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziChangelogEntry {
    std::string version;
    bool installed = false;
    std::optional<double> date;             // seconds since 1970
    std::vector<DuziParsedNotes::Section> sections; // empty: "No release notes were published for this version."
};

class DuziChangelog {
public:
    static constexpr const char* emptyText = "No release notes are kept on this computer yet.";
    static constexpr const char* noNotesText = "No release notes were published for this version.";

    // "3 versions, newest first"; with none, "Every version of Vorn, newest first".
    static std::string subtitle(std::size_t versions);
    static std::vector<DuziChangelogEntry> entries(const DuziReleaseNotesStore& store, const std::string& runningVersion);
};

} // namespace vorn
