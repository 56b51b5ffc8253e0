#pragma once
// DuziLayer in its stored JSON form.

#include "model/DuziLayer.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziLayer& value);
template <>
Decoded<DuziLayer> fromJson<DuziLayer>(const Json& json);

} // namespace vorn
