#pragma once
// The built-in set of 823 line icons, drawn in a 24 × 24 unit space with y down: 797 icons from the
// icon document built into the program, 19 app icons drawn in code and seven design entries whose
// filled glyphs are built elsewhere. A slot stores an icon as "lc." + its name; those names are
// kept in configurations and setup files and never change.
//
// The set is read on first use; joined paths are kept in a bounded memo (the cache registry's
// "library icon paths").

#include "icons/DuziIconNode.h"
#include "toolkit/layer/Path.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn::DuziIconLibrary {

struct Entry {
    std::string name;  // unique; the symbol name is "lc." + name
    std::string words; // keywords separated by single spaces
    std::vector<DuziIconNode> nodes; // empty for the design entries
};

// The whole set: the document's icons in order, then the app icons, then the design entries.
const std::vector<Entry>& entries();
// Bare name → position in entries(); the first entry keeps a repeated name.
const std::unordered_map<std::string, std::size_t>& index();

// Reads an icon document; malformed items and elements are skipped. A document that does not parse
// or whose top level is not an array of arrays gives an empty set, without the app icons or the
// design entries.
std::vector<Entry> loadEntries(std::string_view document);
// The icon document built into the program.
std::string_view builtInDocument();

std::vector<Entry> appIcons();
std::vector<Entry> designEntries();
// A circle element whose numbers are written as their shortest text with a fraction part ("6.0").
DuziIconNode circleNode(double cx, double cy, double r);

// Symbol names whose names contain the trimmed, lower-cased query, then those whose keywords do.
std::vector<std::string> search(std::string_view query);
// "lc." + name for every entry, in set order.
std::vector<std::string> allSymbolNames();
// The icon's drawing in the 24-unit space, unstroked; one leading "lc." is ignored. None for a name
// outside the set; an empty path for a design entry.
std::optional<Path> path(std::string_view name);

// System symbol names drawn as library icons.
const std::vector<std::pair<std::string, std::string>>& symbolAliases();
// The alias of a symbol name, or the name itself.
std::string resolvedSymbolName(const std::string& name);
const std::vector<std::string>& designGlyphNames();

// The model's symbol lists fed by this library: only names drawn with a picture.
std::vector<std::string> symbolSearch(std::string_view query);
std::vector<std::string> ringSymbolChoices();

} // namespace vorn::DuziIconLibrary
