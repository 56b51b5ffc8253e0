#pragma once
// A child's outcome as a status code and one line of detail, the way every run reports it:
// `exited` gives its status and the last line it wrote to standard error, a time-out 124, a stop 130
// and a failed start 127 with "Could not start " and the program's name.

#include "actions/DuziProcessJob.h"

#include <string>
#include <string_view>

namespace vorn {

struct DuziOutcomeStatus {
    static constexpr std::size_t longestDetail = 120; // characters, before "…"

    int status = 0;
    std::string detail;

    // `executable` names the program for a failed start (its last path component).
    static DuziOutcomeStatus of(const DuziProcessJob::Outcome& outcome, std::string_view errorText,
                                std::string_view executable);

    // The last non-empty line of the text, trimmed of spaces and tabs, cut to 120 characters and "…".
    static std::string lastLine(std::string_view errorText);

    friend bool operator==(const DuziOutcomeStatus&, const DuziOutcomeStatus&) = default;
};

} // namespace vorn
