#pragma once
// The app-ring set as the running program saved it in its defaults file: under "appProfiles", as an
// object or as the text of one.

#include "../../support/TempFolder.h"
#include "base/Json.h"

#include <filesystem>
#include <optional>

namespace vorn::test {

inline std::optional<Json> savedAppRingSet(const std::filesystem::path& defaultsFile)
{
    auto stored = parseJson(readWhole(defaultsFile));
    if (!stored || !stored->contains("appProfiles")) return std::nullopt;
    Json set = (*stored)["appProfiles"];
    if (set.is_string()) {
        auto parsed = parseJson(set.get<std::string>());
        if (!parsed) return std::nullopt;
        set = *parsed;
    }
    return set;
}

} // namespace vorn::test
