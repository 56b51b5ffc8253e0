#pragma once
// DuziAppAssignment in its stored JSON form.

#include "model/DuziAppAssignment.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAppAssignment& value);
template <>
Decoded<DuziAppAssignment> fromJson<DuziAppAssignment>(const Json& json);

} // namespace vorn
