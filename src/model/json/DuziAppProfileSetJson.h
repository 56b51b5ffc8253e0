#pragma once
// DuziAppProfileSet in its stored JSON form.

#include "model/DuziAppProfileSet.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAppProfileSet::Shared& value);
template <>
Decoded<DuziAppProfileSet::Shared> fromJson<DuziAppProfileSet::Shared>(const Json& json);
Json toJson(const DuziAppProfileSet& value);
template <>
Decoded<DuziAppProfileSet> fromJson<DuziAppProfileSet>(const Json& json);

// The stored document, repaired: only assignments whose profile exists, one per bundle identifier
// (the first kept wins). None when it does not decode or is of a version above 2.
std::optional<DuziAppProfileSet> decodeStoredAppProfileSet(std::string_view data);

} // namespace vorn
