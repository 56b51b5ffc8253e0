#pragma once
// DuziMouseSettings in its stored JSON form.

#include "model/DuziMouseSettings.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziMouseSettings& value);
template <>
Decoded<DuziMouseSettings> fromJson<DuziMouseSettings>(const Json& json);

} // namespace vorn
