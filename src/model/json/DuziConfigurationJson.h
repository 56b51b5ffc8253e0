#pragma once
// DuziConfiguration in its stored JSON form.

#include "model/DuziConfiguration.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziConfiguration& value);
Json settingsJson(const DuziConfiguration& value);
template <>
Decoded<DuziConfiguration> fromJson<DuziConfiguration>(const Json& json);

} // namespace vorn
