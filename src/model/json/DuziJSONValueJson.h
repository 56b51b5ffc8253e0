#pragma once
// DuziJSONValue to and from the JSON it mirrors.

#include "base/Json.h"
#include "model/DuziJSONValue.h"

namespace vorn {

// Any JSON value as read; a repeated key keeps its last value.
DuziJSONValue toJSONValue(const Json& json);
Json toJson(const DuziJSONValue& value);

} // namespace vorn
