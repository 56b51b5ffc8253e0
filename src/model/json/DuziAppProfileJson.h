#pragma once
// DuziAppProfile in its stored JSON form.

#include "model/DuziAppProfile.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAppProfile& value);
template <>
Decoded<DuziAppProfile> fromJson<DuziAppProfile>(const Json& json);

} // namespace vorn
