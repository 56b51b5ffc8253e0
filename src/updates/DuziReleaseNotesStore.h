// What changed in a version: notes shipped in the program's data folder ("ReleaseNotes/<version>.md")
// and the notes the updater received with newer versions, kept in the defaults database under
// "Vorn.releaseNotes" (at most 8 versions). Every call reads both sources afresh.
#pragma once

#include "platform/Defaults.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziReleaseNotesStore {
public:
    static constexpr const char* defaultsKey = "Vorn.releaseNotes";
    static constexpr std::size_t maximumEntries = 8;

    struct Notes {
        std::string text;
        std::string format;       // "markdown", "html", "plain-text", ...
        std::optional<double> date; // seconds since 1970
        bool operator==(const Notes&) const = default;
    };

    // `notesFolder` holds the shipped "<version>.md" files; `runningVersion` is this program's version.
    DuziReleaseNotesStore(Defaults& defaults, std::filesystem::path notesFolder, std::string runningVersion);

    std::optional<Notes> notes(const std::string& version) const;
    std::optional<Notes> storedNotes(const std::string& version) const;
    // The notes of `version` followed by the shipped notes of every version strictly between `since`
    // and it, newest first.
    std::optional<Notes> combinedNotes(const std::string& version, const std::optional<std::string>& since) const;
    // Every version with notes, and the running one, newest first.
    std::vector<std::string> versions() const;
    // False when the defaults database refused the write.
    bool store(const std::string& text, const std::string& format, std::optional<double> date, const std::string& version);

private:
    std::optional<std::string> bundleText(const std::string& version) const;
    std::optional<Json> document() const;

    Defaults& defaults_;
    std::filesystem::path notesFolder_;
    std::string runningVersion_;
};

} // namespace vorn
