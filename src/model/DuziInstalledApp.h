#pragma once
// An app installed on this machine as the discovery of the app rings finds it: its desktop-file id
// (the bundle identifier here), the name to show and where its entry lives.

#include "model/DuziHash.h"

#include <string>

namespace vorn {

struct DuziInstalledApp {
    std::string bundleID; // never empty
    std::string name;
    std::string path;

    const std::string& id() const { return bundleID; }
    friend bool operator==(const DuziInstalledApp&, const DuziInstalledApp&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziInstalledApp> {
    std::size_t operator()(const vorn::DuziInstalledApp& a) const noexcept { return vorn::duziHashOf(a.bundleID, a.name, a.path); }
};
