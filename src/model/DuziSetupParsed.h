#pragma once
// What reading a setup file yields (DuziSetupParsed) and why a read fails (DuziSetupFailure).

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziJSONValue.h"
#include "model/DuziMouseSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

using DuziSetupLedger = std::map<std::string, DuziJSONValue>;

struct DuziSetupParsed {
    DuziConfiguration configuration;             // checked, repaired, run slots unreviewed
    std::optional<DuziAppProfileSet> appRings;   // absent for a bare configuration or a file without them
    std::optional<DuziSetupLedger> ledger;       // as read; applied by nothing
    std::optional<DuziMouseSettings> mouse;      // after repairs; absent when nothing valid remains
    std::int64_t formatVersion = 2;              // 1 for a bare configuration
    std::vector<std::string> ignoredLiveReferences; // technical keys found, sorted, each once
    std::vector<std::string> repairs;            // repair sentences in the order they arose

    friend bool operator==(const DuziSetupParsed&, const DuziSetupParsed&) = default;
};

struct DuziSetupFailure {
    enum class Kind { invalid, tooLarge, unreadable, newerThanThisVersion, appDuziFile };
    Kind kind = Kind::unreadable;
    std::string sentence; // for `invalid` only

    static DuziSetupFailure invalid(std::string sentence) { return {Kind::invalid, std::move(sentence)}; }
    static DuziSetupFailure of(Kind kind) { return {kind, {}}; }

    friend bool operator==(const DuziSetupFailure&, const DuziSetupFailure&) = default;
};

} // namespace vorn
