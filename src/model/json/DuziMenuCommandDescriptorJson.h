#pragma once
// DuziMenuCommandDescriptor in its stored JSON form.

#include "model/DuziMenuCommandDescriptor.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziMenuCommandDescriptor& value);
template <>
Decoded<DuziMenuCommandDescriptor> fromJson<DuziMenuCommandDescriptor>(const Json& json);

} // namespace vorn
