#pragma once
// DuziKeystroke in its stored JSON form.

#include "model/DuziKeystroke.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziKeystroke& value);
template <>
Decoded<DuziKeystroke> fromJson<DuziKeystroke>(const Json& json);

} // namespace vorn
