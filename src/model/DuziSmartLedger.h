#pragma once
// An app ring's record of the menu commands the system placed on it (`issued`, in slot order) and
// the ones the person removed (`removed`, sorted, never suggested again). Reading keeps at most
// kLedgerEntries keys in each list, each at most kBaselineBytes long (see DuziJsonFields.h).

#include "model/DuziHash.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSmartLedger {
    std::vector<std::string> issued;
    std::vector<std::string> removed;
    std::optional<std::string> appVersion;
    std::optional<double> refreshedAt; // seconds since 1970

    friend bool operator==(const DuziSmartLedger&, const DuziSmartLedger&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziSmartLedger> {
    std::size_t operator()(const vorn::DuziSmartLedger& l) const noexcept
    {
        return vorn::duziHashOf(l.issued, l.removed, l.appVersion, l.refreshedAt);
    }
};
