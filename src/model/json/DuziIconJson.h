#pragma once
// DuziIcon in its stored JSON form.

#include "model/DuziIcon.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziIcon& value);
template <>
Decoded<DuziIcon> fromJson<DuziIcon>(const Json& json);

} // namespace vorn
