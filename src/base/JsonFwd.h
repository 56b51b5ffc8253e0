#pragma once
// The program's JSON type by name only, for interfaces that pass documents through without reading
// them; code that builds or reads a document includes base/Json.h.

#include <nlohmann/json_fwd.hpp>

namespace vorn {

using Json = nlohmann::ordered_json;

} // namespace vorn
