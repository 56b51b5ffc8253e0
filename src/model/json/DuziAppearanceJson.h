#pragma once
// DuziAppearance in its stored JSON form.

#include "model/DuziAppearance.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAppearance& value);
template <>
Decoded<DuziAppearance> fromJson<DuziAppearance>(const Json& json);

} // namespace vorn
