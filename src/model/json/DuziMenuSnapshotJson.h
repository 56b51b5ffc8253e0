#pragma once
// DuziMenuSnapshot in its stored JSON form.

#include "model/DuziMenuSnapshot.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziMenuItemSnapshot& value);
template <>
Decoded<DuziMenuItemSnapshot> fromJson<DuziMenuItemSnapshot>(const Json& json);
Json toJson(const DuziMenuSnapshot& value);
template <>
Decoded<DuziMenuSnapshot> fromJson<DuziMenuSnapshot>(const Json& json);

} // namespace vorn
