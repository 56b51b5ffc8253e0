#pragma once
// DuziMotionSettings in its stored JSON form.

#include "model/DuziMotionSettings.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziMotionSettings& value);
template <>
Decoded<DuziMotionSettings> fromJson<DuziMotionSettings>(const Json& json);

} // namespace vorn
