#pragma once
// DuziGroup in its stored JSON form.

#include "model/DuziGroup.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziGroup& value);
template <>
Decoded<DuziGroup> fromJson<DuziGroup>(const Json& json);

} // namespace vorn
