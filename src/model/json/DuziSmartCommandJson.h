#pragma once
// DuziSmartCommand in its stored JSON form.

#include "model/DuziSmartCommand.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziSmartCommand& value);
template <>
Decoded<DuziSmartCommand> fromJson<DuziSmartCommand>(const Json& json);

} // namespace vorn
