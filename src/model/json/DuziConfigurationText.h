#pragma once
// The configuration document as text, read and written one ring at a time.
//
// A setup at the ring limit is a document of several megabytes. Building its whole JSON tree before
// reading it (or before writing it) costs far more than the reading itself: hundreds of thousands of
// small allocations that all live at once and are all freed at once. These functions keep at most one
// ring's tree alive: the reader decodes each ring as soon as its object closes, the writer writes each
// ring's text as soon as its tree is built. The results are exactly those of the whole-tree path
// (parseJson + fromJson<DuziConfiguration>, and dumpJson of DuziConfiguration::toJson), with the same
// refusals: invalid JSON or UTF-8, a NUL byte, trailing text, nesting deeper than kJsonMaxDepth,
// numbers too large for a double, and, on writing, NaN or infinite numbers.

#include "base/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziConfiguration;

// Parses and reads a stored document ring by ring; never throws.
Decoded<DuziConfiguration> decodeConfigurationText(std::string_view text);

// The document as text, or none when it holds a number JSON cannot carry. Compact text (indent < 0)
// is written ring by ring; indented text is the whole tree's.
std::optional<std::string> encodeConfigurationText(const DuziConfiguration& configuration, int indent = -1);

} // namespace vorn
