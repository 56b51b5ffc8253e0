// The one sentence the update section shows for an update error, and the detail under it. Every
// sentence says what happened and that the running version is unchanged; network trouble is found
// even when the framework wraps it.
#pragma once

#include "updates/DuziUpdateError.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziUpdateWording {
    std::string message;
    std::optional<std::string> detail;

    bool operator==(const DuziUpdateWording&) const = default;
};

// `duringDownload` picks the download sentence for network trouble.
DuziUpdateWording errorWording(const DuziUpdateError& error, bool duringDownload);

} // namespace vorn
