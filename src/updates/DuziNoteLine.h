#pragma once
// One line of release notes split into a bold title and a body, as the what's-new sheet and the
// changelog show it.

#include "updates/DuziParsedNotes.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziNoteLine {
    std::optional<std::string> title;
    std::vector<DuziStyledRun> body; // empty: the row shows the title alone
};

// "**Faster rings:** Opens sooner." gives the title "Faster rings" and the body "Opens sooner."; a
// line that does not open with a closed, non-empty "**…**" is all body.
DuziNoteLine notesAttributedText(const std::string& line);

} // namespace vorn
