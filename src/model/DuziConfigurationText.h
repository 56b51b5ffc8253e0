#pragma once
// The configuration document as text, read and written one ring at a time.
//
// A setup at the ring limit is a document of several megabytes. Building its whole JSON tree before
// reading it (or before writing it) costs far more than the reading itself: hundreds of thousands of
// small allocations that all live at once and are all freed at once. These functions keep at most one
// ring's tree alive: the reader decodes each ring as soon as its object closes, the writer writes each
// ring's text as soon as its tree is built. The results are exactly those of the whole-tree path
// (parseJson + DuziConfiguration::fromJson, and dumpJson of DuziConfiguration::toJson), with the same
// refusals: invalid JSON or UTF-8, a NUL byte, trailing text, nesting deeper than kJsonMaxDepth,
// numbers too large for a double, and, on writing, NaN or infinite numbers.

#include "base/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziConfiguration;

Decoded<DuziConfiguration> decodeConfigurationText(std::string_view text);

// Compact text (no indentation); none when the configuration holds a number JSON cannot carry.
std::optional<std::string> encodeConfigurationText(const DuziConfiguration& configuration);

} // namespace vorn
