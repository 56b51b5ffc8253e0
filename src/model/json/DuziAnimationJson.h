#pragma once
// DuziAnimation in its stored JSON form.

#include "model/DuziAnimation.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziAnimation& value);
template <>
Decoded<DuziAnimation> fromJson<DuziAnimation>(const Json& json);

} // namespace vorn
