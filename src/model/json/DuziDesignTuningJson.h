#pragma once
// DuziDesignTuning in its stored JSON form.

#include "model/DuziDesignTuning.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziDesignTuning& value);
template <>
Decoded<DuziDesignTuning> fromJson<DuziDesignTuning>(const Json& json);

} // namespace vorn
