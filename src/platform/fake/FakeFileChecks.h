#pragma once
// FileChecks that answer from a set of paths a test chose, e.g. the app paths of another system.

#include "base/FileChecks.h"

#include <set>
#include <string>

namespace vorn {

class FakeFileChecks final : public FileChecks {
public:
    FakeFileChecks() = default;
    explicit FakeFileChecks(std::set<std::string> existing) : paths(std::move(existing)) {}

    bool exists(const std::string& path) const override { return paths.count(path) != 0; }

    std::set<std::string> paths;
};

} // namespace vorn
