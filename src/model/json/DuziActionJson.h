#pragma once
// DuziAction in its stored JSON form.

#include "model/DuziAction.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAction& value);
template <>
Decoded<DuziAction> fromJson<DuziAction>(const Json& json);

} // namespace vorn
