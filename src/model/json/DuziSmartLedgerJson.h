#pragma once
// DuziSmartLedger in its stored JSON form.

#include "model/DuziSmartLedger.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziSmartLedger& value);
template <>
Decoded<DuziSmartLedger> fromJson<DuziSmartLedger>(const Json& json);

} // namespace vorn
