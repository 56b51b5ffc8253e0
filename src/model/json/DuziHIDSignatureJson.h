#pragma once
// DuziHIDSignature in its stored JSON form.

#include "model/DuziHIDSignature.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziHIDSignature& value);
template <>
Decoded<DuziHIDSignature> fromJson<DuziHIDSignature>(const Json& json);

} // namespace vorn
