#pragma once
// DuziRunSpec in its stored JSON form.

#include "model/DuziRunSpec.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziRunSpec& value);
template <>
Decoded<DuziRunSpec> fromJson<DuziRunSpec>(const Json& json);

// "vorn-action:" + Base64 of the compact JSON; none when the spec cannot be written (a text that
// is not valid UTF-8 or longer than kRunTextBytes).
std::optional<std::string> carrierAddress(const DuziRunSpec& spec);
// The spec a carrier text holds; none for anything that is not a valid carrier.
std::optional<DuziRunSpec> runSpecFromCarrier(std::string_view text);

} // namespace vorn
