#pragma once
// Reads every #include of a source tree and holds each against the layer table: an include of a
// folder the including folder may not reach, a system header family the folder may not use, and a
// file in a folder the table does not know are all reported with file, line and reason. It also
// holds the table against the tree: an arrow that no include follows allows what nothing needs.

#include "LayerTable.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::architecture {

// Paths relative to src/ ("model/DuziGroup.h") and the files' text.
using SourceTree = std::map<std::string, std::string>;

// Every C++ source and header under the folder, by path relative to it.
SourceTree readSourceTree(const std::filesystem::path& root);

struct Include {
    int line = 0;
    std::string path;
    bool angled = false;
};

// The #include lines of a file (conditional ones too; commented-out lines are not includes).
std::vector<Include> includesOf(std::string_view text);

// An include that stays allowed for now, with the work that removes it. An empty include stands
// for every include of the file that the table forbids.
struct Exemption {
    std::string file;
    std::string include;
    std::string removedBy;
};

struct Violation {
    std::string file;
    int line = 0;
    std::string include;
    std::string reason;
};

// One arrow of a row: `from` may include `to` directly.
struct Arrow {
    std::string from;
    std::string to;

    bool operator==(const Arrow&) const = default;
    auto operator<=>(const Arrow&) const = default;
};

struct CheckResult {
    std::vector<Violation> violations;
    // Exemptions that no longer match an include: the fault they covered is gone, so is their row.
    std::vector<Exemption> stale;
    // Arrows of the table that no file of the row's folder includes across, in the table's order.
    // Reach stays transitive for includes, but each arrow must be one that some include takes, so
    // the rows say what the folders really use.
    std::vector<Arrow> unusedArrows;
};

CheckResult checkIncludes(const LayerTable& table, const SourceTree& tree,
                          const std::vector<Exemption>& exemptions = {});

std::string describe(const Violation& violation);
std::string describe(const Arrow& arrow);

} // namespace vorn::architecture
